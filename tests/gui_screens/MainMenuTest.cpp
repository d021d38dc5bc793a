// The main menu: which wheel sector a point hits, where each button leads, the pointer that
// follows the mouse, and Resume, which exists only while a battle does.
#include <cmath>
#include <vector>

#include "Lum/controls/luradialbutton.h"
#include "Lum/controls/luradialstatic.h"
#include "Lum/dialogs/dialogmainmenu.h"
#include "ScreenRig.h"

namespace {

constexpr float kDegree = 3.14159265f / 180.0f;

class MainMenu : public ScreenRig {
protected:
    void SetUp() override {
        ScreenRig::SetUp();
        menu = Dialog<LUDialogMainMenu>(DLG_MAINMENU);
        ASSERT_NE(menu, nullptr);
    }
    // A point at the angle (degrees, clockwise from straight up) and the distance (a fraction of
    // the screen height) from the wheel's centre.
    static POINT OnWheel(float degrees, float heightFraction) {
        const float r = heightFraction * float(kHeight);
        return POINT{LONG(std::lround(400.0f + r * std::sin(degrees * kDegree))),
                     LONG(std::lround(497.0f - r * std::cos(degrees * kDegree)))};
    }
    std::vector<int> ButtonsHit(const POINT& p) const {
        std::vector<int> hit;
        for (LUObject* child : menu->GetChildren())
            if (dynamic_cast<LURadialButton*>(child) && child->HitTest(&p)) hit.push_back(child->GetId());
        return hit;
    }
    // Lets the pointer turn for a few seconds.
    void Turn() {
        for (int i = 0; i < 400; ++i) system->Update(float(i) * 0.016f, 0.016f);
    }

    LUDialogMainMenu* menu = nullptr;
};

TEST_F(MainMenu, APointHitsOneSectorOrNone) {
    struct Case {
        float degrees, radius;
        std::vector<int> hit;
    };
    using M = LUDialogMainMenu;
    const Case cases[] = {
        {0, 0.41f, {M::ID_NEWGAME}},
        {19, 0.392f, {M::ID_NEWGAME}},        // inside both bounds of the sector
        {0, 0.385f, {}},                      // short of its inner radius
        {0, 0.44f, {}},                       // beyond its outer radius
        {-55, 0.37f, {}},                     // the gap between About and Options
        {-55, 0.39f, {}},
        {-100, 0.43f, {M::ID_EXIT}},
        {-75, 0.38f, {M::ID_ABOUT}},
        {-30, 0.36f, {M::ID_OPTIONS}},
        {25, 0.36f, {M::ID_RULES}},
        {70, 0.37f, {M::ID_HIGHSCORES}},
        {100, 0.43f, {M::ID_RESUME}},
        {45, 0.37f, {}},                      // between Rules and High scores
        {5, 0.36f, {}},                       // below New game, between Options and Rules
        {180, 0.41f, {}},                     // under the pivot
    };
    for (const Case& c : cases) {
        const POINT p = OnWheel(c.degrees, c.radius);
        EXPECT_EQ(ButtonsHit(p), c.hit) << c.degrees << " degrees at " << c.radius << " H: (" << p.x << ", " << p.y
                                        << ")";
    }
}

TEST_F(MainMenu, TheSectorBoundsAreInclusive) {
    // New game spans -20 to 20 degrees between 0.39 H and 0.435 H: 234 to 261 pixels.
    auto* newGame = static_cast<LURadialButton*>(menu->GetChildren()[1]);
    ASSERT_EQ(newGame->GetId(), LUDialogMainMenu::ID_NEWGAME);
    const struct {
        POINT p;
        bool hit;
    } cases[] = {
        {{400, 497 - 234}, true}, {{400, 497 - 233}, false}, {{400, 497 - 261}, true}, {{400, 497 - 262}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(newGame->HitTest(&c.p), c.hit) << c.p.y;
}

TEST_F(MainMenu, AClickOpensTheButtonsScreenWithItsCue) {
    struct Case {
        float degrees, radius;
        int dialogId;
        const char* cue;
    };
    const Case cases[] = {
        {0, 0.41f, DLG_NEWGAME, "Button2"},     {-100, 0.43f, DLG_EXIT, "Button2"},
        {-30, 0.36f, DLG_OPTIONS, "Button1"},   {70, 0.37f, DLG_HIGHSCORES, "Button1"},
        {-75, 0.38f, DLG_ABOUT, "Button1"},     {25, 0.36f, DLG_RULES1, "Button1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialogId);
        ASSERT_NE(Dialog<LUContainer>(c.dialogId), nullptr);
        Open(DLG_MAINMENU);
        tap->cues.clear();
        const POINT p = OnWheel(c.degrees, c.radius);
        Click(p.x, p.y);
        EXPECT_EQ(CurrentId(), c.dialogId) << "the main menu hands over at once";
        EXPECT_EQ(tap->cues, std::vector<std::string>{c.cue});
    }
}

TEST_F(MainMenu, ANewGameEndsTheBattleInProgress) {
    // A battle that was never built still counts as loaded: EndGame finds nothing to delete.
    game.m_bGameLoaded = 1;
    const POINT p = OnWheel(0, 0.41f);
    Click(p.x, p.y);
    EXPECT_EQ(game.m_bGameLoaded, 0);
    EXPECT_EQ(CurrentId(), DLG_NEWGAME);
    Settle();
    system->ShowDialog(DLG_MAINMENU);
    Settle();
    ASSERT_EQ(CurrentId(), DLG_MAINMENU);
    EXPECT_FALSE(menu->GetResumeButton()->IsEnabled());
}

TEST_F(MainMenu, ResumeIsOutOfReachWithoutABattle) {
    LURadialButton* resume = menu->GetResumeButton();
    ASSERT_NE(resume, nullptr);
    EXPECT_FALSE(resume->IsEnabled());
    for (char key : {'\t', '(', '&'}) {
        for (int i = 0; i < 10; ++i) {
            system->OnChar(key);
            EXPECT_NE(menu->GetFocus(), resume) << key;
            EXPECT_NE(menu->GetFocus(), nullptr) << key;
        }
    }
    menu->ClearFocus();
    const POINT p = OnWheel(100, 0.43f);
    Click(p.x, p.y);
    EXPECT_EQ(game.m_nAppState, APPSTATE_MENU);
    system->OnMouseMove(OnWheel(0, 0.41f).x, OnWheel(0, 0.41f).y, 0);
    Turn();
    system->OnMouseMove(p.x, p.y, 0);
    Turn();
    EXPECT_NEAR(menu->GetPointer()->GetAngle(), 0.0f, 0.02f) << "a disabled Resume does not turn the pointer";
}

TEST_F(MainMenu, ResumeReturnsToTheBattleWithoutLeavingTheMenu) {
    game.m_bGameLoaded = 1;
    Open(DLG_MAINMENU);
    ASSERT_TRUE(menu->GetResumeButton()->IsEnabled());
    game.m_nAppState = APPSTATE_MENU;
    const POINT p = OnWheel(100, 0.43f);
    Click(p.x, p.y);
    EXPECT_EQ(game.m_nAppState, APPSTATE_BATTLE);
    EXPECT_EQ(CurrentId(), DLG_MAINMENU);
    EXPECT_EQ(menu->GetFocus(), nullptr);
    game.m_nAppState = APPSTATE_MENU;
    game.m_bGameLoaded = 0;
}

TEST_F(MainMenu, ThePointerFollowsTheLastButtonEnteredAndStopsOnReturn) {
    const POINT newGame = OnWheel(0, 0.41f), exitButton = OnWheel(-100, 0.43f);
    system->OnMouseMove(exitButton.x, exitButton.y, 0);
    Turn();
    EXPECT_NEAR(menu->GetPointer()->GetAngle(), -100.0f * kDegree, 0.02f);
    EXPECT_NEAR(menu->GetPointerShadow()->GetAngle(), -100.0f * kDegree, 0.02f);
    system->OnMouseMove(newGame.x, newGame.y, 0);
    Turn();
    EXPECT_NEAR(menu->GetPointer()->GetAngle(), 0.0f, 0.02f);
    system->OnMouseMove(400, 100, 0);  // off every button
    Turn();
    EXPECT_NEAR(menu->GetPointer()->GetAngle(), 0.0f, 0.02f);

    // Leaving while the pointer turns and coming back stops it where it stood.
    system->OnMouseMove(exitButton.x, exitButton.y, 0);
    for (int i = 0; i < 20; ++i) system->Update(0, 0.016f);
    const float halfway = menu->GetPointer()->GetAngle();
    ASSERT_LT(halfway, -0.05f);
    ASSERT_GT(halfway, -100.0f * kDegree + 0.05f);
    menu->OnActivate();
    Turn();
    EXPECT_NEAR(menu->GetPointer()->GetAngle(), halfway, 0.02f);
}

}  // namespace
