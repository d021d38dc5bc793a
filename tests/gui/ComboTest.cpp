// The spin selector: items and data, stepping with its arrows, their enabling at both ends, the
// selection change told to the parent, and the disabled empty combo.
#include <gtest/gtest.h>

#include "GuiFrame.h"
#include "Recorder.h"
#include "Lum/controls/lubutton.h"
#include "Lum/controls/lucombo.h"

namespace {

// Drives a selector that sits in a Recorder dialog. Clicks enter at the dialog as button releases
// at fixed screen points and go down to the selector's arrows, whose click messages come back to
// it through OnCommand. It then moves the selection if it can and notifies the dialog, where
// SelChanges counts the notices. An empty selector is disabled, so tests that step add items
// first.
class Combo : public GuiFrame {
protected:
    // The base goes first because it provides the display whose device Create needs. The combo is
    // added before Create so that it is created along with the dialog.
    void SetUp() override {
        GuiFrame::SetUp();
        dialog.AddChild(combo);
        ASSERT_GE(dialog.Create(display->Device()), 0);
    }
    void TearDown() override { dialog.Destroy(); }
    // Releases the button over an arrow, as the dialog routes it (800 x 600 screen).
    void ClickPrevious() { dialog.OnLButtonUp(120, 118, 0); }
    // The point (380, 118) lies in the next arrow, which spans x 375 to 390; the previous arrow's
    // point (120, 118) lies in x 112 to 128 and y 112 to 124.
    void ClickNext() { dialog.OnLButtonUp(380, 118, 0); }
    int SelChanges() const {
        int n = 0;
        // Adds 1 for each match. The sender id keeps out messages that did not come from the
        // combo.
        for (const LUMessage& m : dialog.heard) n += m.senderId == 5 && m.event == LUEVT_SELCHANGE;
        return n;
    }

    Recorder dialog{60};
    // Handed to the dialog in SetUp, so no test deletes it.
    LUCombo* combo = new LUCombo(5, RECT{100, 100, 400, 150}, &dialog);
};

TEST_F(Combo, ArrowsSitAtTheirPlaces) {
    EXPECT_EQ(combo->GetPrevious()->GetId(), 17);
    const RECT p = combo->GetPrevious()->GetRect();
    EXPECT_EQ(p.left, 112);
    EXPECT_EQ(p.top, 112);
    EXPECT_EQ(p.right, 128);
    EXPECT_EQ(p.bottom, 124);
    EXPECT_EQ(combo->GetNext()->GetId(), 18);
    const RECT n = combo->GetNext()->GetRect();
    EXPECT_EQ(n.left, 100 + 300 - 25);
    EXPECT_EQ(n.right, 100 + 300 - 10);
}

TEST_F(Combo, WithoutItemsItIsDisabledAndDeaf) {
    EXPECT_FALSE(combo->IsEnabled());
    EXPECT_EQ(combo->GetSel(), -1);
    EXPECT_EQ(combo->GetSelectedText(), "");
    EXPECT_EQ(combo->SetSel(0), -1);
    EXPECT_EQ(combo->GetItemData(combo->GetSel()), -1) << "no stray read on an empty combo";
    ClickNext();
    EXPECT_EQ(SelChanges(), 0);
}

TEST_F(Combo, StepsThroughThreeItemsWithArrowsDisabledAtTheEnds) {
    // The first item added becomes the selection, which is why the first step expects 0 without a
    // SetSel.
    combo->AddItem("640 x 480", 1);
    combo->AddItem("800 x 600", 2);
    combo->AddItem("1024 x 768", 3);
    ASSERT_TRUE(combo->IsEnabled());
    struct Step {
        bool next;
        int sel;
        bool prevEnabled, nextEnabled;
    } steps[] = {
        {false, 0, false, true},  // the disabled arrow takes no click
        {true, 1, true, true},
        {true, 2, true, false},
        {true, 2, true, false},
        {false, 1, true, true},
    };
    int changes = 0;
    for (const Step& s : steps) {
        // Read before the click, because the click can change it: stepping from 1 to 2 disables
        // the next arrow, yet that click still counts.
        const bool arrowEnabled = s.next ? combo->GetNext()->IsEnabled() : combo->GetPrevious()->IsEnabled();
        s.next ? ClickNext() : ClickPrevious();
        changes += arrowEnabled;
        EXPECT_EQ(combo->GetSel(), s.sel);
        EXPECT_EQ(combo->GetPrevious()->IsEnabled(), s.prevEnabled) << s.sel;
        EXPECT_EQ(combo->GetNext()->IsEnabled(), s.nextEnabled) << s.sel;
        EXPECT_EQ(SelChanges(), changes);
    }
    EXPECT_EQ(combo->GetSelectedText(), "800 x 600");
    EXPECT_EQ(combo->GetItemData(2), 3);
}

TEST_F(Combo, RefusedStepsStillNotifyTheParent) {
    combo->AddItem("16", 16);
    // Handing the message straight to OnCommand gets past the disabled arrows. With one item
    // neither 17 (previous) nor 18 (next) can move, and both still notify.
    LUMessage click = {5, 17, LUEVT_CLICK, 0, 0};
    EXPECT_FALSE(combo->OnCommand(&click));
    click.senderId = 18;
    combo->OnCommand(&click);
    EXPECT_EQ(combo->GetSel(), 0);
    EXPECT_EQ(SelChanges(), 2);
}

TEST_F(Combo, SelectionByIndexAndByData) {
    combo->AddItem("16", 16);
    combo->AddItem("32", 32);
    struct Case {
        int n, result, sel;
    } byIndex[] = {{1, 1, 1}, {-1, -1, 1}, {2, -1, 1}, {0, 0, 0}};
    // The rows run in order: -1 and 2 are out of range, return -1 and leave the 1 chosen by the
    // first row.
    for (const Case& c : byIndex) {
        EXPECT_EQ(combo->SetSel(c.n), c.result) << c.n;
        EXPECT_EQ(combo->GetSel(), c.sel) << c.n;
    }
    // The result is the item's index, not its data.
    EXPECT_EQ(combo->SelectByData(32), 1);
    EXPECT_EQ(combo->SelectByData(24), -1);
    EXPECT_EQ(combo->GetSel(), 1) << "a miss keeps the selection";

    combo->Clear();
    EXPECT_EQ(combo->GetSel(), -1);
    EXPECT_EQ(combo->GetSelectedText(), "");
    EXPECT_TRUE(combo->IsEnabled()) << "clearing leaves the enabling as it was";
}

TEST_F(Combo, DrawsTheSelectedTextCentred) {
    combo->AddItem("800 x 600", 2);
    host.texts.clear();
    Frame([&](IDirect3DDevice3* d) { combo->Draw(d, 4, 6, true); });
    ASSERT_FALSE(host.texts.empty());
    const FakeHost::Text& t = host.texts.back();
    EXPECT_EQ(t.text, "800 x 600");
    EXPECT_FLOAT_EQ(t.x, 100 + 150 + 4);
    // The middle of the height is 125; the offset adds 6 and the lift is 0.4% of the 600-pixel
    // screen height, 2.4, which gives 128.6.
    EXPECT_FLOAT_EQ(t.y, 100 + 25 + 6 - 0.004f * 600);
    EXPECT_EQ(t.colour, 0xFFCB0000u);
    EXPECT_EQ(t.flags, 0x11u);
    EXPECT_EQ(t.fontId, 1);
    EXPECT_FLOAT_EQ(t.factorX, 0.7f);
}

}  // namespace
