// Start-up failures of the whole game: what stops it, what it says on stderr, its exit status,
// and whether it got as far as a window or a frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GameFolder.h"
#include "GameHarness.h"
#include "game/TextureTable.h"

namespace {

bool Contains(const std::vector<std::string>& events, const std::string& event)
{
    for (const std::string& e : events)
        if (e == event)
            return true;
    return false;
}

struct StartCase {
    const char* name;
    std::function<void(GameFolder&)> setup;
    std::string line;  // expected on stderr
    int exitStatus;
    bool window;  // a device (and so a window) was made
    bool frames;  // frames were drawn
};

}  // namespace

TEST(GameStartup, FailureTable)
{
    // A texture from the middle of the table, so that loading has begun and goes on after it.
    const std::string texture = TextureTable::Entries()[40].file;
    const std::string missingSettings = "ERROR: cannot read the settings file ";
    const std::vector<StartCase> cases = {
        {"everything in place",
            [](GameFolder& f) {
                f.CopySettings();
                f.LinkArchive();
            },
            "", 0, true, true},
        {"settings.xml missing", [](GameFolder& f) { f.LinkArchive(); }, missingSettings, 1, false, false},
        {"archive and folder missing", [](GameFolder& f) { f.CopySettings(); },
            "ERROR: cannot open the texture file " + TextureTable::Entries()[0].file, 1, true, false},
        {"a texture missing",
            [&texture](GameFolder& f) {
                f.CopySettings();
                f.LinkLooseResources(texture, "");
            },
            "ERROR: cannot open the texture file " + texture, 1, true, false},
        {"a texture that does not decode",
            [&texture](GameFolder& f) {
                f.CopySettings();
                f.LinkLooseResources("", texture);
            },
            "WARNING: texture " + TextureTable::Entries()[40].name + " refused", 0, true, true},
        {"a font's metrics missing",
            [](GameFolder& f) {
                f.CopySettings();
                f.LinkLooseResources("menu/font.dds.sz", "");
            },
            "ERROR: can't create the menus", 1, true, false},
        {"mode id out of range",
            [](GameFolder& f) {
                f.WriteSettings(99);
                f.LinkArchive();
            },
            "WARNING: display mode 99 is not among the ", 0, true, true},
        {"negative mode id",
            [](GameFolder& f) {
                f.WriteSettings(-1);
                f.LinkArchive();
            },
            "WARNING: display mode -1 is not among the ", 0, true, true},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameFolder folder(std::string("startup_") + std::to_string(&c - &cases[0]));
        c.setup(folder);
        GameHarness game(folder.Path());
        DWORD width = 0, height = 0, bits = 0;
        std::vector<GameHarness::Step> steps = {
            {"three frames", [&](GameHarness& g) {
                 width = g.m_nWidth;
                 height = g.m_nHeight;
                 bits = g.m_nBitDepth;
                 return g.frames >= 3;
             }}};
        testing::internal::CaptureStderr();
        const int status = game.Play(steps);
        const std::string log = testing::internal::GetCapturedStderr();

        EXPECT_EQ(status, c.exitStatus) << log;
        if (!c.line.empty())
            EXPECT_NE(log.find(c.line), std::string::npos) << log;
        else
            EXPECT_EQ(log, "") << "a clean start says nothing";
        EXPECT_EQ(Contains(game.events, "InitDeviceObjects"), c.window);
        EXPECT_EQ(game.frames > 0, c.frames) << game.frames;
        EXPECT_TRUE(Contains(game.events, "FinalCleanup"));
        if (c.frames) {
            // The shipped settings name 800 x 600 x 32, which is also the fallback mode.
            EXPECT_EQ(width, 800u);
            EXPECT_EQ(height, 600u);
            EXPECT_EQ(bits, 32u);
        }
    }
}
