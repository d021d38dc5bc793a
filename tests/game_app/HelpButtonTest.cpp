// The in-game panel's help button in the running game: the first rules page at once, with the
// battle waiting behind the menus to be resumed as it was.
#include <gtest/gtest.h>

#include "GameHarness.h"
#include "Lum/ludialog.h"
#include "game/Battle.h"

TEST(PanelHelp, OpensTheFirstRulesPageAtOnceAndTheBattleWaits)
{
    const DesignPoint help = {318, 743};  // the panel's help button
    const Battle* battle = nullptr;
    GameHarness game;
    const std::vector<GameHarness::Step> steps = {
        GameHarness::StartBattle(NATION_SPAIN, NATION_FRANCE),
        GameHarness::After("help clicked", 3,
            [&](GameHarness& g) {
                battle = g_pBattle;
                ASSERT_NE(battle, nullptr);
                g.Click(help);
            }),
        {"the frame after the click",
            [&](GameHarness& g) {
                EXPECT_EQ(g.m_nAppState, APPSTATE_MENU);
                EXPECT_EQ(g.CurrentDialog(), DLG_RULES1) << "shown in the frame of the click";
                EXPECT_EQ(g_pBattle, battle);
                EXPECT_EQ(g.m_bGameLoaded, 1);
                return true;
            }},
        {"the page slid in", [](GameHarness& g) { return g.DialogSettled(DLG_RULES1); }},
        GameHarness::After("Esc", 1, [](GameHarness& g) { g.Type("\x1b"); }),
        {"back at the main menu", [](GameHarness& g) { return g.DialogSettled(DLG_MAINMENU); }},
        GameHarness::After("Resume", 1, [](GameHarness& g) { g.Click(ScreenPoints::kResume); }),
        {"the same battle again",
            [&](GameHarness& g) {
                EXPECT_EQ(g_pBattle, battle);
                return g.m_nAppState == APPSTATE_BATTLE;
            }},
    };
    ASSERT_EQ(game.Play(steps), 0);
    EXPECT_EQ(game.FailedStep(), "");
    EXPECT_EQ(game.StepReached(), steps.size());
}
