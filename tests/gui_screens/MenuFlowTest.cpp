// The real game played through its menus by window messages, as a player would: a new game under
// a name and a nation, the fleet laid, the battle started from the wait box, left with Escape and
// resumed, and the program ended from the exit question.
#include <gtest/gtest.h>

#include <cmath>

#include "../game_app/GameHarness.h"
#include "Lum/controls/luradialbutton.h"
#include "Lum/dialogs/dialogmainmenu.h"
#include "Lum/dialogs/dialogselectships.h"
#include "Lum/ludialog.h"
#include "Lum/lusystem.h"
#include "game/Battle.h"

namespace {

LUContainer* Current(GameHarness& g) {
    return g.GetLUSystem()->GetCurrent();
}

// A null current container or one that is no LUDialog fails the cast and counts as false. The
// slide is ignored, so a dialog still moving in already answers true.
bool IsCurrent(GameHarness& g, int dialogId) {
    const auto* dialog = dynamic_cast<LUDialog*>(Current(g));
    return dialog && dialog->m_nDialogId == dialogId;
}

// The current dialog when it has that id and has slid fully in.
LUContainer* Open(GameHarness& g, int dialogId) {
    LUContainer* current = Current(g);
    if (!IsCurrent(g, dialogId)) return nullptr;
    // Both offsets must be exactly zero. Until then the caller gets null, so no click is aimed at
    // a rectangle that is still moving.
    return current->GetSlideX() == 0.0f && current->GetSlideY() == 0.0f ? current : nullptr;
}

// Takes a position in the child list, not an id, and clicks the middle of that child's rectangle.
// The index is not checked, so the caller must know the order of the dialog's children.
void ClickChild(GameHarness& g, LUContainer* dialog, size_t index) {
    const RECT r = dialog->GetChildren()[index]->GetRect();
    g.Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// Clicks the first child that carries the id. A miss is recorded as a failure but does not stop
// the step, which goes on as if it had clicked.
void ClickId(GameHarness& g, LUContainer* dialog, int id) {
    for (size_t i = 0; i < dialog->GetChildren().size(); ++i)
        if (dialog->GetChildren()[i]->GetId() == id) return ClickChild(g, dialog, i);
    ADD_FAILURE() << "no child " << id;
}

// A point of the wheel: degrees clockwise from straight up, distance as a share of the height.
void ClickWheel(GameHarness& g, float degrees, float heightFraction) {
    // At 800 x 600 the pivot is (400, 497), since 600 * 0.829 is cut to 497. A distance of 0.41 is
    // 246 pixels, so straight up lands on (400, 251), inside New game.
    const float h = float(g.m_nHeight), r = heightFraction * h, a = degrees * 3.14159265f / 180.0f;
    g.Click(int(std::lround(float(g.m_nWidth / 2) + r * std::sin(a))),
            int(std::lround(float(int(h * 0.829f)) - r * std::cos(a))));
}

TEST(MenuFlow, ANewGameThroughEveryScreenToTheBattleAndOutOfTheProgram) {
    GameHarness game;
    // Filled by the battle step and read again after Resume, which is why those two steps capture
    // by reference and the others capture nothing.
    Battle* battle = nullptr;
    // Each step first tests whether its screen or state has come and returns false before sending
    // any input, so asking it again does no harm. The order is the player's path, and later steps
    // rely on what earlier ones entered.
    std::vector<GameHarness::Step> steps = {
        {"main menu, New game", [](GameHarness& g) {
             if (!Open(g, DLG_MAINMENU)) return false;
             ClickWheel(g, 0, 0.41f);
             return true;
         }},
        {"a name", [](GameHarness& g) {
             if (!Open(g, DLG_NEWGAME)) return false;
             // The carriage return submits the name, so this step needs no click on Next.
             g.Type("Mia\r");
             return true;
         }},
        {"Holland", [](GameHarness& g) {
             LUContainer* flags = Open(g, DLG_SELECTFLAG);
             if (!flags) return false;
             // A nation's row holds four children with the box first, so child 8 is the box of row
             // 2. The next step checks that this row gave NATION_HOLLAND.
             ClickChild(g, flags, 2 * 4);  // Holland's row box
             ClickId(g, flags, 1);        // Next
             return true;
         }},
        {"a fleet laid at random", [](GameHarness& g) {
             LUContainer* fleet = Open(g, DLG_SELECTSHIPS);
             if (!fleet) return false;
             // The name and the nation come from the two screens before, so they are checked here,
             // once both have been left.
             EXPECT_EQ(g.GetPlayerName(), "Mia");
             EXPECT_EQ(g.m_nPlayerNation, NATION_HOLLAND);
             EXPECT_EQ(g.m_nGameMode, GAMEMODE_COMPUTER);
             ClickId(g, fleet, LUDialogSelectShips::ID_AUTOSET);
             ClickId(g, fleet, LUDialogSelectShips::ID_NEXT);
             return true;
         }},
        {"the wait box", [](GameHarness& g) { return IsCurrent(g, DLG_MESSAGE); }},
        {"the battle, then Escape", [&](GameHarness& g) {
             if (g.m_nAppState != APPSTATE_BATTLE) return false;
             EXPECT_TRUE(g.m_bGameLoaded);
             EXPECT_EQ(g.GetOpponentName(), "Computer");
             // Open also demands that the menu has finished its slide, so it stands ready when
             // Escape uncovers it.
             EXPECT_NE(Open(g, DLG_MAINMENU), nullptr) << "the main menu waits behind the battle";
             battle = g_pBattle;
             g.Key(VK_ESCAPE);
             return true;
         }},
        {"Resume", [](GameHarness& g) {
             auto* menu = dynamic_cast<LUDialogMainMenu*>(Open(g, DLG_MAINMENU));
             // A menu that is not current or still slides makes Open return null, and the cast
             // passes that on, so one test of the pointer covers both cases.
             if (g.m_nAppState != APPSTATE_MENU || !menu) return false;
             EXPECT_TRUE(menu->GetResumeButton()->IsEnabled());
             ClickWheel(g, 100, 0.43f);
             return true;
         }},
        {"the same battle", [&](GameHarness& g) {
             if (g.m_nAppState != APPSTATE_BATTLE) return false;
             // The same address shows that Resume went back to the battle Escape had left and did
             // not build a second one.
             EXPECT_EQ(g_pBattle, battle);
             g.Key(VK_ESCAPE);
             return true;
         }},
        {"Exit", [](GameHarness& g) {
             if (g.m_nAppState != APPSTATE_MENU || !Open(g, DLG_MAINMENU)) return false;
             ClickWheel(g, -100, 0.43f);
             return true;
         }},
        {"Yes", [](GameHarness& g) {
             LUContainer* question = Open(g, DLG_EXIT);
             if (!question) return false;
             ClickId(g, question, 1);
             return true;
         }},
        {"the program ends", [](GameHarness& g) { return g.m_bQuit != 0; }},
    };
    // The second check prints the name of a failed step beside the result of the whole run.
    EXPECT_EQ(game.Play(steps), 0);
    EXPECT_EQ(game.FailedStep(), "");
}

}  // namespace
