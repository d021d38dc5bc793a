// Settings read again while the game runs (a display-mode change, the options' Apply): a file
// that has become unreadable since start-up leaves what the game runs with.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "game/GameSettings.h"

namespace {

// Loads good settings, damages the file and loads again into the same GameSettings, which must
// keep its earlier values, report success and log a warning in place of an error. A last load from
// a repaired file shows that the kept values do not stick.
void WriteText(const std::string& path, const std::string& text) { TempFolder::Write(path, text.data(), text.size()); }

// Id 1 is 1024x768 at 32 bits, which differs from both the first mode and the 800x600 fallback, so
// a lost id would show.
const std::vector<VideoMode> kModes = {{640, 480, 16}, {1024, 768, 32}, {800, 600, 16}};

}  // namespace

TEST(GameSettingsReload, AnUnreadableFileKeepsTheSettingsReadBeforeWithAWarning)
{
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> breakFile;
    };
    const Case cases[] = {
        {"removed", [](const std::string& path) { std::filesystem::remove(path); }},
        {"unparsable", [](const std::string& path) { WriteText(path, "<settings><video>"); }},
        {"empty", [](const std::string& path) { WriteText(path, ""); }},
    };
    TempFolder folder("settings_reload");
    const std::string path = folder.File("settings.xml");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteText(path,
            "<s><video><videomode value=\"1\"/></video>"
            "<sceneparams><musicvolume value=\"800\"/><soundvolume value=\"600\"/></sceneparams></s>");
        // New for each case: the values are kept only if this object has read a good file before.
        GameSettings settings;
        ASSERT_TRUE(settings.LoadSettings(folder.Path().string(), kModes));
        c.breakFile(path);
        // Removed so that the file found at the end must come from the second load.
        std::filesystem::remove(folder.File("videomodes.xml"));

        testing::internal::CaptureStderr();
        EXPECT_TRUE(settings.LoadSettings(folder.Path().string(), kModes)) << "the game goes on";
        const std::string logged = testing::internal::GetCapturedStderr();
        EXPECT_EQ(settings.GetMusicVolume(), 800);
        EXPECT_EQ(settings.GetSoundVolume(), 600);
        EXPECT_EQ(settings.GetMode().width, 1024u);
        EXPECT_EQ(settings.GetMode().bits, 32u);
        EXPECT_EQ(settings.GetError(), "");
        // The warning has to be the very first thing logged.
        EXPECT_EQ(logged.rfind("WARNING: ", 0), 0u) << logged;
        EXPECT_NE(logged.find("settings.xml"), std::string::npos) << "names the file: " << logged;
        EXPECT_EQ(logged.find("ERROR"), std::string::npos) << logged;
        EXPECT_FALSE(TempFolder::Read(folder.File("videomodes.xml")).empty()) << "the modes are written still";

        // All three values differ from the first file, with id 2 giving 800x600, so none can pass
        // by being left over.
        WriteText(path,
            "<s><video><videomode value=\"2\"/></video>"
            "<sceneparams><musicvolume value=\"100\"/><soundvolume value=\"0\"/></sceneparams></s>");
        ASSERT_TRUE(settings.LoadSettings(folder.Path().string(), kModes));
        EXPECT_EQ(settings.GetMusicVolume(), 100) << "a readable file again is read";
        EXPECT_EQ(settings.GetSoundVolume(), 0);
        EXPECT_EQ(settings.GetMode().width, 800u);
    }
}
