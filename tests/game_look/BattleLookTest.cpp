// The battle as a player sees it at 800 x 600: the real game played to its moments, each frame
// written to build/look/ and checked by its pixels.
#include <gtest/gtest.h>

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

}  // namespace
