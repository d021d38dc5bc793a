// What the running game makes sound, read from the sound device's buffers: the audio of each
// state, and the stored music and effect volumes on every cue, at start-up and after display-mode
// changes. The sound thread takes each request a little later, so every step waits for the
// sound it expects.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "CueSounds.h"
#include "GameFolder.h"
#include "GameHarness.h"
#include "Lum/lusystem.h"
#include "game/LXmlWrapper.h"

namespace {

// Every cue of a battle: the menu pauses them and the end of a battle stops them.
const std::vector<std::string> kBattleCues = {"Loop", "Seawaves", "Gulls1", "Gulls2", "Gulls3", "Gulls4", "Gulls5",
    "Blast", "Destroy", "Rigging1", "Rigging2", "OppShoot", "OppWhizz", "PlayerShoot", "PlayerWhizzLong",
    "PlayerWhizzShort", "Miss", "MastFall"};

bool Silent(const CueSounds& cues, const std::vector<std::string>& names)
{
    for (const std::string& name : names)
        if (cues[name].sounding != 0)
            return false;
    return true;
}

// One voice of the cue plays, looping.
bool Loops(const CueSounds& cues, const std::string& name) { return cues[name].sounding == 1 && cues[name].looping; }

// A step that waits until the device sounds as `heard` says; the sounds last seen are kept for
// the failure message.
GameHarness::Step Hear(const std::string& name, std::string* seen, std::function<bool(const CueSounds&)> heard)
{
    return {name,
        [=](GameHarness&) {
            const CueSounds cues;
            *seen = cues.Describe();
            return cues.Complete() && heard(cues);
        },
        3000};
}

// Sounds are heard only where a device mixes them: SDL's dummy driver does with no sound card.
class GameSounds : public testing::Test {
protected:
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 0); }
};

}  // namespace

TEST_F(GameSounds, EachStateByWhatSounds)
{
    GameHarness game;
    std::string seen;
    std::vector<GameHarness::Step> steps = {
        Hear("the menu loops Intro", &seen,
            [](const CueSounds& c) { return Loops(c, "Intro") && Silent(c, kBattleCues); }),
        GameHarness::StartBattle(NATION_SPAIN, NATION_HOLLAND),
        Hear("a battle stops Intro and loops Loop and Seawaves", &seen,
            [](const CueSounds& c) { return c["Intro"].sounding == 0 && Loops(c, "Loop") && Loops(c, "Seawaves"); }),
        {"Escape", [](GameHarness& g) {
             g.Key(VK_ESCAPE);
             return true;
         }},
        Hear("the menu over the battle pauses its sounds and loops Intro", &seen,
            [](const CueSounds& c) { return Loops(c, "Intro") && Silent(c, kBattleCues); }),
        {"Resume", [](GameHarness& g) {
             g.SetAppState(APPSTATE_BATTLE);
             return true;
         }},
        // The paused sea goes on: a fresh play would take a second voice and leave the first held.
        Hear("the battle sounds again, its sea resumed", &seen,
            [](const CueSounds& c) {
                return c["Intro"].sounding == 0 && Loops(c, "Loop") && Loops(c, "Seawaves") &&
                    c["Seawaves"].voices == 1;
            }),
        {"lost", [](GameHarness&) {
             CBrinewar::OnLose();
             return true;
         }},
        Hear("the end stops the battle's sounds", &seen, [](const CueSounds& c) { return Silent(c, kBattleCues); }),
    };
    ASSERT_EQ(game.Play(steps), 0);
    EXPECT_EQ(game.FailedStep(), "") << seen;
}

TEST_F(GameSounds, StoredVolumesAtStartUpAndAfterEachModeChange)
{
    // Volumes in hundredths of a decibel: v of 1000 gives range * sqrt(v / 1000) - range, its
    // fraction cut off, with a range of 10000 for the streamed music and 5000 for every other
    // sound; 0 is silence. A stored 640 reaches the sound thread as a float a hair above 0.64.
    struct Volumes {
        int music, sound;  // as stored, 0 to 1000
        LONG streamed, staticMusic, effects;  // on the buffers
    };
    const std::vector<Volumes> table = {
        {640, 250, -1999, -999, -2500},
        {0, 1000, DSBVOLUME_MIN, DSBVOLUME_MIN, 0},
        {360, 90, -3999, -1999, -3499},
    };
    const DWORD modes[][2] = {{800, 600}, {1024, 768}, {800, 600}};

    GameFolder folder("volumes");
    folder.CopySettings();
    folder.LinkArchive();
    const std::string settings = folder.Path() + "/settings.xml";
    LXmlWrapper shipped;
    ASSERT_TRUE(shipped.Load(settings));
    ASSERT_TRUE(shipped.Navigate("/video"));
    ASSERT_TRUE(GameSettings::WriteSettings(settings, shipped.GetInt("videomode"), table[0].music, table[0].sound));

    GameHarness game(folder.Path());
    std::string seen;
    std::vector<GameHarness::Step> steps;
    for (size_t i = 0; i < table.size(); ++i) {
        const Volumes v = table[i];
        const DWORD width = modes[i][0], height = modes[i][1];
        if (i > 0)
            steps.push_back({"Apply another mode", [&, v, width, height](GameHarness& g) {
                                 EXPECT_TRUE(GameSettings::WriteSettings(settings,
                                     g.ModeId(width, height, 32), v.music, v.sound));
                                 g.GetLUSystem()->m_bVideoModeChangeRequested = true;
                                 return true;
                             }});
        steps.push_back(Hear("volumes " + std::to_string(v.music) + " and " + std::to_string(v.sound) + " at " +
                std::to_string(width) + " x " + std::to_string(height),
            &seen, [v](const CueSounds& cues) {
                for (const SoundCueEntry& entry : SoundCues::kTable) {
                    const LONG want = entry.streaming ? v.streamed : entry.music ? v.staticMusic : v.effects;
                    const CueSounds::Cue& cue = cues[entry.name];
                    if (cue.volumes.empty())
                        return false;
                    for (LONG volume : cue.volumes)
                        if (volume != want)
                            return false;
                }
                return true;
            }));
        steps.push_back({"at that size", [width](GameHarness& g) {
                             EXPECT_EQ(g.m_nWidth, width);
                             return true;
                         }});
    }
    ASSERT_EQ(game.Play(steps), 0);
    EXPECT_EQ(game.FailedStep(), "") << seen;
}
