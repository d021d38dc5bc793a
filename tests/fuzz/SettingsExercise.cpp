// "settings.xml": the bytes as the settings file, read as the game reads it at start-up, checked
// against a plain walk of the document's elements, then saved with new values as the options
// screen saves them and read back.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "Exercise.h"
#include "ScratchFolder.h"
#include "game/GameSettings.h"

namespace {

const std::vector<VideoMode> kModes = {{640, 480, 16}, {800, 600, 16}, {1024, 768, 32}};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The "value" of root/<section>/<name> found by elements alone, as the game must read it; 0 when
// any of them is missing.
int ValueOf(const TiXmlDocument& document, const char* section, const char* name) {
    const TiXmlElement* root = document.RootElement();
    const TiXmlElement* s = root ? root->FirstChildElement(section) : nullptr;
    const TiXmlElement* e = s ? s->FirstChildElement(name) : nullptr;
    const char* text = e ? e->Attribute("value") : nullptr;
    if (!text) return 0;
    return int(std::clamp(std::strtol(text, nullptr, 10), long(INT_MIN), long(INT_MAX)));
}

}  // namespace

void ExerciseSetUp() { ScratchFolder(); }

size_t Exercise(const uint8_t* data, size_t size) {
    const std::string folder = ScratchFolder();
    const std::string path = folder + "/settings.xml";
    if (!WriteScratchFile(path, data, size)) return 0;
    GameSettings settings;
    if (!settings.LoadSettings(folder, kModes)) return 0;

    // The plain walk reads its own copy of the text, padded so that TinyXML stays inside it.
    std::string text(reinterpret_cast<const char*>(data), size);
    text.append(16, '\0');
    TiXmlDocument plain;
    plain.Parse(text.c_str());
    const int id = ValueOf(plain, "video", "videomode");
    const VideoMode& expected = id >= 0 && size_t(id) < kModes.size() ? kModes[id] : GameSettings::kDefaultMode;
    const VideoMode& mode = settings.GetMode();
    ExerciseCheck(mode.width == expected.width && mode.height == expected.height && mode.bits == expected.bits,
                  "display mode is not the one the videomode element names");
    ExerciseCheck(settings.GetMusicVolume() == std::clamp(ValueOf(plain, "sceneparams", "musicvolume"), 0, 1000),
                  "music volume is not the musicvolume element's");
    ExerciseCheck(settings.GetSoundVolume() == std::clamp(ValueOf(plain, "sceneparams", "soundvolume"), 0, 1000),
                  "sound volume is not the soundvolume element's");
    settings.GetFilterSettings();

    const std::string before = ReadFile(path);
    const int newId = int(size % kModes.size()), music = int(size * 7 % 1001), sound = int(size * 13 % 1001);
    if (GameSettings::WriteSettings(path, newId, music, sound)) {
        GameSettings saved;
        ExerciseCheck(saved.LoadSettings(folder, kModes), "a save left a file that cannot be read");
        const VideoMode& m = saved.GetMode();
        ExerciseCheck(m.width == kModes[newId].width && m.height == kModes[newId].height && m.bits == kModes[newId].bits,
                      "the saved display mode reads back otherwise");
        ExerciseCheck(saved.GetMusicVolume() == music && saved.GetSoundVolume() == sound,
                      "the saved volumes read back otherwise");
    } else {
        ExerciseCheck(ReadFile(path) == before, "a refused save changed the file");
    }
    return 1;
}
