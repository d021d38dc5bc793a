// The GUI system before and without its dialogs: the two scaling rules with their integer
// truncations, window-message translation, and the calls that must do nothing when no dialog is
// there to take them.
#include <gtest/gtest.h>

#include "Lum/luhost.h"
#include "Lum/lupoint.h"
#include "Lum/lusystem.h"

namespace {

class GuiSystem : public testing::Test {
protected:
    void SetUp() override {
        // At 800x600 both axes of the 1024x768 design shrink by the same 0.78125, while permille
        // values scale by 0.8 across and 0.6 down.
        system.m_nScreenWidth = 800;
        system.m_nScreenHeight = 600;
    }
    LUSystem system;
};

struct RectCase {
    const char* what;
    bool design;
    RECT given;
    RECT expected;
};

// Each edge is scaled on its own and truncated, not rounded: permille 297 gives 237.6 and so 237,
// and design 892 gives 696.875 and so 696. Width and height are never scaled separately, so they
// follow from the truncated edges.
TEST_F(GuiSystem, DialogRectanglesAt800x600) {
    const RectCase cases[] = {
        {"new game, permille", false, {297, 383, 702, 812}, {237, 229, 561, 487}},
        {"about, design", true, {132, 135, 892, 740}, {103, 105, 696, 578}},
        {"select flag, design", true, {329, 235, 692, 740}, {257, 183, 540, 578}},
        {"whole design screen", true, {0, 0, 1024, 768}, {0, 0, 800, 600}},
        {"whole permille screen", false, {0, 0, 1000, 1000}, {0, 0, 800, 600}},
        {"in-game panel, design", true, {0, 630, 1024, 768}, {0, 492, 800, 600}},
    };
    for (const RectCase& c : cases) {
        const RECT r = c.design ? system.RectFromDesign(c.given.left, c.given.top, c.given.right, c.given.bottom)
                                : system.RectFromPermille(c.given.left, c.given.top, c.given.right, c.given.bottom);
        EXPECT_EQ(r.left, c.expected.left) << c.what;
        EXPECT_EQ(r.top, c.expected.top) << c.what;
        EXPECT_EQ(r.right, c.expected.right) << c.what;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.what;
    }
}

// The system's own scaling keeps the fraction and the host interface drops it: 333 scales to
// 260.16 in the system and to 260 through the host.
TEST_F(GuiSystem, TheHostsIntegerScalingTruncatesTheSystemsOwn) {
    LUHost* host = LUHost::Current();
    ASSERT_NE(host, nullptr) << "the system installs itself as the GUI's host";
    for (int v : {0, 1, 3, 5, 10, 333, 1023, 1024}) {
        EXPECT_FLOAT_EQ(system.ScaleX(v), float(800 * v) / 1024.0f) << v;
        EXPECT_EQ(host->ScaleX(v), int(system.ScaleX(v))) << v;
        EXPECT_EQ(host->PermilleToPixelsX(v), int(system.PermilleToPixelsX(v))) << v;
        EXPECT_EQ(host->PermilleToPixelsY(v), int(system.PermilleToPixelsY(v))) << v;
    }
    // 512 lands exactly on 400; 767 scales to 599.2 and truncates to 599, the last pixel row.
    const LUPoint p = LUPoint::FromDesign(512, 767);
    EXPECT_EQ(p.x, 400);
    EXPECT_EQ(p.y, 599);
}

TEST_F(GuiSystem, WithoutDialogsInputGoesNowhereAndSwitchesKeepNothingBroken) {
    // The last argument packs the mouse position, x in the low word and y in the high word, here
    // 16 and 16. False means that nothing took the message.
    EXPECT_FALSE(system.OnWindowMessage(WM_LBUTTONDOWN, 0, 0x00100010));
    EXPECT_FALSE(system.OnWindowMessage(WM_CHAR, 'a', 0));
    EXPECT_FALSE(system.OnMouseMove(5, 5, 0));
    EXPECT_EQ(system.Update(1.0f, 0.016f), 0);
    system.PostToCurrentDialog(3, 3);
    // No dialog has the id 99, so both the current and the next dialog must still be null after
    // the switch.
    system.ShowDialog(99);
    system.SwitchToNext();
    EXPECT_EQ(system.GetCurrent(), nullptr);
    EXPECT_EQ(system.GetNext(), nullptr);
}

TEST_F(GuiSystem, OnlyFontsZeroOneTwoAndFiveExistAndAMissingOneDrawsNothing) {
    for (int id : {-1, 0, 1, 2, 3, 4, 5, 6}) EXPECT_EQ(system.GetFont(id), nullptr) << "before Create, id " << id;
    // A missing font counts as success, not as an error. The device is null here, so the call has
    // to return without drawing through it.
    EXPECT_EQ(system.DrawText(nullptr, 0, 0, "x", 0xFFFFFFFFu, 0, 3), S_OK);
}

}  // namespace
