// The game's configuration beside the executable: "settings.xml" (display mode id, music and
// sound-effect volumes, optionally the archive's decoding values), which ships with the game and
// is never created here, and "videomodes.xml", the display modes of the machine by id, rewritten
// each time the settings are read.
#pragma once

#include <string>
#include <vector>

#include "game/LXmlWrapper.h"
#include "platform/wintypes.h"
#include "vfs/FilterSettings.h"

class DeviceEnumerator;
class SoundCues;

struct VideoMode {
    DWORD width;
    DWORD height;
    DWORD bits;
};

class GameSettings {
public:
    static constexpr int kMaxVolume = 1000;
    // The mode taken when the id matches no listed mode.
    static const VideoMode kDefaultMode;

    // Enumerates the display modes afresh and reads the settings with the first device's modes.
    bool LoadSettings(const std::string& exeDir, DeviceEnumerator& enumerator);
    // Reads exeDir\settings.xml, rewrites exeDir\videomodes.xml from `modes` and picks the mode
    // whose id the settings name. False, with an ERROR logged and kept in GetError, when the
    // settings cannot be read and none were read before: the game must then quit. Every value then
    // reads as 0. Once settings were read, an unreadable file leaves them and the mode as they
    // were, with a WARNING.
    bool LoadSettings(const std::string& exeDir, const std::vector<VideoMode>& modes);
    // The display modes of the first hardware device the enumeration found, in its order.
    static std::vector<VideoMode> ModesOf(const DeviceEnumerator& enumerator);
    // Declaration, <Video>, one <Mode id width height colordepth/> per mode; false when not saved.
    static bool WriteVideoModes(const std::string& path, const std::vector<VideoMode>& modes);
    // Loads the settings file at `path`, sets the three values (creating their elements when
    // missing) and saves it with SaveReplacing, keeping everything else; false, with the file
    // untouched, when it cannot be read or saved.
    static bool WriteSettings(const std::string& path, int modeId, int musicVolume, int soundVolume);
    // Writes the document to a temporary file beside `path`, reads it back and renames it over
    // `path` only when it reads back as written, so a failed save leaves the old file whole. A
    // document whose printed text is not UTF-8, or would parse back as another document, is not
    // written at all.
    static bool SaveReplacing(const TiXmlDocument& document, const std::string& path);

    // The mode chosen by the last LoadSettings.
    const VideoMode& GetMode() const { return m_Mode; }
    // Volumes in thousandths, clamped to 0..1000, as last read.
    int GetMusicVolume();
    int GetSoundVolume();
    // Hands both volumes to the cues, as 0 to 1.
    void ApplyVolumes(SoundCues& cues);
    // The archive's XOR key and parameter table: the defaults, replaced by <vfs><xorkey value/>
    // <paramtable value/></vfs> where present and valid (a bad value is warned of, never logged).
    MelkVFS::SFilterSettings GetFilterSettings();

    // The local address a hosted network session listens on: <network><bindaddress value/>
    // </network> where present, else "0.0.0.0", every interface.
    std::string GetBindAddress();

    LXmlWrapper& GetXml() { return m_Xml; }
    const std::string& GetError() const { return m_strError; }

private:
    int ReadVolume(const char* name);

    LXmlWrapper m_Xml;
    VideoMode m_Mode = kDefaultMode;
    std::string m_strError;
    bool m_bRead = false;  // a settings file was read once
};
