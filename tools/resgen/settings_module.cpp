// The shipped settings.xml: the game never creates it and quits without it. It sits beside the
// executable, outside the packed resources.
#include <cstdio>
#include <fstream>
#include <sstream>

#include <tinyxml.h>

#include "tools/resgen/ShippedVolumes.h"
#include "tools/resgen/generator.h"

namespace resgen {
namespace {

// The element and attribute names here must agree with the wants table in CheckSettings, which
// looks up these same three values; a new setting belongs in both.
std::string SettingsText(int videoMode) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        << "<settings>\n"
        << "    <video>\n"
        << "        <videomode value=\"" << videoMode << "\" />\n"
        << "    </video>\n"
        << "    <sceneparams>\n"
        << "        <musicvolume value=\"" << kMusicVolume << "\" />\n"
        << "        <soundvolume value=\"" << kSoundVolume << "\" />\n"
        << "    </sceneparams>\n"
        << "</settings>\n";
    return out.str();
}

// An empty path means that no settings file was asked for, which counts as success here and in the
// check.
bool GenerateSettings(Context& ctx) {
    if (ctx.settingsPath.empty()) return true;
    // Binary mode keeps the line ends as written on Windows too, and trunc removes what an
    // earlier, longer file left behind.
    std::ofstream file(ctx.settingsPath, std::ios::binary | std::ios::trunc);
    file << SettingsText(ctx.videoMode);
    // A failed open also makes the output above fail, so this one test covers both.
    if (!file) ctx.Fail("cannot write " + ctx.settingsPath);
    return static_cast<bool>(file);
}

// Reads the file back the way the game does: first child by name, integer attribute "value".
bool CheckSettings(Context& ctx) {
    if (ctx.settingsPath.empty()) return true;
    TiXmlDocument doc;
    if (!doc.LoadFile(ctx.settingsPath.c_str()) || !doc.RootElement()) {
        ctx.Fail(ctx.settingsPath + ": does not parse");
        return false;
    }
    struct Want {
        const char* group;
        const char* item;
        int value;
    } wants[] = {{"video", "videomode", ctx.videoMode},
                 {"sceneparams", "musicvolume", kMusicVolume},
                 {"sceneparams", "soundvolume", kSoundVolume}};
    bool ok = true;
    // Goes on after a wrong item, so one run reports each bad setting.
    for (const Want& w : wants) {
        TiXmlElement* group = doc.RootElement()->FirstChildElement(w.group);
        TiXmlElement* item = group ? group->FirstChildElement(w.item) : nullptr;
        // A missing group gives a null item, which the test below catches before it touches the
        // attribute. The value is compared only once the query has succeeded.
        int value = -1;
        if (!item || item->QueryIntAttribute("value", &value) != TIXML_SUCCESS || value != w.value) {
            ctx.Fail(ctx.settingsPath + ": " + w.group + "/" + w.item + " missing or wrong");
            ok = false;
        }
    }
    return ok;
}

static Module reg("settings", 50, &GenerateSettings, &CheckSettings);

}  // namespace
}  // namespace resgen
