// The screens and the game together, driven only by posted clicks and keys: from the main menu
// through a new game, a name, a nation and the placement into a battle with what was chosen;
// Escape and Resume come back to the same battle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameHarness.h"
#include "Lum/dialogs/dialogselectships.h"
#include "Lum/ludialog.h"
#include "Lum/lusystem.h"
#include "game/Battle.h"
#include "game/CShipLayout.h"

using namespace ScreenPoints;

TEST(GameRoad, FromTheMainMenuIntoABattleWithWhatWasChosenAndBackAfterEscape)
{
    GameHarness game;
    // Set on reaching the battle and compared after Resume, to tell the same battle from a new
    // one.
    Battle* battle = nullptr;
    std::vector<GameHarness::Step> steps = {
        {"the main menu", [](GameHarness& g) { return g.DialogSettled(DLG_MAINMENU); }},
        GameHarness::After("New game", 10, [](GameHarness& g) { g.Click(kNewGame); }),
        {"the new game screen", [](GameHarness& g) { return g.DialogSettled(DLG_NEWGAME); }},
        GameHarness::After("a name", 2,
            [](GameHarness& g) {
                // The click puts the edit field in focus first, so the typed letters go there;
                // Next follows once the name is in.
                g.Click(kNameEdit);
                g.Type("Grace");
                g.Click(kNameNext);
            }),
        {"the nation screen", [](GameHarness& g) { return g.DialogSettled(DLG_SELECTFLAG); }},
        GameHarness::After("England", 2,
            [](GameHarness& g) {
                g.Click(kEngland);
                g.Click(kFlagNext);
            }),
        {"the placement screen", [](GameHarness& g) { return g.DialogSettled(DLG_SELECTSHIPS); }},
        GameHarness::After("a yacht dragged to A1", 2, [](GameHarness& g) { g.DragTo(kFirstYacht, kFieldA1); }),
        GameHarness::After("dropped", 2, [](GameHarness& g) { g.LeftUp(kFieldA1); }),
        GameHarness::After("Auto set, Next", 2,
            [](GameHarness& g) {
                // The yacht laid by hand lies on A1 (Auto set then lays the whole fleet anew).
                const auto* ships = dynamic_cast<const LUDialogSelectShips*>(g.GetLUSystem()->GetCurrent());
                // A failure here leaves this lambda alone: the game plays on and the step that
                // waits for the battle shows the result.
                ASSERT_NE(ships, nullptr);
                // Set if any ship of length 1 qualifies, so it does not matter which of the yachts
                // the drag picked up.
                bool yachtAtA1 = false;
                // Cell 0 is A1. The whole list of cells is compared, so a yacht that is placed
                // elsewhere does not count.
                for (const CShipLayout* ship : ships->m_Fleet)
                    yachtAtA1 |= ship->GetLength() == 1 && ship->placed && ship->cells == std::vector<int>{0};
                EXPECT_TRUE(yachtAtA1);
                // Comes after the check, because it would wipe out the placement made by hand. It
                // also completes the fleet, of which just one ship was laid.
                g.Click(kAutoSet);
                g.Click(kShipsNext);
            }),
        {"the battle", [&](GameHarness& g) {
             // The battle does not start in the frame of the click on Next, so the step waits for
             // the state to change.
             if (g.m_nAppState != APPSTATE_BATTLE)
                 return false;
             battle = g_pBattle;
             EXPECT_NE(battle, nullptr);
             EXPECT_EQ(g.GetPlayerName(), "Grace");
             EXPECT_EQ(g.GetOpponentName(), "Computer");
             EXPECT_EQ(g.GetPlayerNation(), NATION_ENGLAND);
             EXPECT_EQ(g.m_nShownPlayerNation, NATION_ENGLAND);
             // No step chooses the opponent's nation, so the test asks only that it is a valid
             // index, from 0 up to but not including NATION_COUNT.
             EXPECT_GE(g.m_nShownOpponentNation, 0);
             EXPECT_LT(g.m_nShownOpponentNation, NATION_COUNT);
             // The full fleet is ten ships, all still afloat as no shot has been fired.
             EXPECT_EQ(g.GetPlayerFleet()->size(), 10u);
             EXPECT_EQ(g.CountPlayerShipsAfloat(), 10);
             return true;
         }},
        GameHarness::After("Escape", 5, [](GameHarness& g) { g.Key(VK_ESCAPE); }),
        {"the main menu over the battle", [](GameHarness& g) {
             // The state can change while the menu is still sliding in, and Resume is clicked at a
             // fixed point, so both must hold.
             return g.m_nAppState == APPSTATE_MENU && g.DialogSettled(DLG_MAINMENU);
         }},
        GameHarness::After("Resume", 10, [](GameHarness& g) { g.Click(kResume); }),
        {"the same battle", [&](GameHarness& g) {
             if (g.m_nAppState != APPSTATE_BATTLE)
                 return false;
             // The same address as before Escape: Resume goes back to the waiting battle and does
             // not set up another.
             EXPECT_EQ(g_pBattle, battle);
             return true;
         }},
    };
    ASSERT_EQ(game.Play(steps), 0);
    EXPECT_EQ(game.FailedStep(), "");
}
