// The end-of-game screens, the exit question and the wait box before a battle: their texts, their
// buttons and keys, and the wait box's slide.
#include "Lum/controls/lubutton.h"
#include "Lum/controls/luradiobutton.h"
#include "Lum/dialogs/dialogendgame.h"
#include "Lum/dialogs/dialogexit.h"
#include "Lum/dialogs/dialogmessage.h"
#include "Lum/dialogs/dialogselectflag.h"
#include "ScreenRig.h"

namespace {

class EndScreens : public ScreenRig {
protected:
    // The cast is not checked, so the id has to belong to a button. An unknown id gives null,
    // which ClickButton can't take.
    LUButton* ButtonOf(int dialogId, int buttonId) const {
        for (LUObject* child : Dialog<LUContainer>(dialogId)->GetChildren())
            if (child->GetId() == buttonId) return static_cast<LUButton*>(child);
        return nullptr;
    }
    void ClickButton(int dialogId, int buttonId) {
        const RECT r = ButtonOf(dialogId, buttonId)->GetRect();
        Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // Opens an end screen as the game does after a battle.
    void EndBattle(int dialogId) {
        // Set before the screen opens, so a test can tell that leaving it puts the state back to
        // the menu.
        game.m_nAppState = APPSTATE_GAMEOVER;
        Open(dialogId);
    }
};

TEST_F(EndScreens, EachScreenSaysItsLinesInItsColours) {
    // A designY below zero marks a line centred in its box instead of one placed from the top.
    struct Line {
        std::string text;
        float scale;
        D3DCOLOR colour;
        int designY;
    };
    struct Case {
        int dialogId;
        std::vector<Line> lines;
    };
    const Case cases[] = {
        {DLG_ENDGAME_WON,
         {{"Game over", 0.6f, 0xFF206E01u, 48},
          {"Congratulations", 0.8f, 0xFFF92D00u, 108},
          {"You have won", 0.8f, 0xFFF92D00u, 160}}},
        {DLG_ENDGAME_LOST, {{"Game over", 0.6f, 0xFF206E01u, 48}, {"You have lost", 0.8f, 0xFF000000u, 120}}},
        {DLG_EXIT,
         {{"Exit", 0.6f, 0xFF206E01u, 48},
          {"Are you sure?", 0.8f, 0xFFFF0000u, 90},
          {"If you quit now,", 0.8f, 0xFFFF0000u, 125},
          {"your progress will be lost!", 0.8f, 0xFFFF0000u, 160}}},
        {DLG_MESSAGE,
         {{"Waiting to complete operation", 0.7f, 0xFF206E01u, 48}, {"Loading ...", 0.7f, 0xFF885600u, -1}}},
    };
    // The three questions lie at 240 to 450 and are centred on x = 400; the wait box lies at 229
    // to 390 and is centred on x = 399.
    game.m_nGameMode = GAMEMODE_NETWORK;  // the wait box then never starts a battle
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialogId);
        Open(c.dialogId);
        RenderFrame();
        std::vector<TextTap::Text> lines;
        // Drops the button captions and keeps the drawing order, so the rest can be matched with
        // the table by index.
        for (const TextTap::Text& t : tap->texts)
            if (t.text != "Main menu" && t.text != "Play again" && t.text != "No" && t.text != "Yes") lines.push_back(t);
        ASSERT_EQ(lines.size(), c.lines.size());
        const int top = c.dialogId == DLG_MESSAGE ? 229 : 240;
        for (size_t i = 0; i < lines.size(); ++i) {
            const Line& want = c.lines[i];
            EXPECT_EQ(lines[i].text, want.text);
            EXPECT_FLOAT_EQ(lines[i].scale, want.scale) << want.text;
            EXPECT_EQ(lines[i].colour, want.colour) << want.text;
            EXPECT_EQ(lines[i].flags, 0x11u) << want.text;
            EXPECT_EQ(lines[i].fontId, 0) << want.text;
            EXPECT_FLOAT_EQ(lines[i].x, c.dialogId == DLG_MESSAGE ? 399.0f : 400.0f) << want.text;
            // Design heights are scaled from 768 to 600. For 48 that is 37.5, so a line in a box
            // at 240 is expected at 277; the centred line of the wait box is expected at 619 / 2 =
            // 309. The tolerance of one pixel covers the rounding.
            const int y = want.designY < 0 ? (229 + 390) / 2 : int(float(top) + float(want.designY) * 600.0f / 768.0f);
            EXPECT_NEAR(lines[i].y, float(y), 1.0f) << want.text;
        }
    }
}

TEST_F(EndScreens, MainMenuAndEscLeaveTheEndScreenForTheMenus) {
    for (int dialogId : {DLG_ENDGAME_WON, DLG_ENDGAME_LOST}) {
        for (bool escape : {false, true}) {
            // Packs both loop variables into one number: the last digit is 1 for Esc and 0 for the
            // button.
            SCOPED_TRACE(dialogId * 10 + escape);
            EndBattle(dialogId);
            if (escape)
                system->OnChar(27);
            else
                ClickButton(dialogId, LUDialogEndGame::ID_MAINMENU);
            // The state and the next screen change on the input itself; the current screen changes
            // only once the slides have settled.
            EXPECT_EQ(game.m_nAppState, APPSTATE_MENU);
            EXPECT_EQ(NextId(), DLG_MAINMENU);
            Settle();
            EXPECT_EQ(CurrentId(), DLG_MAINMENU);
        }
    }
}

TEST_F(EndScreens, PlayAgainGoesToTheNationScreenWithTheChoiceKept) {
    auto* flags = Dialog<LUDialogSelectFlag>(DLG_SELECTFLAG);
    // The second radio button, so that a return to the first one would be noticed.
    LURadioButton* portugal = flags->GetFirstRadio()->m_pNext;
    portugal->SetChecked(true, true);
    game.SetPlayerName("Dee");
    EndBattle(DLG_ENDGAME_LOST);
    ClickButton(DLG_ENDGAME_LOST, LUDialogEndGame::ID_PLAYAGAIN);
    EXPECT_EQ(game.m_nAppState, APPSTATE_MENU);
    Settle();
    EXPECT_EQ(CurrentId(), DLG_SELECTFLAG);
    EXPECT_TRUE(portugal->IsSelected());
    // Enter accepts the nation screen as it stands, so the nation and the name checked below come
    // from what it kept through the battle.
    system->OnChar('\r');
    EXPECT_EQ(game.m_nPlayerNation, NATION_PORTUGAL);
    EXPECT_EQ(game.GetPlayerName(), "Dee");
}

TEST_F(EndScreens, TheBracketKeysMoveBetweenTheTwoButtonsAndEnterClicksTheFocusedOne) {
    EndBattle(DLG_ENDGAME_WON);
    LUContainer* screen = system->GetCurrent();
    // '(' and '&' have the character codes 40 and 38, which are also the Win32 virtual key values
    // of the down and up arrows. The first moves the focus forward, the second back.
    system->OnChar('(');
    EXPECT_EQ(screen->GetFocus(), ButtonOf(DLG_ENDGAME_WON, 0));
    system->OnChar('(');
    EXPECT_EQ(screen->GetFocus(), ButtonOf(DLG_ENDGAME_WON, 1));
    system->OnChar('&');
    EXPECT_EQ(screen->GetFocus(), ButtonOf(DLG_ENDGAME_WON, 0));
    // Moves back once more from button 0. Where the focus lands shows only through Enter, which
    // must open the nation screen.
    system->OnChar('&');
    system->OnChar('\r');
    EXPECT_EQ(NextId(), DLG_SELECTFLAG) << "Enter clicked Play again";
}

// Both ways of saying no lead to the main menu with the quit flag still clear. Yes raises the flag
// and leaves the screen where it is.
TEST_F(EndScreens, NoAndEscAnswerTheExitQuestionAndYesOnlyQuits) {
    for (bool escape : {false, true}) {
        Open(DLG_EXIT);
        if (escape)
            system->OnChar(27);
        else
            ClickButton(DLG_EXIT, LUDialogExit::ID_NO);
        EXPECT_EQ(NextId(), DLG_MAINMENU) << escape;
        Settle();
        EXPECT_EQ(CurrentId(), DLG_MAINMENU) << escape;
        EXPECT_EQ(game.m_bQuit, 0) << escape;
    }
    Open(DLG_EXIT);
    ClickButton(DLG_EXIT, LUDialogExit::ID_YES);
    EXPECT_EQ(game.m_bQuit, 1);
    EXPECT_EQ(CurrentId(), DLG_EXIT);
    EXPECT_EQ(NextId(), DLG_EXIT) << "nothing is shown next";
    EXPECT_EQ(system->GetCurrent()->GetShown(), 1);
    EXPECT_EQ(game.m_nAppState, APPSTATE_MENU);
}

class WaitBox : public ScreenRig {
protected:
    void SetUp() override {
        ScreenRig::SetUp();
        // Fetched once for all tests of the class; the system owns the box, and opening it again
        // uses the same object.
        box = Dialog<LUDialogMessage>(DLG_MESSAGE);
        ASSERT_NE(box, nullptr);
    }
    // As fleet placement hands over.
    void Start() {
        // Does not settle the slide, so each test begins with the box at its starting height and
        // can follow it down.
        system->ShowDialog(DLG_MESSAGE);
        system->SwitchToNext();
    }
    LUDialogMessage* box = nullptr;
};

TEST_F(WaitBox, ComesInFromOneHeightAboveEveryTime) {
    EXPECT_EQ(box->GetRect().top, 229);
    EXPECT_EQ(box->GetRect().bottom, 390);
    EXPECT_EQ(box->GetText(), "Loading ...");
    // The second visit begins after a slide that was broken off, which shows that the start does
    // not depend on where the box was left.
    for (int visit = 0; visit < 2; ++visit) {
        Start();
        EXPECT_EQ(box->GetShown(), 1);
        EXPECT_FLOAT_EQ(box->GetSlideX(), 0.0f);
        // The box starts one full height up: 390 - 229 = 161.
        EXPECT_FLOAT_EQ(box->GetSlideY(), -161.0f) << visit;
        // Leave it half way in, as Esc does.
        for (int i = 0; i < 4; ++i) box->UpdateAnimation();
        ASSERT_GT(box->GetSlideY(), -161.0f);
        ASSERT_LT(box->GetSlideY(), 0.0f);
        const float before = box->GetSlideY();
        // Close takes the first step up itself, without waiting for a frame, so the height is
        // compared with the one read just before.
        box->Close();
        EXPECT_EQ(box->GetShown(), 0);
        EXPECT_FLOAT_EQ(box->GetSlideY(), before - 16.67f) << "the slide out starts at once";
    }
}

TEST_F(WaitBox, TravelsTwiceAsFastAsADialogOfItsHeight) {
    game.m_nGameMode = GAMEMODE_NETWORK;  // no battle can start while it is watched
    Start();
    RenderFrame();
    EXPECT_NEAR(box->GetSlideY(), -161.0f + 2 * 16.67f, 0.01f);
    int frames = 1;
    // The exact comparison with zero works because the last step stops at zero instead of passing
    // it. The limit of 100 ends the loop if the box never arrives.
    while (box->GetSlideY() != 0.0f && frames < 100) {
        RenderFrame();
        ++frames;
    }
    // Each frame covers 33.34 pixels. Four make 133.36 and leave 27.64, which the fifth finishes;
    // the frame before the loop is counted too.
    EXPECT_EQ(frames, 5) << "161 pixels at two steps of 16.67 a frame";
}

TEST_F(WaitBox, EscReturnsToTheFleetAndNoBattleStarts) {
    // Esc needs this screen to go back to, so its absence is reported here and not as a wrong
    // current screen later.
    ASSERT_NE(Dialog<LUContainer>(DLG_SELECTSHIPS), nullptr);
    Start();
    RenderFrame();
    system->OnChar(27);
    EXPECT_EQ(CurrentId(), DLG_SELECTSHIPS);
    // Thirty frames are far more than the five a slide in takes, so a battle that was still
    // pending would have started by then.
    for (int i = 0; i < 30; ++i) RenderFrame();
    EXPECT_EQ(game.m_bGameLoaded, 0);
    EXPECT_EQ(CurrentId(), DLG_SELECTSHIPS);
}

TEST_F(WaitBox, OtherKeysAndOtherBoxesIgnoreEsc) {
    Start();
    for (char key : {'\r', ' ', 'q', '\t'}) system->OnChar(key);
    EXPECT_EQ(CurrentId(), DLG_MESSAGE);
    EXPECT_EQ(box->GetShown(), 1);
    // The same class under another dialog id. It is never shown, only handed the key, and must
    // return false and leave the current screen alone.
    LUDialogMessage other(-1, "menu\\bg.dds", "Wait", RECT{0, 0, 10, 10}, nullptr, DLG_WAITSERVER, 2);
    EXPECT_FALSE(other.OnChar(27));
    EXPECT_EQ(CurrentId(), DLG_MESSAGE);
}

}  // namespace
