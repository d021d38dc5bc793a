// What a frame draws, in which order, on the device the game draws through: the three passes of
// a battle frame, the menu frame, and a display-mode change that comes before any drawing.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "GameHarness.h"

namespace {

struct Draw {
    std::string texture;
    unsigned fvf;
};

struct Scene {
    std::string target;
    std::vector<Draw> draws;
};

// The frame's device calls as its scenes, each with the render target it drew into.
std::vector<Scene> Scenes(const std::vector<std::string>& calls)
{
    std::vector<Scene> scenes;
    std::string target = "back";
    bool open = false;
    for (const std::string& call : calls) {
        std::istringstream in(call);
        std::string what;
        in >> what;
        if (what == "target") {
            in >> target;
        } else if (what == "BeginScene") {
            scenes.push_back({target, {}});
            open = true;
        } else if (what == "EndScene") {
            open = false;
        } else if (what == "draw" && open) {
            Draw d;
            in >> d.texture >> d.fvf;
            scenes.back().draws.push_back(d);
        }
    }
    return scenes;
}

bool Draws(const Scene& scene, const std::string& texture)
{
    for (const Draw& d : scene.draws)
        if (d.texture == texture)
            return true;
    return false;
}

bool PreTransformed(const Draw& d) { return (d.fvf & D3DFVF_XYZRHW) != 0; }

}  // namespace

TEST(GameFrames, ABattleFrameDrawsItsThreePassesThenTheCursor)
{
    GameHarness game;
    std::vector<Scene> scenes;
    std::vector<GameHarness::Step> steps = {
        {"battle", [](GameHarness& g) {
             g.StartGame(true, nullptr, nullptr, NATION_ENGLAND, NATION_HOLLAND);
             return true;
         }},
        {"a few frames", [](GameHarness& g) {
             g.recordDevice = g.frames >= 5;
             return g.recordDevice;
         }},
        {"one recorded", [&](GameHarness& g) {
             scenes = Scenes(g.deviceCalls);
             g.recordDevice = false;
             return true;
         }},
    };
    ASSERT_EQ(game.Play(steps), 0);
    ASSERT_EQ(scenes.size(), 4u);
    EXPECT_EQ(scenes[0].target, "back");
    EXPECT_EQ(scenes[1].target, "render");
    EXPECT_EQ(scenes[2].target, "back");
    EXPECT_EQ(scenes[3].target, "back");

    // The sky only in the scene and its reflection; the sea of the third pass carries the mirror.
    EXPECT_TRUE(Draws(scenes[0], "sky"));
    EXPECT_TRUE(Draws(scenes[1], "sky_reflection"));
    EXPECT_FALSE(Draws(scenes[2], "sky"));
    EXPECT_FALSE(Draws(scenes[2], "sky_reflection"));
    EXPECT_FALSE(Draws(scenes[0], "render"));
    ASSERT_FALSE(scenes[2].draws.empty());
    EXPECT_EQ(scenes[2].draws.front().texture, "render") << "the sea comes first";

    // The panel last: once its flat quads begin, nothing of the 3D scene follows.
    const std::vector<Draw>& last = scenes[2].draws;
    size_t panel = 0;
    while (panel < last.size() && !PreTransformed(last[panel]))
        ++panel;
    ASSERT_LT(panel, last.size()) << "the panel is drawn";
    EXPECT_GT(panel, 1u) << "ships, gulls and sea come before it";
    for (size_t i = panel; i < last.size(); ++i)
        EXPECT_TRUE(PreTransformed(last[i])) << i << " " << last[i].texture;

    ASSERT_EQ(scenes[3].draws.size(), 1u);
    EXPECT_EQ(scenes[3].draws[0].texture, "game_cursor");
    EXPECT_TRUE(PreTransformed(scenes[3].draws[0]));
}

TEST(GameFrames, TheCursorFollowsTheState)
{
    struct Case {
        const char* name;
        int state;
        const char* cursor;
    };
    const std::vector<Case> cases = {
        {"menu", APPSTATE_MENU, "menu_cursor"},
        {"game over", APPSTATE_GAMEOVER, "game_cursor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness game;
        std::vector<Scene> scenes;
        std::vector<GameHarness::Step> steps = {
            {"state", [&c](GameHarness& g) {
                 g.SetAppState(c.state);
                 g.recordDevice = true;
                 return true;
             }},
            {"one recorded", [&](GameHarness& g) {
                 scenes = Scenes(g.deviceCalls);
                 return true;
             }},
        };
        ASSERT_EQ(game.Play(steps), 0);
        ASSERT_FALSE(scenes.empty());
        ASSERT_FALSE(scenes.back().draws.empty());
        EXPECT_EQ(scenes.back().draws.back().texture, c.cursor);
    }
}
