// The name screen and the nation screen: when Next may be used, what Enter and Esc do, and the
// nation index handed to the game.
#include "Lum/controls/lubutton.h"
#include "Lum/controls/luedit.h"
#include "Lum/controls/luradiobutton.h"
#include "Lum/dialogs/dialognewgame.h"
#include "Lum/dialogs/dialogselectflag.h"
#include "ScreenRig.h"

namespace {

// Each test starts on the name screen, fully slid in, with a GUI system of its own. Names typed in
// one test therefore never reach the next.
class NewGame : public ScreenRig {
protected:
    void SetUp() override {
        ScreenRig::SetUp();
        screen = Dialog<LUDialogNewGame>(DLG_NEWGAME);
        ASSERT_NE(screen, nullptr);
        Open(DLG_NEWGAME);
    }
    // Back is found by its position among the children. The cast is unchecked, so a change in the
    // dialog's child order must be followed here.
    LUButton* Back() const { return static_cast<LUButton*>(screen->GetChildren()[2]); }

    LUDialogNewGame* screen = nullptr;
};

TEST_F(NewGame, NextIsEnabledExactlyWhileANameIsTyped) {
    struct Case {
        const char* what;
        std::string keys;
        std::string name;
    };
    const Case cases[] = {
        {"fresh", "", ""},
        {"one character", "a", "a"},
        {"Backspace back to empty", "ab\b\b", ""},
        {"Backspace on empty", "\b", ""},
        {"space refused", " ", ""},
        {"controls refused", std::string("\x01\x1f", 2), ""},
        {"the first printable", "!", "!"},
        {"no blank inside", "Jo hn", "John"},
    };
    for (const Case& c : cases) {
        // The dialog keeps its name and its button state between visits. Each case therefore
        // leaves the screen, empties both by hand and comes back, or the text of the case before
        // would still stand in the edit.
        Open(DLG_MAINMENU);
        screen->GetNameEdit()->SetText("");
        screen->GetNextButton()->SetEnabled(false);
        Open(DLG_NEWGAME);
        Type(c.keys);
        EXPECT_EQ(screen->GetNameEdit()->GetText(), c.name) << c.what;
        EXPECT_EQ(screen->GetNextButton()->IsEnabled(), !c.name.empty()) << c.what;
        // Typing alone must never leave the screen, not even the refused control characters.
        EXPECT_EQ(CurrentId(), DLG_NEWGAME) << c.what;
    }
}

TEST_F(NewGame, TheFirstShowingHasAnEmptyNameADisabledNextAndTheCaretInTheEdit) {
    EXPECT_EQ(screen->GetNameEdit()->GetText(), "");
    EXPECT_FALSE(screen->GetNextButton()->IsEnabled());
    EXPECT_EQ(screen->GetFocus(), screen->GetNameEdit());
}

TEST_F(NewGame, EnterWithoutANameStaysAndEscGoesBack) {
    system->OnChar('\r');
    EXPECT_EQ(screen->GetShown(), 1);
    EXPECT_EQ(CurrentId(), DLG_NEWGAME);
    // 27 is the character code of Esc. Settle then carries the closing slide through to the main
    // menu.
    system->OnChar(27);
    Settle();
    EXPECT_EQ(CurrentId(), DLG_MAINMENU);
}

TEST_F(NewGame, EnterOnAFocusedBackGoesForward) {
    // The rig starts in GAMEMODE_COMPUTER, so without this other value the last check would pass
    // even if going forward set no mode.
    game.m_nGameMode = GAMEMODE_NETWORK;
    Type("Ann");
    // Enter belongs to the screen, not to the focused button: with the focus on Back it still
    // submits the name and leads to the nation screen.
    screen->SetFocus(Back());
    ASSERT_EQ(screen->GetFocus(), Back());
    system->OnChar('\r');
    Settle();
    EXPECT_EQ(CurrentId(), DLG_SELECTFLAG);
    EXPECT_EQ(game.GetPlayerName(), "Ann");
    EXPECT_EQ(game.m_nGameMode, GAMEMODE_COMPUTER);
}

TEST_F(NewGame, BackClickedLeadsToTheMainMenuAndTheNameStaysForTheNextVisit) {
    Type("Bo");
    const RECT r = Back()->GetRect();
    Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    Settle();
    EXPECT_EQ(CurrentId(), DLG_MAINMENU);
    EXPECT_EQ(game.GetPlayerName(), "") << "only Next hands the name over";
    // This is the same dialog object shown a second time, so it tests what survives a visit: the
    // text, the enabled Next and the focus in the edit.
    Open(DLG_NEWGAME);
    EXPECT_EQ(screen->GetNameEdit()->GetText(), "Bo");
    EXPECT_TRUE(screen->GetNextButton()->IsEnabled());
    EXPECT_EQ(screen->GetFocus(), screen->GetNameEdit());
}

// The character does two things at once: it lands in the name and also works as a key that moves
// the focus, here from the edit to Back.
TEST_F(NewGame, ABracketIsTypedAndMovesTheFocusOn) {
    Type("x(");
    EXPECT_EQ(screen->GetNameEdit()->GetText(), "x(");
    EXPECT_EQ(screen->GetFocus(), Back());
}

class SelectFlag : public ScreenRig {
protected:
    void SetUp() override {
        ScreenRig::SetUp();
        screen = Dialog<LUDialogSelectFlag>(DLG_SELECTFLAG);
        ASSERT_NE(screen, nullptr);
        Open(DLG_SELECTFLAG);
    }
    // Row i's children: box, flag, label, radio.
    LUObject* RowChild(int nation, int which) const { return screen->GetChildren()[size_t(nation * 4 + which)]; }
    // Clicks through the mouse path of the rig, so whatever child lies under the centre gets the
    // click, which need not be the object passed in.
    void ClickCentre(const LUObject* o) {
        const RECT r = o->GetRect();
        Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // Taken by position like the rows, so adding a row or a child before it moves the index.
    LUButton* Next() const { return static_cast<LUButton*>(screen->GetChildren()[26]); }

    LUDialogSelectFlag* screen = nullptr;
};

TEST_F(SelectFlag, TheChosenRowsIndexGoesToTheGame) {
    struct Case {
        const char* what;
        int nation;
        int which;  // the row child clicked; -1 for none
    };
    const Case cases[] = {
        {"None at first", NATION_NEUTRAL, -1},
        {"Holland's box", NATION_HOLLAND, 0},
        {"England's flag", NATION_ENGLAND, 1},
        {"Spain's radio", NATION_SPAIN, 3},
        {"France's box", NATION_FRANCE, 0},
        {"None's radio", NATION_NEUTRAL, 3},
    };
    for (const Case& c : cases) {
        // Clicking Next leaves the screen, so every case has to open it again. The choice made in
        // the case before is still set, and the last case shows that None can replace it.
        Open(DLG_SELECTFLAG);
        if (c.which >= 0) ClickCentre(RowChild(c.nation, c.which));
        // No row has the index -1. Without it the first case would pass on the NATION_NEUTRAL that
        // the rig's set-up left behind.
        game.m_nPlayerNation = -1;
        ClickCentre(Next());
        EXPECT_EQ(game.m_nPlayerNation, c.nation) << c.what;
    }
}

TEST_F(SelectFlag, EnterOnAFocusedRadioSubmitsTheNationChosenBefore) {
    ClickCentre(RowChild(NATION_HOLLAND, 0));
    // Focus alone does not select a radio. Enter submits the row chosen by the click, Holland, and
    // leaves Spain unselected.
    screen->SetFocus(RowChild(NATION_SPAIN, 3));
    ASSERT_EQ(screen->GetFocus(), RowChild(NATION_SPAIN, 3));
    system->OnChar('\r');
    EXPECT_EQ(game.m_nPlayerNation, NATION_HOLLAND);
    EXPECT_FALSE(static_cast<LURadioButton*>(RowChild(NATION_SPAIN, 3))->IsSelected());
}

TEST_F(SelectFlag, TheChoiceOutlivesGoingBackAndForth) {
    ClickCentre(RowChild(NATION_ENGLAND, 2));  // the label has no width: nothing but the box under it
    system->OnChar(27);
    Settle();
    EXPECT_EQ(CurrentId(), DLG_NEWGAME);
    // Esc led back to the name screen, whose edit is still empty in this test, so a name is needed
    // before Enter can go forward again.
    Type("Cy\r");
    Settle();
    ASSERT_EQ(CurrentId(), DLG_SELECTFLAG);
    // Walks through all the rows, so it also proves that no second radio is selected beside
    // England's.
    for (int nation = 0; nation < NATION_COUNT; ++nation)
        EXPECT_EQ(static_cast<LURadioButton*>(RowChild(nation, 3))->IsSelected(), nation == NATION_ENGLAND) << nation;
}

}  // namespace
