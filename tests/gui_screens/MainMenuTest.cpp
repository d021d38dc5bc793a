// The main menu: which wheel sector a point hits, where each button leads, the pointer that
// follows the mouse, and Resume, which exists only while a battle does.
#include <algorithm>
#include <cmath>
#include <iterator>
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

// Each button's hit sector as laid out for the wheel: radii as fractions of the screen height,
// angles in radians clockwise from straight up, and what a click in it leads to.
struct Sector {
    int id;
    double inner, outer, minAngle, maxAngle;
    int opens;  // the dialog shown, or kBattle for Resume
};
constexpr int kBattle = -2;
const Sector kSectors[] = {
    {LUDialogMainMenu::ID_EXIT, 0.41, 0.455, -1.9198622, -1.5707964, DLG_EXIT},
    {LUDialogMainMenu::ID_NEWGAME, 0.39, 0.435, -0.3490659, 0.3490659, DLG_NEWGAME},
    {LUDialogMainMenu::ID_RESUME, 0.41, 0.455, 1.5707964, 1.9198622, kBattle},
    {LUDialogMainMenu::ID_ABOUT, 0.355, 0.4, -1.5707964, -1.0471976, DLG_ABOUT},
    {LUDialogMainMenu::ID_OPTIONS, 0.34, 0.385, -0.8726646, -0.1745329, DLG_OPTIONS},
    {LUDialogMainMenu::ID_RULES, 0.34, 0.385, 0.1745329, 0.6981317, DLG_RULES1},
    {LUDialogMainMenu::ID_HIGHSCORES, 0.35, 0.395, 0.8726646, 1.5707964, DLG_HIGHSCORES},
};

// How far a pixel lies inside the sector, in pixels to its nearest bound (negative outside).
double Depth(const Sector& s, POINT p) {
    const double dx = p.x - 400, dy = p.y - 497;
    const double r = std::hypot(dx, dy), angle = std::atan2(dx, -dy);
    const double h = double(ScreenRig::kHeight);
    return std::min({r - s.inner * h, s.outer * h - r, (angle - s.minAngle) * r, (s.maxAngle - angle) * r});
}

// The pixel nearest to the point (r, angle) of a bound, moved along (dr, darc) a twentieth of a
// pixel at a time, that lies clearly inside the sector or clearly outside it.
POINT NearBound(const Sector& s, double r, double angle, double dr, double darc, bool inside) {
    for (double t = 0.05; t < 3.0; t += 0.05) {
        const double rr = r + dr * t, aa = angle + darc * t / rr;
        const POINT p{LONG(std::lround(400.0 + rr * std::sin(aa))), LONG(std::lround(497.0 - rr * std::cos(aa)))};
        const double depth = Depth(s, p);
        if (inside ? depth >= 0.05 : depth <= -0.05) return p;
    }
    ADD_FAILURE() << "no pixel beside the bound of sector " << s.id;
    return POINT{0, 0};
}

TEST_F(MainMenu, EachButtonTakesAClickUpToEachBoundOfItsSectorAndNoneBeyond) {
    struct Probe {
        POINT p;
        const char* where;
        int beside;  // the button whose bound it was made at
    };
    std::vector<std::pair<Probe, int>> cases;  // the point and the sector index it lies in, or -1
    const double h = double(kHeight);
    for (const Sector& s : kSectors) {
        const double inner = s.inner * h, outer = s.outer * h, midR = (inner + outer) / 2;
        const double midAngle = (s.minAngle + s.maxAngle) / 2;
        const struct {
            double r, angle, dr, darc;  // the bound's point and the way into the sector
            const char* where;
        } bounds[] = {
            {inner, midAngle, 1, 0, "inner radius"},     {outer, midAngle, -1, 0, "outer radius"},
            {midR, s.minAngle, 0, 1, "least angle"},     {midR, s.maxAngle, 0, -1, "greatest angle"},
            {inner, s.minAngle, 1, 1, "inner, least"},   {inner, s.maxAngle, 1, -1, "inner, greatest"},
            {outer, s.minAngle, -1, 1, "outer, least"},  {outer, s.maxAngle, -1, -1, "outer, greatest"},
        };
        for (const auto& b : bounds) {
            cases.push_back({{NearBound(s, b.r, b.angle, b.dr, b.darc, true), b.where, s.id}, -1});
            cases.push_back({{NearBound(s, b.r, b.angle, -b.dr, -b.darc, false), b.where, s.id}, -1});
        }
        cases.push_back({{NearBound(s, midR, midAngle, 0, 0, true), "middle", s.id}, -1});
    }
    for (auto& c : cases) {
        for (int i = 0; i < int(std::size(kSectors)); ++i)
            if (Depth(kSectors[i], c.first.p) >= 0) {
                ASSERT_EQ(c.second, -1) << "the sectors overlap at " << c.first.p.x << ", " << c.first.p.y;
                c.second = i;
            }
    }
    // On a bound itself, where the sectors beside the pivot's height end or start (index in kSectors).
    cases.push_back({{{400 - 260, 497}, "greatest angle", LUDialogMainMenu::ID_EXIT}, 0});
    cases.push_back({{{400 + 260, 497}, "least angle", LUDialogMainMenu::ID_RESUME}, 2});
    cases.push_back({{{400 - 220, 497}, "least angle", LUDialogMainMenu::ID_ABOUT}, 3});
    cases.push_back({{{400 + 220, 497}, "greatest angle", LUDialogMainMenu::ID_HIGHSCORES}, 6});

    for (const auto& [probe, in] : cases) {
        SCOPED_TRACE(testing::Message() << (in >= 0 ? "inside " : "outside ") << probe.where << " of button "
                                        << probe.beside << " at (" << probe.p.x << ", " << probe.p.y << ")");
        game.m_bGameLoaded = 1;  // Resume takes clicks only beside a battle
        game.m_nAppState = APPSTATE_MENU;
        Open(DLG_MAINMENU);
        tap->cues.clear();
        Click(probe.p.x, probe.p.y);
        const int outcome = game.m_nAppState == APPSTATE_BATTLE ? kBattle : CurrentId();
        EXPECT_EQ(outcome, in >= 0 ? kSectors[in].opens : DLG_MAINMENU);
        EXPECT_EQ(tap->cues.size(), in >= 0 ? 1u : 0u);
    }
    game.m_nAppState = APPSTATE_MENU;
    game.m_bGameLoaded = 0;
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
