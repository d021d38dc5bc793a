// The application states of the running game: each transition with the audio scenes it calls,
// the battle kept or removed, and the high score a win records.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "Lum/ludialog.h"
#include "Lum/lusystem.h"
#include "game/Battle.h"
#include "game/Camera.h"

namespace {

using Events = std::vector<std::string>;

// One row of the table. Rows share a single running game, so each starts from whatever the row
// before it left behind, and reordering them changes what they test.
struct Transition {
    const char* name;
    std::function<void(GameHarness&)> act;
    Events audio;  // events the act records
    int state;
    bool battle;  // a battle exists afterwards
    int dialog = -1;  // the dialog shown at once afterwards; -1: any
};

}  // namespace

TEST(GameStates, TransitionTableWithItsAudio)
{
    // The order carries the preconditions: "Resume" needs the battle that Escape kept, and "ending
    // no battle" needs the one that "lost" removed. Setting the current state again is silent for
    // the menu and the battle, but game over repeats its "stop game audio".
    const std::vector<Transition> table = {
        {"menu to menu", [](GameHarness& g) { g.SetAppState(APPSTATE_MENU); }, {}, APPSTATE_MENU, false},
        {"battle start, another dialog left behind",
            [](GameHarness& g) {
                // Makes the About dialog current before the battle starts. The row expects it
                // still to be current straight afterwards, so StartGame itself must not switch
                // dialogs.
                g.GetLUSystem()->ShowDialog(DLG_ABOUT);
                g.GetLUSystem()->SwitchToNext();
                g.StartGame(true, nullptr, nullptr, NATION_SPAIN, NATION_ENGLAND);
            },
            {"stop game audio", "game audio"}, APPSTATE_BATTLE, true, DLG_ABOUT},
        {"battle to battle", [](GameHarness& g) { g.SetAppState(APPSTATE_BATTLE); }, {}, APPSTATE_BATTLE, true},
        {"Escape to the menu", [](GameHarness& g) { SendMessageA(g.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 1); },
            {"menu audio"}, APPSTATE_MENU, true, DLG_MAINMENU},
        {"Resume", [](GameHarness& g) { g.SetAppState(APPSTATE_BATTLE); }, {"game audio"}, APPSTATE_BATTLE, true},
        {"a new battle over the old one",
            [](GameHarness& g) { g.StartGame(true, nullptr, nullptr, NATION_FRANCE, NATION_FRANCE); },
            {"stop game audio", "stop game audio"}, APPSTATE_BATTLE, true},
        {"lost", [](GameHarness&) { CBrinewar::OnLose(); }, {"stop game audio", "stop game audio", "cue Lose"},
            APPSTATE_GAMEOVER, false, DLG_ENDGAME_LOST},
        {"game over again", [](GameHarness& g) { g.SetAppState(APPSTATE_GAMEOVER); }, {"stop game audio"},
            APPSTATE_GAMEOVER, false},
        {"end screen to the menu", [](GameHarness& g) { g.SetAppState(APPSTATE_MENU); }, {"menu audio"},
            APPSTATE_MENU, false},
        {"ending no battle", [](GameHarness& g) { g.EndGame(); }, {}, APPSTATE_MENU, false},
    };

    GameHarness game;
    std::vector<GameHarness::Step> steps;
    // The lambdas run later, inside Play. Capturing t by reference works because it refers to an
    // element of table, which outlives the run; iterating over copies would leave the references
    // dangling.
    for (const Transition& t : table)
        steps.push_back({t.name, [&t](GameHarness& g) {
                             // Taken before the act, so events of earlier rows and frames stay out
                             // of the comparison.
                             const size_t mark = g.Mark();
                             t.act(g);
                             EXPECT_EQ(g.EventsSince(mark), t.audio) << t.name;
                             EXPECT_EQ(g.m_nAppState, t.state) << t.name;
                             // The loaded flag, the global battle and the camera must appear and
                             // vanish together.
                             EXPECT_EQ(g.m_bGameLoaded != 0, t.battle) << t.name;
                             EXPECT_EQ(g_pBattle != nullptr, t.battle) << t.name;
                             EXPECT_EQ(g.GetCamera() != nullptr, t.battle) << t.name;
                             if (t.dialog >= 0) {
                                 EXPECT_EQ(g.CurrentDialog(), t.dialog) << t.name;
                             }
                             // Returned even after a mismatch: the EXPECTs report it, and the
                             // later rows still get their turn.
                             return true;
                         }});
    ASSERT_EQ(game.Play(steps), 0);
    EXPECT_EQ(game.FailedStep(), "");
    // The state set at start-up does not go through the audio of SetAppState: the menu music
    // starts with the device.
    ASSERT_GE(game.events.size(), 3u);
    // The size check above has to be an ASSERT, since with fewer than three events begin() + 3
    // would pass the end.
    EXPECT_EQ(Events(game.events.begin(), game.events.begin() + 3),
        (Events{"OneTimeSceneInit", "InitDeviceObjects", "menu audio"}));
}

TEST(GameStates, EscapeKeepsTheBattleWhereItWas)
{
    GameHarness game;
    // Filled in by one step and compared in later ones, so it lives outside the lambdas. The
    // pointer is only compared, never followed.
    Battle* battle = nullptr;
    float yaw = 0.0f;
    std::vector<GameHarness::Step> steps = {
        GameHarness::StartBattle(NATION_HOLLAND, NATION_PORTUGAL),
        {"turn the camera, then Escape", [&](GameHarness& g) {
             // A new camera has yaw 0, so 0.75 tells the kept camera from a rebuilt one.
             g.GetCamera()->m_fYaw = 0.75f;
             battle = g_pBattle;
             yaw = g.GetCamera()->m_fYaw;
             // The state is checked in the next step. The table test can check at once because
             // SendMessageA returns only after the window has handled the key.
             g.Key(VK_ESCAPE);
             return true;
         }},
        {"menu shown", [](GameHarness& g) { return g.m_nAppState == APPSTATE_MENU; }},
        {"frames in the menu", [](GameHarness& g) { return g.frames > 20; }},
        {"Resume", [&](GameHarness& g) {
             // Checked before the switch back, so a change made in the menu is not mistaken for
             // one made by resuming.
             EXPECT_EQ(g_pBattle, battle) << "the same battle";
             EXPECT_FLOAT_EQ(g.GetCamera()->m_fYaw, yaw) << "frozen behind the menu";
             g.SetAppState(APPSTATE_BATTLE);
             return true;
         }},
        {"battle frames again", [&](GameHarness& g) {
             EXPECT_EQ(g_pBattle, battle);
             return g.frames > 25;
         }},
    };
    ASSERT_EQ(game.Play(steps), 0);
    EXPECT_EQ(game.FailedStep(), "");
}

TEST(GameStates, AWinRecordsTheScoreUnderThePlayersNameALossNothing)
{
    // Scores left by an earlier run would fill entry 0, which the loss below expects to be empty.
    // A missing file is no error here.
    std::remove("scores.hi");
    {
        GameHarness game;
        std::vector<GameHarness::Step> steps = {
            {"lose a battle", [](GameHarness& g) {
                 g.SetPlayerName("Anne Bonny");
                 g.StartGame(true, nullptr, nullptr, NATION_ENGLAND, NATION_SPAIN);
                 CBrinewar::OnLose();
                 EXPECT_EQ(g.m_HighScores.GetName(0)[0], '\0');
                 return true;
             }},
            {"win one", [](GameHarness& g) {
                 // The loss removed its battle, so the win needs a new one. The player name set in
                 // the first step still applies.
                 g.StartGame(true, nullptr, nullptr, NATION_ENGLAND, NATION_SPAIN);
                 // Marked after StartGame, whose own audio events would otherwise be counted with
                 // those of the win.
                 const size_t mark = g.Mark();
                 CBrinewar::OnWin(1700);
                 EXPECT_STREQ(g.m_HighScores.GetName(0), "Anne Bonny");
                 EXPECT_EQ(g.m_HighScores.GetScore(0), 1700u);
                 EXPECT_EQ(g.m_HighScores.GetWins(0), 1u);
                 EXPECT_EQ(g.EventsSince(mark), (Events{"stop game audio", "stop game audio", "cue Win"}));
                 EXPECT_EQ(g.m_nAppState, APPSTATE_GAMEOVER);
                 EXPECT_EQ(g.CurrentDialog(), DLG_ENDGAME_WON);
                 EXPECT_EQ(g_pBattle, nullptr);
                 return true;
             }},
        };
        ASSERT_EQ(game.Play(steps), 0);
    }
    // Saved at once: a new game object reads it back.
    GameHarness again;
    // This game is never played, so the entry must already be loaded once the object is
    // constructed.
    EXPECT_STREQ(again.m_HighScores.GetName(0), "Anne Bonny");
    EXPECT_EQ(again.m_HighScores.GetScore(0), 1700u);
    // A failed ASSERT above returns before this line; the removal at the start of the test covers
    // that case.
    std::remove("scores.hi");
}
