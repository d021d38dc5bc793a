// The battle's loudest moment as the player hears it: the real game's mixed output captured by
// SDL's disk audio driver at the shipped volumes. The player's cannon over the battle music alone,
// then, with the sea's waves back, a burst of three shots (the player's and two of the
// opponent's, with their whizzes), a blast and a sinking within 0.6 s.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "GameHarness.h"
#include "game/Battle.h"
#include "tools/resgen/SoundLevel.h"
#include "MixMeasure.h"

namespace {

using resgen::sound::PowerDb;
using Clock = std::chrono::steady_clock;

const std::string kCapture = BRINEWAR_BINARY_DIR "/look/mix.raw";

// Frames the disk driver has written so far: where the output is now, give or take a buffer.
size_t CapturedFrames()
{
    struct stat st;
    return stat(kCapture.c_str(), &st) == 0 ? static_cast<size_t>(st.st_size) / 4 : 0;
}

GameHarness::Step Wait(const std::string& name, double seconds, std::function<void(GameHarness&)> act)
{
    auto start = std::make_shared<Clock::time_point>();
    auto begun = std::make_shared<bool>(false);
    return {name,
        [=](GameHarness& g) {
            if (!*begun) {
                *start = Clock::now();
                *begun = true;
            }
            if (std::chrono::duration<double>(Clock::now() - *start).count() < seconds)
                return false;
            act(g);
            return true;
        },
        100000};
}

class BattleMix : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::filesystem::create_directories(BRINEWAR_BINARY_DIR "/look");
        setenv("BRINEWAR_WINDOWED", "1", 1);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", kCapture.c_str(), 1);
        // Five groups of cues at 0.15 s steps: the burst spans 0.6 s.
        // The player fires one ball at a time: the other two shots are the opponent's.
        const char* const burst[][2] = {{"PlayerShoot", "PlayerWhizzLong"}, {"OppShoot", "OppWhizz"},
            {"OppShoot", "OppWhizz"}, {"Blast", nullptr}, {"Destroy", nullptr}};
        auto fired = std::make_shared<int>(0);
        auto burstStart = std::make_shared<Clock::time_point>();
        std::vector<GameHarness::Step> steps = {
            {"battle", [](GameHarness& g) {
                 g.StartGame(true, nullptr, nullptr, NATION_ENGLAND, NATION_HOLLAND);
                 g.StopCue("Seawaves");
                 // The computer holds its fire: only the cues played here add to the music.
                 Battle::computerDelay = 1e9f;
                 return true;
             }},
            Wait("the music plays", 4.0, [](GameHarness& g) {
                cannonAt = CapturedFrames();
                g.PlayCue("PlayerShoot", false);
            }),
            Wait("the shot dies away", 3.0, [=](GameHarness& g) {
                g.PlayCue("Seawaves", true);
                burstAt = CapturedFrames();
                *burstStart = Clock::now();
            }),
            {"the burst", [=](GameHarness& g) {
                 const double t = std::chrono::duration<double>(Clock::now() - *burstStart).count();
                 // One group a frame: two plays of one cue in the same instant would add up
                 // sample for sample, which no battle does.
                 if (*fired < 5 && t >= 0.15 * *fired) {
                     for (const char* cue : burst[*fired])
                         if (cue)
                             g.PlayCue(cue, false);
                     ++*fired;
                 }
                 burstSpan = t;
                 return *fired == 5;
             }},
            Wait("the burst dies away", 4.0, [](GameHarness&) {}),
        };
        std::remove(kCapture.c_str());
        GameHarness game;
        status = game.Play(steps);
        capture.Read(kCapture);
    }

    static int status;
    static size_t cannonAt, burstAt;
    static double burstSpan;
    static MixCapture capture;
};

int BattleMix::status = -1;
size_t BattleMix::cannonAt = 0;
size_t BattleMix::burstAt = 0;
double BattleMix::burstSpan = 0;
MixCapture BattleMix::capture;

TEST_F(BattleMix, ThePlayersCannonStandsAboveTheMusic)
{
    ASSERT_EQ(status, 0);
    ASSERT_GT(capture.Frames(), cannonAt + MixCapture::kRate);
    const size_t latency = 4096;  // the driver's buffers between a cue and its first sample
    const size_t onset = capture.Onset(cannonAt > latency ? cannonAt - latency : 0, 4.0);
    ASSERT_LT(onset, cannonAt + 8 * latency) << "no cannon found near where it was played";
    // The music: the median of the 100 ms levels in the three seconds before the shot, so that a
    // gull's cry or a creak of the rigging there does not count as music. The cannon is what the
    // first 100 ms of the shot add to it.
    const size_t tenth = MixCapture::kRate / 10;
    ASSERT_GT(onset, 31 * tenth);
    std::vector<double> before;
    for (size_t at = onset - 31 * tenth; at + tenth < onset; at += tenth)
        before.push_back(capture.WeightedPower(at, tenth));
    std::sort(before.begin(), before.end());
    const double music = before[before.size() / 2];
    const double window = capture.WeightedPower(onset, MixCapture::kRate / 10);
    ASSERT_GT(music, 0.0) << "the music plays";
    const double cannonOverMusic = PowerDb(window - music) - PowerDb(music);
    std::printf("music under the cannon: %.1f dB(A) FS; cannon's first 100 ms: %.1f dB(A) FS; above the music: %.1f dB\n",
        PowerDb(music), PowerDb(window - music), cannonOverMusic);
    EXPECT_GE(cannonOverMusic, 6.0);
}

TEST_F(BattleMix, TheLoudestBurstDoesNotClip)
{
    ASSERT_EQ(status, 0);
    ASSERT_GT(capture.Frames(), burstAt + 3 * MixCapture::kRate);
    std::printf("the burst's cues went out within %.2f s\n", burstSpan);
    EXPECT_LE(burstSpan, 0.6 + 0.15) << "the five cues went out together";
    const size_t from = burstAt > 4096 ? burstAt - 4096 : 0;
    std::printf("burst over the music: peak %.1f dBFS, %zu clipped samples\n", capture.PeakDb(from), capture.Clipped(from));
    EXPECT_EQ(capture.Clipped(from), 0u);
    EXPECT_GT(capture.PeakDb(from), -20.0) << "the burst is heard at all";
}

}  // namespace
