// The pointer as the player sees and moves it: the system's own arrow hidden for the whole run,
// as the game draws its own cursor, and a pointer that comes from a screen edge onto the panel
// no longer turning the camera.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "game/Camera.h"

namespace {

// Where the camera is turning to: what it has turned and what it still has to.
float TargetYaw(GameHarness& g) { return g.GetCamera()->m_fYaw + g.GetCamera()->m_fPendingYaw; }

// A step that waits half a second of game time from its first frame, then checks.
GameHarness::Step HalfASecond(const std::string& name, std::function<void(GameHarness&, float)> check)
{
    auto started = std::make_shared<double>(-1.0);
    auto target = std::make_shared<float>(0.0f);
    return {name, [=](GameHarness& g) {
                if (*started < 0) {
                    *started = g.m_fTime;
                    *target = TargetYaw(g);
                }
                if (g.m_fTime - *started < 500.0)
                    return false;
                check(g, TargetYaw(g) - *target);
                return true;
            }};
}

}  // namespace

TEST(GamePointer, TheSystemPointerIsHiddenWhileTheGameRunsAndShownAfter)
{
    std::vector<int> shown;
    auto record = [&shown](GameHarness&) { shown.push_back(SDL_ShowCursor(SDL_QUERY)); };
    GameHarness game;
    ASSERT_EQ(game.Play({
                  GameHarness::After("the menu", 3, record),
                  GameHarness::StartBattle(NATION_ENGLAND, NATION_HOLLAND),
                  GameHarness::After("the battle", 3, record),
              }),
        0);
    EXPECT_EQ(shown, (std::vector<int>{SDL_DISABLE, SDL_DISABLE}));
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE) << "given back when the game ends";
}

TEST(GamePointer, FromAScreenEdgeOntoThePanelTheCameraStopsTurning)
{
    struct Edge {
        const char* name;
        int x;
        float turnSign;  // the left edge turns the yaw down, the right edge up
    };
    // 800 x 600: the edges are x < 5 and x > 795; the panel covers y 492 and below.
    const Edge edges[] = {{"left", 2, -1.0f}, {"right", 797, 1.0f}};
    std::vector<GameHarness::Step> steps = {GameHarness::StartBattle(NATION_SPAIN, NATION_FRANCE)};
    for (const Edge& e : edges) {
        const std::string name = e.name;
        steps.push_back(GameHarness::After("at the " + name + " edge", 2, [e](GameHarness& g) { g.MoveTo(e.x, 200); }));
        steps.push_back(HalfASecond("turning at the " + name + " edge", [e](GameHarness&, float turned) {
            EXPECT_GT(turned * e.turnSign, 0.2f) << e.name;
        }));
        steps.push_back(GameHarness::After("down onto the panel", 1, [e](GameHarness& g) { g.MoveTo(e.x, 550); }));
        steps.push_back(HalfASecond("resting on the panel", [e](GameHarness& g, float turned) {
            EXPECT_EQ(g.m_bMouseAtLeftEdge + g.m_bMouseAtRightEdge, 0) << e.name;
            EXPECT_NEAR(turned, 0.0f, 1e-4f) << "come from the " << e.name << " edge";
        }));
    }
    GameHarness game;
    ASSERT_EQ(game.Play(steps), 0);
    EXPECT_EQ(game.FailedStep(), "");
}
