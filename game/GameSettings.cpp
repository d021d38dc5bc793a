/*
 * Reads the settings file at start or on a reload, turns the chosen mode number into a display
 * mode and hands out volumes, archive filter settings and a bind address on request. The getters
 * share one parsed document and its current position, so they enter their section by an absolute
 * path and return to the root when done. Saving takes another path: the file is parsed afresh,
 * changed, checked as printed text and only then replaced. A saved change therefore reaches the
 * getters only after the next load.
 */
#include "game/GameSettings.h"

#include <algorithm>

#include "framework/CLog.h"
#include "framework/DeviceEnumerator.h"
#include "game/ReplacingFile.h"
#include "game/SoundCues.h"
#include "platform/win32.h"

const VideoMode GameSettings::kDefaultMode = {800, 600, 32};

namespace {

void Warn(const std::string& text) { CLog::GetInstance()->Write(CLog::LEVEL_ERROR, "WARNING: " + text); }

// The first child element of that name, made when missing.
TiXmlElement* ChildOf(TiXmlElement* parent, const char* name)
{
    TiXmlElement* child = parent->FirstChildElement(name);
    // The parent owns the element from here on, so callers use the returned pointer but do not
    // delete it.
    if (child == nullptr) child = parent->LinkEndChild(new TiXmlElement(name))->ToElement();
    return child;
}

std::string Printed(const TiXmlDocument& document)
{
    TiXmlPrinter printer;
    document.Accept(&printer);
    return printer.Str();
}

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, surrogates or values past
// U+10FFFF.
bool IsUtf8(const std::string& text)
{
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        size_t more;
        unsigned long value;
        if (c < 0x80) {
            ++i;
            continue;
        }
        // C0 and C1 could only start overlong forms and bytes above F4 only values past U+10FFFF,
        // so neither is accepted as a lead byte. Example: C3 A9 gives value 3, then 3 << 6 | 0x29
        // = 0xE9.
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
            value = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            value = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            value = c & 0x07;
        } else {
            return false;
        }
        // The lead byte is counted in what is left: with more = 2 and two bytes left, 2 <= 2
        // rejects the cut-off sequence before the loop can read past the end.
        if (text.size() - i <= more) return false;
        for (size_t k = 1; k <= more; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            value = value << 6 | (next & 0x3F);
        }
        // Indexed by the number of continuation bytes. E0 80 80 decodes to 0, below the 0x800 that
        // three bytes must reach, and is refused as overlong.
        const unsigned long least[] = {0, 0x80, 0x800, 0x10000};
        if (value < least[more] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
        i += more + 1;
    }
    return true;
}

}  // namespace

bool GameSettings::SaveReplacing(const TiXmlDocument& document, const std::string& path)
{
    // TinyXML prints what it read as it stands: bytes that are no UTF-8, or text that it would
    // read back as another document, must not replace the only settings the game starts from.
    const std::string text = Printed(document);
    if (!IsUtf8(text)) {
        Warn("the settings for " + path + " hold text that is not UTF-8; they were not saved");
        return false;
    }
    // Both sides of the comparison come from the same printer, so a difference means that parsing
    // changed the content, not that the layout differs.
    TiXmlDocument reread;
    if (!LXmlWrapper::ParseText(reread, text) || Printed(reread) != text) {
        Warn("the settings for " + path + " would not read back as they are; they were not saved");
        return false;
    }
    const bool ok = ReplacingFile::Write(path, text.data(), text.size());
    if (!ok) Warn("could not save the settings to " + path + "; they are left as they were");
    return ok;
}

bool GameSettings::LoadSettings(const std::string& exeDir, DeviceEnumerator& enumerator)
{
    // Must come first: the mode list is taken from what the enumeration stores in the adapter.
    enumerator.Enumerate();
    return LoadSettings(exeDir, ModesOf(enumerator));
}

// Lists the modes of the first device only, empty when there is none. The order matters, since a
// mode's position is the number the settings refer to.
std::vector<VideoMode> GameSettings::ModesOf(const DeviceEnumerator& enumerator)
{
    std::vector<VideoMode> modes;
    const auto& devices = enumerator.m_Adapter.devices;
    if (devices.empty()) return modes;
    for (const DisplayModeInfo& mode : devices.front().modes)
        modes.push_back({mode.desc.dwWidth, mode.desc.dwHeight, mode.desc.ddpfPixelFormat.dwRGBBitCount});
    return modes;
}

// False only when no settings have ever been read and this read fails too; the error text is then
// in m_strError. The mode list is written before the settings are read, and a failure to write it
// does not affect the result.
bool GameSettings::LoadSettings(const std::string& exeDir, const std::vector<VideoMode>& modes)
{
    const std::string settingsPath = PlatformResolvePath((exeDir + "\\settings.xml").c_str());
    m_strError.clear();
    WriteVideoModes(PlatformResolvePath((exeDir + "\\videomodes.xml").c_str()), modes);
    if (m_bRead) {
        // A running game keeps the settings it has rather than going on with every value 0.
        TiXmlDocument fresh;
        // Parsed into a separate document so that a failed reload leaves the current one, and the
        // current mode, untouched.
        if (!LXmlWrapper::LoadDocument(fresh, settingsPath)) {
            Warn("cannot read the settings file " + settingsPath + "; keeping the settings read before");
            return true;
        }
        m_Xml.GetDocument() = fresh;
    } else if (!m_Xml.Load(settingsPath)) {
        m_strError = "ERROR: cannot read the settings file " + settingsPath + "; the game cannot start without it";
        CLog::GetInstance()->Write(CLog::LEVEL_ERROR, m_strError);
    }
    const bool loaded = m_strError.empty();
    m_bRead = m_bRead || loaded;
    m_Xml.Navigate("/");
    m_Xml.Navigate("video");
    const int id = m_Xml.GetInt("videomode");
    // With five modes the numbers 0 to 4 are valid; -1 or 5 falls back to the default. After a
    // failed first load the fallback is silent, as the error is already logged.
    if (id >= 0 && static_cast<size_t>(id) < modes.size()) {
        m_Mode = modes[id];
    } else {
        m_Mode = kDefaultMode;
        if (loaded)
            Warn("display mode " + std::to_string(id) + " is not among the " + std::to_string(modes.size()) +
                 " listed modes; using 800 x 600 x 32");
    }
    m_Xml.Navigate("/");
    return loaded;
}

bool GameSettings::WriteVideoModes(const std::string& path, const std::vector<VideoMode>& modes)
{
    TiXmlDocument document;
    document.LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", ""));
    TiXmlElement* video = document.LinkEndChild(new TiXmlElement("Video"))->ToElement();
    for (size_t i = 0; i < modes.size(); ++i) {
        TiXmlElement* mode = new TiXmlElement("Mode");
        // The id is the index in the list, the same number that LoadSettings looks up as the video
        // mode.
        mode->SetAttribute("id", static_cast<int>(i));
        mode->SetAttribute("width", static_cast<int>(modes[i].width));
        mode->SetAttribute("height", static_cast<int>(modes[i].height));
        mode->SetAttribute("colordepth", static_cast<int>(modes[i].bits));
        video->LinkEndChild(mode);
    }
    return document.SaveFile(path.c_str());
}

// Starts from the file on disk, so sections it does not touch are carried over, and missing
// elements are created. The volumes are stored as given; limits are applied when they are read.
bool GameSettings::WriteSettings(const std::string& path, int modeId, int musicVolume, int soundVolume)
{
    TiXmlDocument document;
    if (!LXmlWrapper::LoadDocument(document, path) || document.RootElement() == nullptr) return false;
    TiXmlElement* root = document.RootElement();
    ChildOf(ChildOf(root, "video"), "videomode")->SetAttribute("value", modeId);
    TiXmlElement* scene = ChildOf(root, "sceneparams");
    ChildOf(scene, "musicvolume")->SetAttribute("value", musicVolume);
    ChildOf(scene, "soundvolume")->SetAttribute("value", soundVolume);
    return SaveReplacing(document, path);
}

int GameSettings::ReadVolume(const char* name)
{
    m_Xml.Navigate("/sceneparams");
    const int value = std::clamp(m_Xml.GetInt(name), 0, kMaxVolume);
    m_Xml.Navigate("/");
    return value;
}

int GameSettings::GetMusicVolume() { return ReadVolume("musicvolume"); }

int GameSettings::GetSoundVolume() { return ReadVolume("soundvolume"); }

// Stored volumes are in thousandths: 500 becomes 0.5.
void GameSettings::ApplyVolumes(SoundCues& cues)
{
    cues.SetMusicVolume(static_cast<float>(GetMusicVolume()) * 0.001f);
    cues.SetEffectsVolume(static_cast<float>(GetSoundVolume()) * 0.001f);
}

MelkVFS::SFilterSettings GameSettings::GetFilterSettings()
{
    // Begins with the defaults, so a missing section or value needs no handling; a value that is
    // present but refused is logged.
    MelkVFS::SFilterSettings settings = MelkVFS::SFilterSettings::Defaults();
    if (m_Xml.Navigate("/vfs")) {
        if (const char* key = m_Xml.GetString("xorkey"); key != nullptr && !settings.SetXorKey(key))
            Warn("the archive key in the settings is not 1 to 64 characters; using the built-in one");
        if (const char* table = m_Xml.GetString("paramtable"); table != nullptr && !settings.SetScrambleTable(table))
            Warn("the archive parameter table in the settings is not 32 hexadecimal digits; using the built-in one");
    }
    m_Xml.Navigate("/");
    return settings;
}

std::string GameSettings::GetBindAddress()
{
    // Stays in force when the section or the value is missing; for a socket it means all local
    // IPv4 interfaces.
    std::string address = "0.0.0.0";
    if (m_Xml.Navigate("/network")) {
        if (const char* value = m_Xml.GetString("bindaddress"))
            address = value;
    }
    m_Xml.Navigate("/");
    return address;
}
