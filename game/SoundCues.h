// The game's 26 sound cues by name, and the fixed groups of cue operations of the menu and the
// battle. Every operation runs on the main thread and posts its request to the sound thread
// without waiting; a name not in the table, or a cue without a sound, does nothing.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/SoundCue.h"

class CAudioManager;

struct SoundCueEntry {
    const char* name;
    const char* file;  // below "sounds\" of the resources
    int streaming;
    bool music;
};

// The sound thread reads the cues' files while it runs: stop it (CAudioManager::Shutdown) before
// this object goes, e.g. by declaring the audio manager after it.
class SoundCues {
public:
    static const int kCueCount = 26;
    static const int kVoices = 5;
    // The table, in loading order.
    static const SoundCueEntry kTable[kCueCount];

    explicit SoundCues(CAudioManager& audio);
    ~SoundCues();
    SoundCues(const SoundCues&) = delete;
    SoundCues& operator=(const SoundCues&) = delete;

    // Loads every cue of the table; call while the sound thread runs.
    void LoadSounds(MelkVFS::CFileSystem& files);
    // A file that cannot be opened still makes a cue, without a sound. A record it replaces is
    // kept until its sound thread has ended (ForgetSounds), since that thread may still read it.
    void LoadSound(MelkVFS::CFileSystem& files, const std::string& name, const std::string& file, int streaming,
        bool music);
    // Call after CAudioManager::Shutdown: the sound objects are gone with their thread.
    void ForgetSounds();

    void PlayCue(const std::string& name, bool loop);
    void PauseCue(const std::string& name);
    void ResumeCue(const std::string& name);
    void StopCue(const std::string& name);
    // v from 0 to 1, to every music cue, respectively every effect cue.
    void SetMusicVolume(float v);
    void SetEffectsVolume(float v);

    void EnterMenuAudio();
    // A battle's sea sound paused by the menu is resumed, not played on a further voice; a sea
    // that was not playing when the menu came plays afresh.
    void EnterGameAudio();
    void StopGameAudio();
    void PauseGameAudio();
    void StopAllCues();
    // Stops every cue and deletes every record.
    void ReleaseCues();

    // Null for a name not in the map.
    const SoundCue* Find(const std::string& name) const;
    size_t Count() const { return m_Cues.size(); }

private:
    CAudio* SoundOf(const std::string& name) const;
    void SetVolume(bool music, float v);

    // What the cues last asked of the battle's looping sea sound. A sound made anew (a device
    // re-creation behind the menu) plays nothing, so a pause of it pauses nothing to resume.
    enum class SeaState { Silent, Playing, Paused };

    CAudioManager& m_Audio;
    std::map<std::string, SoundCue*> m_Cues;
    std::vector<SoundCue*> m_Retired;  // replaced records whose sound thread may still read them
    SeaState m_Sea = SeaState::Silent;
};
