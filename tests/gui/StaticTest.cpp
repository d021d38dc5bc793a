// Statics: pictures and captions, presses and clicks, radio labels, bar frames and the turning
// picture that eases toward its target angle.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GuiFrame.h"
#include "Recorder.h"
#include "Lum/controls/luradialstatic.h"
#include "Lum/controls/luradiobutton.h"
#include "Lum/controls/lustatic.h"
#include "Lum/controls/lustaticattachedtoradio.h"
#include "Lum/controls/lustaticwithfixedborders.h"
#include "Lum/controls/lustaticwithfixedborderstruncated.h"
#include "Lum/lucontainer.h"
#include "Lum/lumshapesimple.h"

namespace {

class Statics : public GuiFrame {
protected:
    // The white picture stands out from the black that the tests expect wherever nothing is drawn.
    void SetUp() override {
        GuiFrame::SetUp();
        Load("menu\\white.dds", 8, 8, [](int, int, int) { return 0xFFFFFFFFu; });
    }
    void TearDown() override { dialog.Destroy(); }

    Recorder dialog{60, RECT{0, 0, 128, 128}};
};

TEST_F(Statics, PictureWithAndWithoutCaption) {
    auto* plain = new LUStatic(1, "menu\\white.dds", RECT{10, 10, 30, 30}, &dialog);
    auto* label = new LUStatic(2, "", "Score", 1, 0xFF112233u, RECT{40, 40, 81, 61}, &dialog);
    dialog.AddChild(plain);
    dialog.AddChild(label);
    ASSERT_EQ(dialog.Create(display->Device()), S_OK);
    Frame([&](IDirect3DDevice3* d) {
        plain->Draw(d, 0, 0, true);
        // The offset moves the text but not the static's rect. The caption's anchor is the middle
        // of that rect in whole pixels: 40 + 41 / 2 = 60 and 40 + 21 / 2 = 50, to which 5 and -5
        // are added.
        label->Draw(d, 5, -5, true);
    });
    EXPECT_TRUE(Is(20, 20, 255, 255, 255));
    // This point lies inside the label's rect with or without the offset.
    EXPECT_TRUE(Is(60, 50, 0, 0, 0)) << "an unnamed picture draws nothing";
    ASSERT_EQ(host.texts.size(), 1u) << "only the captioned static writes";
    const FakeHost::Text& t = host.texts[0];
    EXPECT_EQ(t.text, "Score");
    EXPECT_FLOAT_EQ(t.x, 60.0f + 5.0f);
    EXPECT_FLOAT_EQ(t.y, 50.0f - 5.0f);
    EXPECT_EQ(t.colour, 0xFF112233u);
    EXPECT_EQ(t.flags, 0x11u);
    EXPECT_EQ(t.fontId, 1);
    EXPECT_FLOAT_EQ(t.factorX, 0.8f);
    EXPECT_FALSE(label->CanFocus());
}

TEST_F(Statics, PressClearsTheFocusAndBothEventsCarryThePosition) {
    auto* button = new LURadioButton(1, "", "", 0, RECT{0, 0, 10, 10}, &dialog, "B", nullptr, nullptr, false);
    auto* picture = new LUStatic(2, "", RECT{20, 20, 60, 60}, &dialog);
    dialog.AddChild(button);
    dialog.AddChild(picture);
    // Gives the focus to another control first, so that the press can be seen to clear it.
    dialog.SetFocus(button);
    dialog.OnLButtonDown(30, 40, 0);
    EXPECT_EQ(dialog.GetFocus(), nullptr);
    // The release goes straight to the picture, so the result checked is its own and not the
    // dialog's.
    EXPECT_TRUE(picture->OnLButtonUp(31, 41, 0));
    ASSERT_EQ(dialog.heard.size(), 2u);
    EXPECT_EQ(dialog.heard[0].event, LUEVT_PRESS);
    // The position is packed with y in the high 16 bits and x in the low 16.
    EXPECT_EQ(dialog.heard[0].param2, (40 << 16) | 30);
    EXPECT_EQ(dialog.heard[1].event, LUEVT_CLICK);
    EXPECT_EQ(dialog.heard[1].param2, (41 << 16) | 31);
    EXPECT_EQ(dialog.heard[1].senderId, 2);
}

TEST_F(Statics, ClickingARadiosLabelSelectsItAndClearsTheOthers) {
    // The first radio starts selected. The label belongs to the last, so selecting it has to clear
    // a radio two links away.
    LURadioButton* radios[3];
    for (int i = 0; i < 3; ++i) {
        radios[i] = new LURadioButton(10 + i, "", "", 0, RECT{0, i * 20, 10, i * 20 + 10}, &dialog, "Button1", nullptr,
                                      nullptr, i == 0);
        dialog.AddChild(radios[i]);
    }
    for (int i = 0; i < 2; ++i) {
        // Radios form a group through these links in both directions; two passes join the three,
        // and the outer ends are left as constructed.
        radios[i]->m_pNext = radios[i + 1];
        radios[i + 1]->m_pPrevious = radios[i];
    }
    auto* flag = new LUStaticAttachedToRadio(20, "", RECT{50, 40, 90, 60}, &dialog, radios[2]);
    dialog.AddChild(flag);
    // The point is in the label's rect and outside all the radios, so whatever a radio does here
    // comes through the label.
    dialog.OnLButtonDown(60, 50, 0);
    dialog.OnLButtonUp(60, 50, 0);
    EXPECT_TRUE(radios[2]->IsSelected());
    EXPECT_FALSE(radios[0]->IsSelected());
    EXPECT_FALSE(radios[1]->IsSelected());
    // One cue for the whole click: clearing the other radios makes no sound.
    EXPECT_EQ(host.cues, std::vector<std::string>{"Button1"});
    std::vector<std::pair<int, int>> events;
    for (const LUMessage& m : dialog.heard) events.emplace_back(m.senderId, m.event);
    // The radio's press reaches the parent before the label's own, and the radio sends no click. A
    // parent acting on the label's press therefore finds the radio already selected.
    EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{12, LUEVT_PRESS}, {20, LUEVT_PRESS}, {20, LUEVT_CLICK}}));
}

TEST_F(Statics, BarFramesHaveCapsOfSeventyDesignPixels) {
    // 800-pixel screen: 70 design pixels are 54, a cut of 25 is 19.
    LUStaticWithFixedBorders bar(1, "menu\\white.dds", RECT{10, 10, 110, 30}, nullptr);
    LUStaticWithFixedBordersTruncated cut(2, "menu\\white.dds", RECT{10, 40, 110, 60}, nullptr, 0, 0.15f, 25);
    // No device is needed to build the vertices that are read below.
    bar.Create(nullptr);
    cut.Create(nullptr);
    const auto& v = static_cast<LUMShapeSimple*>(bar.GetShape())->Vertices();
    // Three quads of six vertices: left cap, middle, right cap. Vertex 2 is on the left cap's
    // inner edge, 10 + 54 = 64, and vertex 12 on the right cap's, 110 - 54 = 56.
    ASSERT_EQ(v.size(), 18u);
    EXPECT_FLOAT_EQ(v[2].sx, 64.0f);
    EXPECT_FLOAT_EQ(v[12].sx, 56.0f);
    const auto* cutShape = static_cast<LUMShapeSimple*>(cut.GetShape());
    // The cut moves the left edge in by 19 px, from 10 to 29, and narrows the cap by as much, so
    // its inner edge stays at 64 as in the uncut bar.
    EXPECT_EQ(cutShape->GetRect().left, 29);
    EXPECT_FLOAT_EQ(cutShape->Vertices()[2].sx, 29.0f + 54.0f - 19.0f);
    EXPECT_FLOAT_EQ(cutShape->Vertices()[0].tu, 0.15f);
    Frame([&](IDirect3DDevice3* d) {
        bar.Draw(d, 0, 0, true);
        cut.Draw(d, 0, 0, true);
    });
    EXPECT_TRUE(Is(60, 20, 255, 255, 255));
    EXPECT_TRUE(Is(20, 50, 0, 0, 0)) << "the cut end";
    EXPECT_TRUE(Is(60, 50, 255, 255, 255));
}

TEST_F(Statics, QuarterTurnAboutTheTopLeftCornerIsClockwise) {
    LURadialStatic pointer(1, "menu\\white.dds", RECT{64, 64, 94, 74}, 64, 64, nullptr);
    pointer.Create(nullptr);
    // Takes effect at once, without an Update. Turned clockwise about (64, 64), the 30 x 10 rect
    // covers x 54 to 64 and y 64 to 94.
    pointer.SetAngle(float(M_PI / 2));
    Frame([&](IDirect3DDevice3* d) { pointer.Draw(d, 0, 0, true); });
    EXPECT_TRUE(Is(59, 80, 255, 255, 255)) << "below the pivot, to its left";
    // This point was inside the rect before the turn; the next one lies just above the pivot's
    // row, where the turned picture ends.
    EXPECT_TRUE(Is(80, 69, 0, 0, 0)) << "nothing where the rect was";
    EXPECT_TRUE(Is(59, 60, 0, 0, 0));
}

TEST_F(Statics, TurningEasesTowardTheTargetAndStops) {
    LURadialStatic pointer(1, "menu\\white.dds", RECT{0, 0, 10, 10}, 0, 0, nullptr);
    pointer.Create(nullptr);
    pointer.SetTargetAngle(1.0f);
    const float dt = 0.05f;
    float previousSpeed = 0.0f;
    bool slowed = false;
    int steps = 0;
    // The bound is 20 simulated seconds, so a pointer that never settles fails the check after the
    // loop and does not hang the test.
    for (; steps < 400; ++steps) {
        // Taken before Update, because the speed of a step depends on the distance left when it
        // begins.
        const float before = 1.0f - pointer.GetAngle();
        pointer.Update(0.0f, dt);
        const float speed = pointer.GetSpeed();
        // The limit is about ten degrees. Beyond it each step adds 1.5 * 0.05 = 0.075 to the
        // speed.
        if (before > 0.17453294f) {
            // Far away: 1.5 per second up to 2.0, never down.
            EXPECT_FLOAT_EQ(speed, previousSpeed < 2.0f ? previousSpeed + 1.5f * dt : previousSpeed);
            // The speed is compared with 2.0 before the step is added, so it may end up to one
            // step above it.
            EXPECT_LE(speed, 2.0f + 1.5f * dt);
        } else if (5.0f * before < previousSpeed) {
            // Near the target the speed follows the distance once that makes it slower: with 0.1
            // left and a speed of 1.5, 0.5 is less than 1.5 and the speed becomes 0.6. The added
            // 0.1 keeps it from fading to nothing as the distance shrinks.
            EXPECT_FLOAT_EQ(speed, 5.0f * before + 0.1f);
            slowed = true;
        }
        previousSpeed = speed;
        if (std::fabs(1.0f - pointer.GetAngle()) <= 0.01f) break;
    }
    // Without this the test could pass with the slowing branch never checked.
    EXPECT_TRUE(slowed);
    EXPECT_LT(steps, 400);
    const float settled = pointer.GetAngle();
    pointer.Update(0.0f, dt);
    // Compared exactly, since a settled pointer must not creep at all.
    EXPECT_EQ(pointer.GetAngle(), settled) << "within 0.01 the angle stays";
}

}  // namespace
