/*
 * Keeps a map from cue name to record and turns named requests into calls on the audio manager.
 * LoadSound fills the map, the play, pause, resume and stop calls look the sound up through
 * SoundOf, and the menu and battle functions run them over fixed name lists. The state of the
 * looping sea is tracked beside them, so that a return to battle knows whether to resume or
 * restart it. Records whose sound may still be in use move to a retired list instead of being
 * deleted.
 */
#include "game/SoundCues.h"

#include "audio/CAudioManager.h"

// The names are the map's keys and are repeated in the lists below; a name spelled differently
// there would be skipped without any error.
const SoundCueEntry SoundCues::kTable[kCueCount] = {
    {"Intro", "intro.ogg", 1, true},
    {"Loop", "loop.ogg", 1, true},
    {"Win", "win.ogg", 0, true},
    {"Lose", "lose.ogg", 0, true},
    {"MastFall", "mastfall.ogg", 0, false},
    {"Seawaves", "seawaves.ogg", 0, false},
    {"Destroy", "destroy.ogg", 0, false},
    {"Blast", "blast.ogg", 0, false},
    {"Button1", "bell1.ogg", 0, false},
    {"Button2", "bell2.ogg", 0, false},
    {"Button3", "knife.ogg", 0, false},
    {"Button4", "knives.ogg", 0, false},
    {"Gulls1", "gulls1.ogg", 0, false},
    {"Gulls2", "gulls2.ogg", 0, false},
    {"Gulls3", "gulls3.ogg", 0, false},
    {"Gulls4", "gulls4.ogg", 0, false},
    {"Gulls5", "gulls5.ogg", 0, false},
    {"Miss", "miss.ogg", 0, false},
    {"OppShoot", "oppshoot.ogg", 0, false},
    {"OppWhizz", "oppwhizz.ogg", 0, false},
    {"PlayerShoot", "playershoot.ogg", 0, false},
    {"PlayerWhizzLong", "playerwhizzlong.ogg", 0, false},
    {"PlayerWhizzShort", "playerwhizzshort.ogg", 0, false},
    {"Rigging1", "rigging1.ogg", 0, false},
    {"Rigging2", "rigging2.ogg", 0, false},
    {"Clicks", "clicks.ogg", 0, false},
};

namespace {

const char* const kSea = "Seawaves";

// The battle's sounds, in the orders in which the menu pauses them, the battle resumes them and
// the end of a battle stops them.
const char* const kPausedByMenu[] = {"Miss", "Blast", "Destroy", "Loop", "Seawaves", "Gulls1", "Gulls2", "Gulls3",
    "Gulls4", "Gulls5", "Rigging1", "Rigging2", "OppShoot", "OppWhizz", "PlayerShoot", "PlayerWhizzLong",
    "PlayerWhizzShort", "MastFall"};
// Loop and Seawaves are absent because EnterGameAudio handles these two itself.
const char* const kResumedByBattle[] = {"Miss", "Gulls1", "Gulls2", "Gulls3", "Gulls4", "Gulls5", "Blast", "Destroy",
    "MastFall", "Rigging1", "Rigging2", "OppShoot", "OppWhizz", "PlayerShoot", "PlayerWhizzLong", "PlayerWhizzShort"};
const char* const kStoppedByBattleEnd[] = {"Loop", "Seawaves", "Gulls1", "Gulls2", "Gulls3", "Gulls4", "Gulls5",
    "Blast", "Destroy", "Rigging1", "Rigging2", "OppShoot", "OppWhizz", "PlayerShoot", "PlayerWhizzLong",
    "PlayerWhizzShort", "Miss", "MastFall"};
// Together with the 18 names stopped at a battle's end, these 8 cover the whole table of 26.
const char* const kStoppedWithTheRest[] = {"Intro", "Clicks", "Button1", "Button2", "Button3", "Button4", "Win",
    "Lose"};

}  // namespace

SoundCues::SoundCues(CAudioManager& audio) : m_Audio(audio) {}

SoundCues::~SoundCues()
{
    for (auto& [name, cue] : m_Cues) delete cue;
    for (SoundCue* cue : m_Retired) delete cue;
}

void SoundCues::LoadSounds(MelkVFS::CFileSystem& files)
{
    for (const SoundCueEntry& entry : kTable) LoadSound(files, entry.name, entry.file, entry.streaming, entry.music);
}

void SoundCues::LoadSound(MelkVFS::CFileSystem& files, const std::string& name, const std::string& file,
    int streaming, bool music)
{
    SoundCue* cue = new SoundCue;
    files.Open(("sounds\\" + file).c_str(), &cue->m_File);
    cue->m_bMusic = music ? 1 : 0;
    cue->m_bStreaming = streaming;
    // The sound is made from the file's own data, so the record holding the file has to live as
    // long as the sound is in use.
    if (cue->m_File.GetData() != nullptr)
        cue->m_pSound = m_Audio.CreateSound(cue->m_File.GetData(), cue->m_File.GetSize(), streaming != 0, kVoices);
    if (name == kSea) m_Sea = SeaState::Silent;
    // A new name gets a null slot here, so a non-null slot means an earlier record is being
    // replaced.
    SoundCue*& slot = m_Cues[name];
    if (slot != nullptr) {
        // A record without a sound has no reader on the sound thread and can go at once; one with
        // a sound has to wait.
        if (slot->m_pSound != nullptr)
            m_Retired.push_back(slot);
        else
            delete slot;
    }
    slot = cue;
}

void SoundCues::ForgetSounds()
{
    // The records stay in the map but fall silent: each operation finds a null sound and returns
    // until the cues are loaded again.
    for (auto& [name, cue] : m_Cues) cue->m_pSound = nullptr;
    for (SoundCue* cue : m_Retired) delete cue;
    m_Retired.clear();
    m_Sea = SeaState::Silent;
}

CAudio* SoundCues::SoundOf(const std::string& name) const
{
    const SoundCue* cue = Find(name);
    return cue != nullptr ? cue->m_pSound : nullptr;
}

const SoundCue* SoundCues::Find(const std::string& name) const
{
    auto it = m_Cues.find(name);
    return it != m_Cues.end() ? it->second : nullptr;
}

void SoundCues::PlayCue(const std::string& name, bool loop)
{
    CAudio* sound = SoundOf(name);
    if (sound == nullptr) return;
    m_Audio.PlaySound(sound, loop, 0);
    // A single, unlooped play leaves the state alone, as only the battle's loop is tracked.
    if (name == kSea && loop) m_Sea = SeaState::Playing;
}

void SoundCues::PauseCue(const std::string& name)
{
    CAudio* sound = SoundOf(name);
    if (sound == nullptr) return;
    m_Audio.PauseSound(sound, 0);
    // A silent sea stays Silent when paused, so EnterGameAudio will start it rather than resume
    // nothing.
    if (name == kSea && m_Sea == SeaState::Playing) m_Sea = SeaState::Paused;
}

void SoundCues::ResumeCue(const std::string& name)
{
    CAudio* sound = SoundOf(name);
    if (sound == nullptr) return;
    m_Audio.ResumeSound(sound, 0);
    if (name == kSea && m_Sea == SeaState::Paused) m_Sea = SeaState::Playing;
}

void SoundCues::StopCue(const std::string& name)
{
    CAudio* sound = SoundOf(name);
    if (sound == nullptr) return;
    m_Audio.StopSound(sound, 0);
    if (name == kSea) m_Sea = SeaState::Silent;
}

void SoundCues::SetVolume(bool music, float v)
{
    // Reaches only cues of the asked kind that are in the map and have a sound.
    for (auto& [name, cue] : m_Cues)
        if ((cue->m_bMusic != 0) == music && cue->m_pSound != nullptr) m_Audio.SetSoundVolume(cue->m_pSound, v, 0);
}

void SoundCues::SetMusicVolume(float v) { SetVolume(true, v); }

void SoundCues::SetEffectsVolume(float v) { SetVolume(false, v); }

void SoundCues::EnterMenuAudio()
{
    // Pauses the battle before the menu's music starts; Intro is not in that list and so is not
    // affected.
    PauseGameAudio();
    PlayCue("Intro", true);
    StopCue("Win");
    StopCue("Lose");
}

void SoundCues::EnterGameAudio()
{
    StopCue("Intro");
    ResumeCue("Loop");
    PlayCue("Loop", true);
    // The state decides between the two calls, since playing a paused sea again would leave the
    // paused voice behind and take another.
    if (m_Sea == SeaState::Paused)
        ResumeCue(kSea);
    else
        PlayCue(kSea, true);
    for (const char* name : kResumedByBattle) ResumeCue(name);
}

void SoundCues::StopGameAudio()
{
    for (const char* name : kStoppedByBattleEnd) StopCue(name);
}

void SoundCues::PauseGameAudio()
{
    for (const char* name : kPausedByMenu) PauseCue(name);
}

void SoundCues::StopAllCues()
{
    StopGameAudio();
    for (const char* name : kStoppedWithTheRest) StopCue(name);
}

void SoundCues::ReleaseCues()
{
    // Has to come before the map is emptied, because the stop calls find their sounds through it.
    StopAllCues();
    for (auto& [name, cue] : m_Cues) {
        if (cue->m_pSound != nullptr)
            m_Retired.push_back(cue);
        else
            delete cue;
    }
    // From here each name is unknown, so later cue calls do nothing until LoadSound adds records
    // again.
    m_Cues.clear();
}
