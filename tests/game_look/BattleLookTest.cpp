// The battle as a player sees it at 800 x 600: the real game played to its moments, each frame
// written to build/look/ and checked by its pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "BattleMoments.h"

namespace {

class BattleLook : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        setenv("BRINEWAR_WINDOWED", "1", 1);
        const std::string folder = BRINEWAR_BINARY_DIR "/look";
        std::filesystem::create_directories(folder);
        moments = new BattleMoments(folder);
        GameHarness game;
        status = game.Play(moments->Steps());
        failed = game.FailedStep();
    }
    static void TearDownTestSuite()
    {
        delete moments;
        moments = nullptr;
    }
    static BattleMoments* moments;
    static int status;
    static std::string failed;
};

BattleMoments* BattleLook::moments = nullptr;
int BattleLook::status = -1;
std::string BattleLook::failed;

TEST_F(BattleLook, ThePlayedBattleReachesEveryMoment)
{
    EXPECT_EQ(status, 0);
    EXPECT_EQ(failed, "");
    for (const char* name : {"start", "miss", "hit", "sink", "orbit"}) {
        ASSERT_EQ(moments->frames.count(name), 1u) << name;
        EXPECT_EQ(moments->frames[name].width, 800) << name;
        EXPECT_EQ(moments->frames[name].height, 600) << name;
    }
}

// After the last enemy ship went down the camera circles the battle until the end screen.
TEST_F(BattleLook, TheEndOrbitTurnsTheCamera)
{
    ASSERT_EQ(moments->yaws.count("orbit"), 1u);
    ASSERT_EQ(moments->yaws.count("orbit+8s"), 1u);
    // 0.2 radians a second for 8 s of game time at least.
    EXPECT_GT(std::fabs(moments->yaws["orbit+8s"] - moments->yaws["orbit"]), 1.2f)
        << moments->yaws["orbit"] << " then " << moments->yaws["orbit+8s"];
}

// The near sea mirrors the open top of the sky: the reflection has to fade out before it, not end
// on a line across the water. Looked for between the fleets and the panel (which starts at 82 %
// of the height), where nothing but sea is drawn while no ship has sunk there.
TEST_F(BattleLook, TheNearSeaShowsNoLineWhereTheReflectionEnds)
{
    for (const char* name : {"start", "miss"}) {
        ASSERT_EQ(moments->frames.count(name), 1u) << name;
        const FramePixels& f = moments->frames[name];
        const double step = f.MedianColumnStep(f.width / 20, f.width * 19 / 20, f.height * 62 / 100, f.height * 81 / 100, 5);
        std::printf("%s: the near sea steps by %.1f levels at most down a column (median)\n", name, step);
        EXPECT_LT(step, 16.0) << name;
    }
}

}  // namespace
