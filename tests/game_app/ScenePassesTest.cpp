// The battle's scene passes as drawn: the land lit by its light in the scene and in the sea's
// reflection, and the reflection seen through the camera mirrored in the sea.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "game/Camera.h"
#include "platform/gfx_testing.h"

namespace {

struct Region {
    const char* name;
    bool reflection;  // in the reflection texture, else the back buffer
    int x0, y0, x1, y1;  // pixels, the ends excluded
};

// Pixels of a region with every channel below 16: unlit land, not a darker shade of it.
double BlackShare(const std::vector<uint8_t>& rgba, int width, const Region& r)
{
    int black = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            black += p[0] < 16 && p[1] < 16 && p[2] < 16;
        }
    return static_cast<double>(black) / ((r.x1 - r.x0) * (r.y1 - r.y0));
}

struct Eye {
    double position[3];
    double forward[3];
};

// The eye of a view matrix (row vectors, p * V): where it sits and where it looks, in the world.
Eye EyeOf(const D3DMATRIX& v)
{
    const double r[3][3] = {{v._11, v._12, v._13}, {v._21, v._22, v._23}, {v._31, v._32, v._33}};
    const double t[3] = {v._41, v._42, v._43};
    Eye eye;
    for (int i = 0; i < 3; ++i) {
        eye.position[i] = -(t[0] * r[i][0] + t[1] * r[i][1] + t[2] * r[i][2]);
        eye.forward[i] = r[i][2];
    }
    return eye;
}

// The view set in each scene of a frame's device calls, with the scene's target; -1 for none.
std::vector<std::pair<std::string, int>> SceneViews(const std::vector<std::string>& calls)
{
    std::vector<std::pair<std::string, int>> scenes;
    std::string target = "back";
    for (const std::string& call : calls) {
        std::istringstream in(call);
        std::string what;
        in >> what;
        if (what == "target")
            in >> target;
        else if (what == "BeginScene")
            scenes.push_back({target, -1});
        else if (what == "view" && !scenes.empty() && scenes.back().second < 0)
            in >> scenes.back().second;
    }
    return scenes;
}

}  // namespace

TEST(GameScenePasses, TheLandIsLitInTheSceneAndInItsReflection)
{
    // At 800 x 600 the battle's first camera sees the green hills along the far shore from the
    // left edge to the map (x 510 on); upside down in the reflection, they cross its whole width.
    const std::vector<Region> regions = {
        {"the hills", false, 20, 165, 500, 200},
        {"their reflection", true, 0, 305, 512, 322},
    };
    GameHarness game;
    std::vector<double> shares;
    std::vector<GameHarness::Step> steps = {
        GameHarness::StartBattle(NATION_ENGLAND, NATION_FRANCE),
        GameHarness::After("the first frames", 10, [&](GameHarness& g) {
            for (const Region& r : regions) {
                int width = 0, height = 0;
                std::vector<uint8_t> rgba;
                IDirectDrawSurface4* surface = r.reflection ? g.GetTextureManager()->GetSurface("render")
                                                            : g.GetBackBuffer();
                ASSERT_TRUE(PlatformReadSurfacePixels(surface, &width, &height, &rgba)) << r.name;
                ASSERT_EQ(width, r.reflection ? 512 : 800) << r.name;
                shares.push_back(BlackShare(rgba, width, r));
            }
        }),
    };
    ASSERT_EQ(game.Play(steps), 0);
    EXPECT_EQ(game.FailedStep(), "");
    ASSERT_EQ(shares.size(), regions.size());
    for (size_t i = 0; i < regions.size(); ++i)
        EXPECT_LT(shares[i], 0.02) << regions[i].name << ": unlit, the land is black";
}

TEST(GameScenePasses, TheReflectionIsSeenThroughTheCameraMirroredInTheSea)
{
    GameHarness game;
    std::vector<std::string> calls;
    std::vector<D3DMATRIX> views;
    std::vector<GameHarness::Step> steps = {
        GameHarness::StartBattle(NATION_HOLLAND, NATION_SPAIN),
        GameHarness::After("turned and raised", 5,
            [](GameHarness& g) {
                // Off the first pose, so that no axis lines up by chance.
                g.GetCamera()->AddRotation(0.2f, 0.7f);
            }),
        GameHarness::After("settled", 40, [](GameHarness& g) { g.recordDevice = true; }),
        {"one recorded", [&](GameHarness& g) {
             g.recordDevice = false;
             calls = g.deviceCalls;
             views = g.views;
             return true;
         }},
    };
    ASSERT_EQ(game.Play(steps), 0);
    EXPECT_EQ(game.FailedStep(), "");

    const std::vector<std::pair<std::string, int>> scenes = SceneViews(calls);
    ASSERT_GE(scenes.size(), 3u);
    ASSERT_EQ(scenes[0].first, "back");
    ASSERT_EQ(scenes[1].first, "render");
    ASSERT_GE(scenes[0].second, 0) << "the scene pass sets a view";
    ASSERT_GE(scenes[1].second, 0) << "the reflection pass sets a view";
    const Eye above = EyeOf(views[static_cast<size_t>(scenes[0].second)]);
    const Eye below = EyeOf(views[static_cast<size_t>(scenes[1].second)]);
    ASSERT_GT(above.position[1], 1.0) << "the camera is above the sea";
    const double mirror[3] = {1.0, -1.0, 1.0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(below.position[i], mirror[i] * above.position[i], 1e-3 * std::fabs(above.position[1])) << i;
        EXPECT_NEAR(below.forward[i], mirror[i] * above.forward[i], 1e-4) << i;
    }
}
