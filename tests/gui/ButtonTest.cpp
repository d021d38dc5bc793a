// Buttons: their look per state, their notifications, sounds and hit areas, and a skin drawn
// headless in the state the button chose.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GuiFrame.h"
#include "Recorder.h"
#include "Lum/controls/lubutton.h"
#include "Lum/controls/lucheckbutton.h"
#include "Lum/controls/luradialbutton.h"
#include "Lum/controls/luradiobutton.h"
#include "Lum/controls/luroundbutton.h"
#include "Lum/lucontainer.h"
#include "Lum/lumshapesimple.h"

namespace {

// Builds buttons under a Recorder dialog, drives them directly or through the dialog's mouse and
// key routing, and checks what comes out. Captions and sound cues collect in the FakeHost, and
// notifications collect in the dialog's heard list in order of arrival. The shape tests at the end
// use a GuiFrame instead, which gives them a device, pictures made in code and a way to test
// pixels of the drawn frame.
class Buttons : public testing::Test {
protected:
    void TearDown() override { dialog.Destroy(); }

    // Returns the pointer with its own type, so a test can go on to call the methods of that kind
    // of button. The dialog keeps the child from here on and tests do not delete it.
    template <typename T>
    T* Add(T* child) {
        dialog.AddChild(child);
        return child;
    }
    // Reduces the messages to their event codes, so one comparison checks both their order and
    // their number.
    std::vector<int> Events() const {
        std::vector<int> events;
        for (const LUMessage& m : dialog.heard) events.push_back(m.event);
        return events;
    }

    // Declared before the dialog, so it is there when the dialog is built and is destroyed after
    // it.
    FakeHost host;
    Recorder dialog{50};
};

// The active flag is the one handed to Draw; the other three are set on the button beforehand.
struct LookCase {
    bool enabled, active, focused, hover;
    int state;
    D3DCOLOR colour;
};

class ButtonLook : public Buttons, public testing::WithParamInterface<LookCase> {};

TEST_P(ButtonLook, StateAndCaptionColourFollowTheFlags) {
    const LookCase& c = GetParam();
    auto* button = Add(new LUButton(3, "", "Play", 2, RECT{100, 50, 201, 81}, &dialog, "Button1"));
    dialog.SetFocus(button);
    if (!c.focused) dialog.ClearFocus();
    if (c.hover) button->OnMouseEnter();
    // Set after focus and hover have been given, so the row with every flag but this one shows
    // that being disabled outranks both.
    button->SetEnabled(c.enabled);
    button->Draw(nullptr, 4, -6, c.active);
    EXPECT_EQ(button->GetState(), c.state);
    ASSERT_EQ(host.texts.size(), 1u);
    const FakeHost::Text& t = host.texts[0];
    EXPECT_EQ(t.colour, c.colour);
    EXPECT_EQ(t.text, "Play");
    EXPECT_EQ(t.flags, 0x11u);
    EXPECT_EQ(t.fontId, 2);
    EXPECT_FLOAT_EQ(t.factorX, 0.8f);
    EXPECT_FLOAT_EQ(t.factorY, 0.8f);
    EXPECT_FLOAT_EQ(t.x, 150.0f + 4.0f);  // 100 + 101 / 2, truncated
    // The height is 81 - 50 = 31, whose half truncates to 15, so the middle is 65 and the draw
    // offset of -6 gives 59.
    EXPECT_FLOAT_EQ(t.y, 65.0f - 6.0f);
}

// The rows fix an order of precedence: disabled or inactive gives state 1 whatever else is set,
// then focus gives 3 with or without hover, then hover alone gives 2, and 0 is what remains.
INSTANTIATE_TEST_SUITE_P(Table, ButtonLook,
                         testing::Values(LookCase{true, true, false, false, 0, 0xFF206E01u},
                                         LookCase{true, true, false, true, 2, 0xFFFF0000u},
                                         LookCase{true, true, true, true, 3, 0xFFEF8A18u},
                                         LookCase{true, true, true, false, 3, 0xFFEF8A18u},
                                         LookCase{false, true, true, true, 1, 0xFF8C5D08u},
                                         LookCase{true, false, false, true, 1, 0xFF8C5D08u}));

TEST_F(Buttons, NotifyPressClickMoveEnterAndLeaveWithThePosition) {
    auto* button = Add(new LUButton(3, "", RECT{10, 10, 110, 40}, &dialog, "Button1"));
    // This one move yields both MOUSEENTER and CHANGE, so heard[0] and heard[1] come from here.
    dialog.OnMouseMove(20, 30, 0);
    EXPECT_FALSE(button->OnLButtonDown(20, 30, 0));
    EXPECT_EQ(host.cues, std::vector<std::string>{"Button1"});
    // A release over the button clicks though the press happened elsewhere.
    dialog.OnLButtonUp(60, 20, 0);
    dialog.OnMouseMove(500, 500, 0);
    EXPECT_EQ(Events(), (std::vector<int>{LUEVT_MOUSEENTER, LUEVT_CHANGE, LUEVT_PRESS, LUEVT_CLICK, LUEVT_MOUSELEAVE}));
    for (const LUMessage& m : dialog.heard) {
        EXPECT_EQ(m.senderId, 3);
        EXPECT_EQ(m.parentId, 50);
    }
    // The position is packed with y in the high word and x in the low word: 30 * 65536 + 20 =
    // 1966100.
    EXPECT_EQ(dialog.heard[1].param2, (30 << 16) | 20);
    EXPECT_EQ(dialog.heard[2].param2, (30 << 16) | 20);
    EXPECT_EQ(dialog.heard[3].param2, 0) << "params reset after each notification";
    // Called on the button itself because (-2, 5) lies outside its rect. The negative x must fill
    // only the low word, as 0xFFFE, and leave the y of 5 above it untouched.
    EXPECT_TRUE(button->OnMouseMove(-2, 5, 0));
    EXPECT_EQ(dialog.heard.back().param2, int32_t((5u << 16) | 0xFFFEu));
    // Still the single cue of the press: a click made with the mouse adds no sound.
    EXPECT_EQ(host.cues.size(), 1u);
}

TEST_F(Buttons, EnterAndSpaceOnTheFocusClickAndTheDialogSeesThemToo) {
    auto* button = Add(new LUButton(3, "", RECT{10, 10, 110, 40}, &dialog, "Button1"));
    // The press gives the button the focus that characters are routed by. Both records are then
    // emptied so that only the keys are counted.
    dialog.OnLButtonDown(20, 20, 0);
    dialog.heard.clear();
    host.cues.clear();
    EXPECT_FALSE(dialog.OnChar('\r'));
    EXPECT_FALSE(dialog.OnChar(' '));
    EXPECT_FALSE(dialog.OnChar('a'));
    EXPECT_EQ(Events(), (std::vector<int>{LUEVT_CLICK, LUEVT_CLICK}));
    // A click by key plays the cue itself, since no press came before it.
    EXPECT_EQ(host.cues, (std::vector<std::string>{"Button1", "Button1"}));
    EXPECT_TRUE(button->OnChar('a'));
    // Disabled: no mouse input reaches it and it keeps no focus to act on.
    button->SetEnabled(false);
    dialog.heard.clear();
    dialog.OnLButtonDown(20, 20, 0);
    dialog.OnLButtonUp(20, 20, 0);
    dialog.OnChar('\r');
    EXPECT_TRUE(dialog.heard.empty());
}

TEST_F(Buttons, CheckButtonSoundsOnCheckingPressAndUncheckingRelease) {
    auto* check = Add(new LUCheckButton(4, "", RECT{0, 0, 20, 20}, &dialog, "On", "Off"));
    struct Step {
        bool down;
        const char* cue;  // nullptr: none
        bool checkedAfter;
    } steps[] = {{true, "On", false}, {false, nullptr, true}, {true, nullptr, true}, {false, "Off", false}};
    // The steps build on each other. The first press sounds while the button is still unchecked,
    // and its release checks it silently; the second press is silent, and its release unchecks it
    // and sounds.
    for (const Step& s : steps) {
        host.cues.clear();
        if (s.down)
            EXPECT_FALSE(check->OnLButtonDown(5, 5, 0));
        else
            EXPECT_FALSE(check->OnLButtonUp(5, 5, 0));
        EXPECT_EQ(host.cues, s.cue ? std::vector<std::string>{s.cue} : std::vector<std::string>{});
        EXPECT_EQ(check->IsChecked(), s.checkedAfter);
    }
    EXPECT_EQ(Events(), (std::vector<int>{LUEVT_PRESS, LUEVT_CLICK, LUEVT_PRESS, LUEVT_CLICK}));
    // Being checked is shown with the focused look, though this test never gives the button the
    // focus.
    check->SetChecked(true);
    check->Draw(nullptr, 0, 0, true);
    EXPECT_EQ(check->GetState(), LUButton::STATE_FOCUSED);
    check->SetChecked(false);
    check->Draw(nullptr, 0, 0, true);
    EXPECT_EQ(check->GetState(), LUButton::STATE_NORMAL);
    // The button was built without a caption, so its draws send no text to the host.
    EXPECT_TRUE(host.texts.empty());
}

TEST_F(Buttons, ClickingARadioClearsTheRestOfItsChain) {
    LURadioButton* r[4];
    for (int i = 0; i < 4; ++i) r[i] = Add(new LURadioButton(i, "", "", 0, RECT{0, i * 20, 20, i * 20 + 20}, &dialog, "B", nullptr, nullptr, true));
    // The chain is linked by hand in both directions, because a click on r[1] has to reach r[0]
    // backwards and r[2] and r[3] forwards.
    for (int i = 0; i < 3; ++i) {
        r[i]->m_pNext = r[i + 1];
        r[i + 1]->m_pPrevious = r[i];
    }
    r[1]->OnLButtonUp(5, 25, 0);
    EXPECT_TRUE(r[1]->IsSelected());
    EXPECT_FALSE(r[0]->IsSelected());
    EXPECT_FALSE(r[2]->IsSelected());
    EXPECT_FALSE(r[3]->IsSelected());
    EXPECT_EQ(dialog.heard.back().event, LUEVT_CLICK);
    EXPECT_EQ(dialog.heard.back().param2, (25 << 16) | 5);
    // Checking from code clears the others as a click does, so r[1] loses its selection.
    r[3]->SetChecked(true, false);
    EXPECT_TRUE(r[3]->IsSelected());
    EXPECT_FALSE(r[1]->IsSelected());
    r[3]->Draw(nullptr, 0, 0, true);
    r[0]->Draw(nullptr, 0, 0, true);
    EXPECT_EQ(r[3]->GetState(), 1);
    EXPECT_EQ(r[0]->GetState(), 0);
}

TEST_F(Buttons, RadioCaptionStandsToTheRight) {
    auto* radio = Add(new LURadioButton(1, "", "Spain", 1, RECT{100, 100, 120, 121}, &dialog, "B", nullptr, nullptr, false));
    radio->Draw(nullptr, 3, 0, true);
    ASSERT_EQ(host.texts.size(), 1u);
    // 800-pixel screen: ScaleX(10) = 7, 800 x 2 / 1024 = 1.
    EXPECT_FLOAT_EQ(host.texts[0].x, 120.0f + 3.0f + 7.0f);
    // The height of 21 halves to 10, so the middle is 110, and the 1 is 800 x 2 / 1024 = 1.56
    // truncated.
    EXPECT_FLOAT_EQ(host.texts[0].y, 110.0f - 1.0f);
    EXPECT_EQ(host.texts[0].colour, 0xFF885600u);
    EXPECT_EQ(host.texts[0].flags, 0x10u);
}

TEST_F(Buttons, RoundAndRadialButtonsAnswerOnlyInsideTheirShapes) {
    LURoundButton round(1, "", RECT{100, 100, 160, 140}, nullptr, "B");
    // The rect holds an ellipse about (130, 120) with radii 30 and 20. The point top lies exactly
    // on its edge and counts as inside; corner is in the rect, but (28/30)² + (18/20)² is about
    // 1.68, which is over 1.
    const POINT in = {159, 120}, out = {161, 120}, top = {130, 100}, corner = {102, 102};
    EXPECT_TRUE(round.HitTest(&in));
    EXPECT_FALSE(round.HitTest(&out));
    EXPECT_TRUE(round.HitTest(&top));
    EXPECT_FALSE(round.HitTest(&corner));

    // The hit area is a ring sector about (400, 300), between radii 100 and 200 and within 0.5
    // radians of straight up; the small rect plays no part. For example (450, 180) is 130 away at
    // about 0.39 radians and hits, while (470, 180) is 139 away at about 0.53 and misses.
    LURadialButton radial(2, "", RECT{0, 0, 10, 10}, 0, 0, 0, -0.5f, 0.5f, 100, 200, 400, 300, nullptr, "B");
    struct Case {
        POINT p;
        bool hit;
    } cases[] = {{{400, 150}, true}, {{400, 450}, false}, {{400, 250}, false}, {{400, 50}, false},
                 {{450, 180}, true}, {{480, 100}, false}, {{350, 180}, true}, {{470, 180}, false}, {{400, 300}, false}};
    for (const Case& c : cases) EXPECT_EQ(radial.HitTest(&c.p), c.hit) << c.p.x << "," << c.p.y;
}

using RadialShapes = GuiFrame;

TEST_F(RadialShapes, RadialButtonIsTurnedAboutTheWheel) {
    Load("menu\\wheel.dds", 8, 8, [](int, int, int) { return 0xFFFFFFFFu; });
    // A 20 x 10 picture whose top-left is the centre (64, 64), moved 10 px down, then the wheel
    // turned a quarter clockwise: it ends left of the centre.
    LURadialButton radial(2, "menu\\wheel.dds", RECT{64, 64, 84, 74}, 10.0f, float(M_PI / 2), 0, -1, 1, 0, 100, 64,
                          64, nullptr, "B");
    ASSERT_EQ(radial.Create(display->Device()), S_OK);
    const auto* shape = static_cast<LUMShapeSimple*>(radial.GetShape());
    ASSERT_NE(shape, nullptr);
    // Corner (0, 0) -> (0, 10) -> (-10, 0); corner (20, 10) -> (20, 20) -> (-20, 20).
    EXPECT_NEAR(shape->Vertices()[1].sx, 54.0f, 1e-4f);
    EXPECT_NEAR(shape->Vertices()[1].sy, 64.0f, 1e-4f);
    // Vertex 3 is the picture's bottom-right corner: (-20, 20) from the centre (64, 64) gives (44,
    // 84).
    EXPECT_NEAR(shape->Vertices()[3].sx, 44.0f, 1e-4f);
    EXPECT_NEAR(shape->Vertices()[3].sy, 84.0f, 1e-4f);
    Frame([&](IDirect3DDevice3* d) { radial.Draw(d, 0, 0, true); });
    // The turned picture covers x 44 to 54 and y 64 to 84, with (49, 74) in its middle. The next
    // point is the middle of the rect before the turn.
    EXPECT_TRUE(Is(49, 74, 255, 255, 255));
    EXPECT_TRUE(Is(74, 69, 0, 0, 0)) << "nothing left where the rect was";

    // Its own turn comes before the move: corner (20, 10) -> (-10, 20) -> (-10, 30).
    LURadialButton own(3, "menu\\wheel.dds", RECT{64, 64, 84, 74}, 10.0f, 0, float(M_PI / 2), -1, 1, 0, 100, 64, 64,
                       nullptr, "B");
    own.Create(display->Device());
    const auto* turned = static_cast<LUMShapeSimple*>(own.GetShape());
    // Here (-10, 30) from the centre gives (54, 94): the 10 px move stays straight down, as the
    // button's own turn does not bend it.
    EXPECT_NEAR(turned->Vertices()[3].sx, 54.0f, 1e-4f);
    EXPECT_NEAR(turned->Vertices()[3].sy, 94.0f, 1e-4f);
}

TEST_F(RadialShapes, ButtonSkinShowsTheRowOfItsState) {
    const uint32_t rows[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    // The picture is four bands of four rows, one per state: red for 0, green for 1, blue for 2
    // and white for 3.
    Load("menu\\button.dds", 8, 16, [&](int, int y, int) { return rows[y / 4]; });
    LUContainer dialog(50, "", RECT{0, 0, 128, 128}, nullptr);
    auto* button = new LUButton(1, "menu\\button.dds", RECT{20, 20, 100, 60}, &dialog, "B");
    dialog.AddChild(button);
    ASSERT_EQ(dialog.Create(display->Device()), S_OK);
    struct Case {
        bool hover, focus;
        int r, g, b;
    } cases[] = {{false, false, 255, 0, 0}, {true, false, 0, 0, 255}, {true, true, 255, 255, 255}};
    // Hover and focus are not undone between cases, so the last one has both and shows the focus
    // row.
    for (const Case& c : cases) {
        if (c.hover) dialog.OnMouseMove(60, 40, 0);
        if (c.focus) dialog.OnLButtonDown(60, 40, 0);
        Frame([&](IDirect3DDevice3* d) { dialog.Draw(d, 0, 0, true); });
        EXPECT_TRUE(Is(60, 40, c.r, c.g, c.b)) << c.hover << c.focus;
        EXPECT_TRUE(Is(10, 10, 0, 0, 0));
    }
    // The button still has the pointer over it here, yet the green row of state 1 must win.
    button->SetEnabled(false);
    Frame([&](IDirect3DDevice3* d) { dialog.Draw(d, 0, 0, true); });
    EXPECT_TRUE(Is(60, 40, 0, 255, 0));
    // This dialog is local to the test, so it is destroyed here by hand.
    dialog.Destroy();
}

}  // namespace
