// What a frame draws, in which order, on the device the game draws through: the three passes of
// a battle frame, the menu frame, and a display-mode change that comes before any drawing.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "platform/gfx_testing.h"

namespace {

// One recorded "draw" call: the name of the texture and the vertex format flags, from which
// PreTransformed tells flat quads from 3D ones.
struct Draw {
    std::string texture;
    unsigned fvf;
};

// The draws between one BeginScene and its EndScene, in the order they were made.
struct Scene {
    std::string target;
    std::vector<Draw> draws;
};

// The frame's device calls as its scenes, each with the render target it drew into.
std::vector<Scene> Scenes(const std::vector<std::string>& calls)
{
    std::vector<Scene> scenes;
    // The back buffer is the target until a call names another, and a named one stays in force for
    // later scenes until the next "target".
    std::string target = "back";
    bool open = false;
    for (const std::string& call : calls) {
        // Each call is a line of words: "target render" gives what = "target" and then the name.
        // Other kinds of call fall through and are ignored.
        std::istringstream in(call);
        std::string what;
        in >> what;
        if (what == "target") {
            in >> target;
        } else if (what == "BeginScene") {
            // The target is copied as the scene begins, so a later "target" call affects the
            // scenes after it, not this one.
            scenes.push_back({target, {}});
            open = true;
        } else if (what == "EndScene") {
            // Draws outside a scene are left out. The flag also guards scenes.back(), since it is
            // set only after a scene has been added.
            open = false;
        } else if (what == "draw" && open) {
            Draw d;
            in >> d.texture >> d.fvf;
            scenes.back().draws.push_back(d);
        }
    }
    return scenes;
}

// Compares the whole name, so "sky" does not match "sky_reflection".
bool Draws(const Scene& scene, const std::string& texture)
{
    for (const Draw& d : scene.draws)
        if (d.texture == texture)
            return true;
    return false;
}

// XYZRHW vertices are already in screen coordinates and bypass the 3D transform, which marks the
// panel and the cursor.
bool PreTransformed(const Draw& d) { return (d.fvf & D3DFVF_XYZRHW) != 0; }

}  // namespace

TEST(GameFrames, ABattleFrameDrawsItsThreePassesThenTheCursor)
{
    GameHarness game;
    std::vector<Scene> scenes;
    std::vector<GameHarness::Step> steps = {
        GameHarness::StartBattle(NATION_ENGLAND, NATION_HOLLAND),
        {"a few frames", [](GameHarness& g) {
             // Recording is switched on in the same call that ends the wait, and the next step
             // switches it off, so the list holds a single frame.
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
    // An assertion that stops the test, because the lines below index the four scenes: the view,
    // its reflection, the sea with ships and panel, and the cursor.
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
    // The reflection is drawn in the second scene, so the first must not use its texture.
    EXPECT_FALSE(Draws(scenes[0], "render"));
    // Guards the call to front() on the next line.
    ASSERT_FALSE(scenes[2].draws.empty());
    EXPECT_EQ(scenes[2].draws.front().texture, "render") << "the sea comes first";

    // The panel last: once its flat quads begin, nothing of the 3D scene follows.
    const std::vector<Draw>& last = scenes[2].draws;
    size_t panel = 0;
    // Finds the first flat quad; the bound is tested before the element. For sea, ship, gull,
    // quad, quad it stops at 3. With no quad it stops at the size, which the assertion below
    // rejects.
    while (panel < last.size() && !PreTransformed(last[panel]))
        ++panel;
    ASSERT_LT(panel, last.size()) << "the panel is drawn";
    EXPECT_GT(panel, 1u) << "ships, gulls and sea come before it";
    // One 3D draw after this point would be painted over the panel.
    for (size_t i = panel; i < last.size(); ++i)
        EXPECT_TRUE(PreTransformed(last[i])) << i << " " << last[i].texture;

    // The cursor has a scene of its own, so it lies on top of everything drawn before.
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
        // Each case gets a new game, so no state or recorded call carries over from the one
        // before.
        GameHarness game;
        std::vector<Scene> scenes;
        std::vector<GameHarness::Step> steps = {
            {"state", [&c](GameHarness& g) {
                 // The state is set before recording starts, so the recorded frame belongs to the
                 // new state.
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
        // The cursor must be the very last draw of the last scene, whatever else the state draws
        // there.
        EXPECT_EQ(scenes.back().draws.back().texture, c.cursor);
    }
}

TEST(GameFrames, TheCursorIsDrawnWithItsHotSpotAtThePointer)
{
    // Over the menu's sky, where nothing else moves with the pointer.
    const POINT here = {700, 100}, there = {100, 100};
    struct Frame {
        std::vector<uint8_t> rgba;
        int width = 0, height = 0;
    };
    // Two pictures of the same menu that differ by where the pointer is; comparing them around the
    // first point isolates the cursor from the background.
    Frame with, without;
    GameHarness game;
    std::vector<GameHarness::Step> steps = {
        GameHarness::After("pointer here", 20, [&](GameHarness& g) { g.MoveTo(here.x, here.y); }),
        GameHarness::After("drawn here", 3,
            [&](GameHarness& g) {
                // The picture is read before the pointer moves on, and a few frames pass after
                // each move so that the cursor is drawn at its new place.
                g.ReadBackBuffer(&with.width, &with.height, &with.rgba);
                g.MoveTo(there.x, there.y);
            }),
        GameHarness::After("drawn there", 3,
            [&](GameHarness& g) { g.ReadBackBuffer(&without.width, &without.height, &without.rgba); }),
    };
    ASSERT_EQ(game.Play(steps), 0);
    ASSERT_EQ(with.width, 800);
    ASSERT_EQ(without.width, 800);
    // Counts the pixels that differ in red, green or blue inside the rectangle; x1 and y1 are not
    // included, so neighbouring areas share no pixel.
    auto changed = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                // Four bytes a pixel and 800 pixels a row, which is why both widths are asserted
                // first. The point 700, 100 starts at byte (100 * 800 + 700) * 4 = 322800.
                const size_t i = (static_cast<size_t>(y) * 800 + x) * 4;
                n += with.rgba[i] != without.rgba[i] || with.rgba[i + 1] != without.rgba[i + 1] ||
                    with.rgba[i + 2] != without.rgba[i + 2];
            }
        return n;
    };
    // More than 20 of the 400 pixels is enough, as the cursor need not fill its square.
    EXPECT_GT(changed(here.x, here.y, here.x + 20, here.y + 20), 20) << "the cursor's 20 x 20 square";
    // The four strips around the square are 10 pixels wide and must not change at all, so a cursor
    // drawn even one pixel off can be caught at its edge.
    EXPECT_EQ(changed(here.x - 10, here.y - 10, here.x, here.y + 20), 0) << "nothing left of the hot spot";
    EXPECT_EQ(changed(here.x, here.y - 10, here.x + 20, here.y), 0) << "nothing above it";
    EXPECT_EQ(changed(here.x + 20, here.y, here.x + 30, here.y + 20), 0) << "nothing right of the square";
    EXPECT_EQ(changed(here.x, here.y + 20, here.x + 20, here.y + 30), 0) << "nothing below it";
}

TEST(GameFrames, WithoutAFormatForTheReflectionTheBattleDrawsWithoutIt)
{
    // No 32-bit format with alpha: the reflection target cannot be made.
    PlatformGfxProfile profile = PlatformDefaultGfxProfile();
    // Takes the last entry off the list of formats, so this relies on the alpha format being
    // listed last.
    profile.textureFormats.pop_back();
    // The profile is shared by the whole process and must be set before the game is made and
    // played.
    PlatformSetGfxProfile(profile);
    GameHarness game;
    std::vector<Scene> scenes;
    std::vector<GameHarness::Step> steps = {
        GameHarness::StartBattle(NATION_SPAIN, NATION_ENGLAND),
        GameHarness::After("frames", 5, [](GameHarness& g) { g.recordDevice = true; }),
        {"one recorded", [&](GameHarness& g) {
             scenes = Scenes(g.deviceCalls);
             return true;
         }},
    };
    // Only the run itself is captured, so that messages from the checks still reach the console.
    testing::internal::CaptureStderr();
    const int status = game.Play(steps);
    const std::string log = testing::internal::GetCapturedStderr();
    // Put back before the first assertion: a failing one returns at once and would leave the
    // reduced profile to the tests that follow.
    PlatformSetGfxProfile(PlatformDefaultGfxProfile());

    ASSERT_EQ(status, 0);
    EXPECT_EQ(game.FailedStep(), "");
    // Doing without the reflection is an expected case and must not be logged as an error about
    // the target.
    EXPECT_EQ(log.find("rendertarget"), std::string::npos) << log;
    // One fewer than in a full battle frame: the scene drawn into "render" is left out, so the sea
    // moves up to index 1.
    ASSERT_EQ(scenes.size(), 3u) << "the scene, the sea with the ships and panel, the cursor";
    EXPECT_TRUE(Draws(scenes[0], "sky"));
    EXPECT_GT(scenes[1].draws.size(), 10u);
    EXPECT_EQ(scenes[2].draws.back().texture, "game_cursor");
}
