// Input routing, focus, notifications, the tree's create and destroy, drawing order and the slide
// animation of containers, with probe children that record what reaches them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeHost.h"
#include "Lum/lucontainer.h"
#include "Lum/lumshapebase.h"

namespace {

// Builds small trees of containers and probes and checks what reaches which child, and in what
// order. Probes and their shapes write to this one log; the fixture empties it before each test,
// and tests empty it again midway so that only the step in question is compared. Input enters at
// the root and is followed through hit testing, focus and capture. The later tests set slide
// offsets directly and advance the animation by the FakeHost's frame time, with the host also
// counting dialog switches.
std::vector<std::string> g_log;

// Records Create, Release and the offsets it is drawn with.
class ProbeShape : public LUMShapeBase {
public:
    // The result that Create will return is chosen by the test, so a child can be made to fail on
    // purpose.
    ProbeShape(std::string tag, HRESULT createResult) : LUMShapeBase(99), m_Tag(std::move(tag)), m_Result(createResult) {}
    HRESULT Draw(IDirect3DDevice3*, int dx, int dy, bool) override {
        g_log.push_back(m_Tag + " draw " + std::to_string(dx) + "," + std::to_string(dy));
        return S_OK;
    }
    HRESULT Create(IDirect3DDevice3*) override {
        g_log.push_back(m_Tag + " create");
        return m_Result;
    }
    HRESULT Release() override { return S_OK; }

private:
    std::string m_Tag;
    HRESULT m_Result;
};

// A child whose input handlers answer true, so a false from the container shows that the child's
// answer was not passed on.
class Probe : public LUObject {
public:
    Probe(int id, RECT rect, LUObject* parent, bool focusable = true, HRESULT createResult = S_OK)
        : LUObject(id, "probe", rect, parent), m_bFocusable(focusable) {
        // The tag has the same form as the prefix written by Log, so a child's shape and its
        // handlers appear under one name.
        SetShape(new ProbeShape("c" + std::to_string(id), createResult));
    }
    ~Probe() override { ++destroyed; }
    bool CanFocus() override { return m_bFocusable; }
    bool OnLButtonDown(int, int, uint32_t) override { return Log("down"); }
    bool OnLButtonUp(int, int, uint32_t) override { return Log("up"); }
    bool OnRButtonDown(int, int, uint32_t) override { return Log("rdown"); }
    bool OnRButtonUp(int, int, uint32_t) override { return Log("rup"); }
    bool OnMouseMove(int, int, uint32_t) override { return Log("move"); }
    void OnMouseEnter() override {
        // The base is still called, here and on leaving, so that IsHover keeps following the
        // pointer.
        LUObject::OnMouseEnter();
        Log("enter");
    }
    void OnMouseLeave() override {
        LUObject::OnMouseLeave();
        Log("leave");
    }
    bool OnChar(char ch) override { return Log(std::string("char ") + ch); }
    bool OnCommand(const LUMessage* m) override {
        // Copied by value, so a test can read the message after the sender's own is gone.
        last = *m;
        Log("command");
        return answer;
    }

    // Shared by all probes and kept across tests, so SetUp has to zero it.
    static int destroyed;
    LUMessage last{};
    bool answer = true;

private:
    // Returns true so that a handler can log and answer in one statement.
    bool Log(const std::string& what) {
        g_log.push_back("c" + std::to_string(GetId()) + " " + what);
        return true;
    }
    bool m_bFocusable;
};
int Probe::destroyed = 0;

RECT Rect(int l, int t, int r, int b) {
    return RECT{l, t, r, b};
}

class Containers : public testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        Probe::destroyed = 0;
    }
    // Destroying the root deletes the children, so tests do not delete what they add to it.
    void TearDown() override { root.Destroy(); }

    // The rect is relative to the root's corner at (100, 50), while the mouse points used in the
    // tests are in screen pixels. The child is told its parent and the parent is given the child
    // in two separate steps; both are needed for messages to go up and input to come down.
    Probe* Add(int id, RECT rect, bool focusable = true) {
        auto* child = new Probe(id, rect, &root, focusable);
        root.AddChild(child);
        return child;
    }

    FakeHost host;
    LUContainer root{7, "", Rect(100, 50, 500, 450), nullptr};
};

TEST_F(Containers, ChildRectsAreStoredInScreenPixels) {
    Probe* child = Add(1, Rect(10, 20, 30, 40));
    EXPECT_EQ(child->GetRect().left, 110);
    EXPECT_EQ(child->GetRect().top, 70);
    EXPECT_EQ(child->GetRect().right, 130);
    EXPECT_EQ(child->GetRect().bottom, 90);
    // The left and top edges belong to the child and the right and bottom ones do not, so
    // neighbours that touch never both claim a pixel.
    const POINT inside = {110, 70}, right = {130, 70}, below = {110, 90};
    EXPECT_TRUE(child->HitTest(&inside));
    EXPECT_FALSE(child->HitTest(&right));
    EXPECT_FALSE(child->HitTest(&below));
}

// Each row: which of four children qualify ('q' focusable, 'n' not focusable, 'd' disabled,
// 'h' hidden), the focused child before (-1 none), the key, the focused child after (-1 none).
struct FocusCase {
    const char* kinds;
    int before;
    bool shift;
    int after;
};

class FocusSearch : public Containers, public testing::WithParamInterface<FocusCase> {};

TEST_P(FocusSearch, TabMovesFocusAsTheSearchRules) {
    const FocusCase& c = GetParam();
    std::vector<Probe*> kids;
    for (int i = 0; c.kinds[i]; ++i) {
        Probe* p = Add(i, Rect(i * 10, 0, i * 10 + 10, 10), c.kinds[i] != 'n');
        if (c.kinds[i] == 'd') p->SetEnabled(false);
        kids.push_back(p);
    }
    if (c.before >= 0) root.SetFocus(kids[size_t(c.before)]);
    // Make the children unqualified only after focusing, so a start child may be one that no longer qualifies.
    for (int i = 0; c.kinds[i]; ++i)
        if (c.kinds[i] == 'h') kids[size_t(i)]->SetVisible(false);
    // The character alone does not tell the direction; the container learns of Shift from the
    // host.
    host.shift = c.shift;
    // Tab is answered with true even when no child can take the focus, as in the "nnnn" row.
    EXPECT_TRUE(root.OnChar('\t'));
    LUObject* expected = c.after >= 0 ? kids[size_t(c.after)] : nullptr;
    EXPECT_EQ(root.GetFocus(), expected);
    // Checks each child's own flag as well as the container's pointer, so a previous focus that
    // was not cleared is caught.
    for (size_t i = 0; i < kids.size(); ++i) EXPECT_EQ(kids[i]->IsFocused(), kids[i] == expected) << i;
}

// Take "qndq" from 0: child 1 cannot take the focus and child 2 is disabled, so the search stops
// at 3. From 2 in "qqqh" the hidden child 3 is passed over and the search wraps to 0. With no
// focus, "qnnn" tries 1, 2 and 3 before it comes round to 0.
INSTANTIATE_TEST_SUITE_P(
    Table, FocusSearch,
    testing::Values(
        // No focus: Tab starts after the first child and reaches the first only last.
        FocusCase{"qqqq", -1, false, 1}, FocusCase{"qnnn", -1, false, 0}, FocusCase{"nnnn", -1, false, -1},
        // No focus: Shift+Tab starts before the last child, the last only last.
        FocusCase{"qqqq", -1, true, 2}, FocusCase{"nnnq", -1, true, 3}, FocusCase{"qnnq", -1, true, 0},
        // From a focus: forward skips what does not qualify and wraps; backward likewise.
        FocusCase{"qndq", 0, false, 3}, FocusCase{"qqnq", 3, false, 0}, FocusCase{"qqqh", 2, false, 0},
        FocusCase{"qdqq", 2, true, 0}, FocusCase{"qqnq", 0, true, 3},
        // The start itself is not examined again in the middle: a lone qualifying focus stays.
        FocusCase{"nqnn", 1, false, 1}, FocusCase{"nnqn", 2, true, 2},
        // One child: forward does nothing, backward focuses it.
        FocusCase{"q", -1, false, -1}, FocusCase{"q", -1, true, 0}));

TEST_F(Containers, CharactersOtherThanTabGoToAnUsableFocusAndReturnFalse) {
    Probe* a = Add(1, Rect(0, 0, 10, 10));
    root.SetFocus(a);
    // The probe answers true, yet the container returns false for a character it forwards.
    EXPECT_FALSE(root.OnChar('('));
    EXPECT_EQ(g_log, std::vector<std::string>{"c1 char ("});
    // A control disabled while focused must not act on Enter.
    g_log.clear();
    a->SetEnabled(false);
    EXPECT_FALSE(root.OnChar('\r'));
    EXPECT_TRUE(g_log.empty());
    root.ClearFocus();
    EXPECT_FALSE(root.OnChar('x'));
}

TEST_F(Containers, PressReachesEveryHitChildAndFocusesTheLastThatCan) {
    Probe* a = Add(1, Rect(0, 0, 50, 50));
    Probe* b = Add(2, Rect(20, 20, 80, 80));
    Probe* off = Add(3, Rect(200, 200, 210, 210));
    Probe* disabled = Add(4, Rect(0, 0, 50, 50));
    disabled->SetEnabled(false);
    // The point lies in both a (x 100 to 150, y 50 to 100) and b (x 120 to 180, y 70 to 130). Both
    // get the press, and b, added later, ends up with the focus. The disabled child covers the
    // same area as a but gets nothing.
    EXPECT_FALSE(root.OnLButtonDown(130, 80, 0));
    EXPECT_EQ(g_log, (std::vector<std::string>{"c1 down", "c2 down"}));
    EXPECT_EQ(root.GetFocus(), b);
    EXPECT_FALSE(a->IsFocused());
    EXPECT_FALSE(off->IsFocused());

    // A press on something that cannot take the focus leaves none.
    Probe* label = Add(5, Rect(300, 300, 350, 350), false);
    // In screen pixels the label spans x 400 to 450 and y 350 to 400, so this press hits it alone
    // and takes the focus from b.
    root.OnLButtonDown(410, 360, 0);
    EXPECT_EQ(root.GetFocus(), nullptr);
    EXPECT_FALSE(b->IsFocused());
    EXPECT_FALSE(label->IsFocused());
}

TEST_F(Containers, ReleasesAndMovesAlsoReachTheCapturedChild) {
    Probe* a = Add(1, Rect(0, 0, 10, 10));
    Probe* b = Add(2, Rect(20, 0, 30, 10));
    root.SetCapture(b);
    // The point is inside a only; b gets the releases because it holds the capture.
    EXPECT_FALSE(root.OnLButtonUp(105, 55, 0));
    EXPECT_FALSE(root.OnRButtonUp(105, 55, 0));
    // A press is not sent to the captured child, which is why the log has "c1 rdown" and no "c2
    // rdown".
    EXPECT_FALSE(root.OnRButtonDown(105, 55, 0));
    EXPECT_EQ(g_log, (std::vector<std::string>{"c1 up", "c2 up", "c1 rup", "c2 rup", "c1 rdown"}));
    root.ReleaseCapture();
    g_log.clear();
    root.OnLButtonUp(300, 300, 0);
    EXPECT_TRUE(g_log.empty());
    (void)a;
}

TEST_F(Containers, MovesEnterAndLeaveAndHiddenChildrenKeepTheirHover) {
    Probe* a = Add(1, Rect(0, 0, 10, 10));
    Probe* b = Add(2, Rect(20, 0, 30, 10));
    // The first move over a child sends the enter and then the move; the second move, still
    // inside, sends no further enter.
    EXPECT_TRUE(root.OnMouseMove(105, 55, 0));
    root.OnMouseMove(106, 55, 0);
    EXPECT_EQ(g_log, (std::vector<std::string>{"c1 enter", "c1 move", "c1 move"}));
    g_log.clear();
    root.OnMouseMove(125, 55, 0);
    EXPECT_EQ(g_log, (std::vector<std::string>{"c1 leave", "c2 enter", "c2 move"}));
    // A hidden child is passed over by moves, so it gets no leave and its hover flag outlasts the
    // pointer's going.
    b->SetVisible(false);
    g_log.clear();
    root.OnMouseMove(300, 300, 0);
    EXPECT_TRUE(g_log.empty());
    EXPECT_TRUE(b->IsHover());
    EXPECT_FALSE(a->IsHover());
}

TEST_F(Containers, ActivationClearsFocusAndHover) {
    Probe* a = Add(1, Rect(0, 0, 10, 10));
    root.OnMouseMove(105, 55, 0);
    root.SetFocus(a);
    // Drops the enter and move just logged, so what follows shows that activation clears hover by
    // sending a real leave.
    g_log.clear();
    root.OnActivate();
    EXPECT_EQ(root.GetFocus(), nullptr);
    EXPECT_FALSE(a->IsHover());
    EXPECT_EQ(g_log, std::vector<std::string>{"c1 leave"});
}

TEST_F(Containers, NotifyCarriesParamsToTheParentAndResetsThem) {
    LUContainer* panel = new LUContainer(5, "", Rect(0, 0, 100, 100), &root);
    root.AddChild(panel);
    Probe* sibling = Add(5, Rect(0, 0, 1, 1));  // same id as the panel: both get the message
    Probe* other = Add(6, Rect(0, 0, 1, 1));
    Probe* sender = new Probe(9, Rect(0, 0, 5, 5), panel);
    panel->AddChild(sender);
    // Set to values other than zero so that the reset after Notify can be seen.
    sender->m_nParam1 = 11;
    sender->m_nParam2 = (3 << 16) | 4;
    sender->Notify(LUEVT_PRESS);
    // The panel routes to its children whose id is the message's parentId (its own id, 5): none.
    EXPECT_EQ(sender->m_nParam1, 0);
    EXPECT_EQ(sender->m_nParam2, 0);

    // A message for id 5 at the root reaches both children of that id, in order; the last answers.
    const LUMessage message = {5, 9, LUEVT_PRESS, 11, 12};
    // Both receivers now say false: the sibling by this setting, the panel because none of its
    // children has id 5.
    sibling->answer = false;
    EXPECT_FALSE(root.OnCommand(&message));
    EXPECT_EQ(sibling->last.param2, 12);
    // The panel is a plain container and writes nothing to the log, so only the sibling's entry
    // appears.
    EXPECT_EQ(g_log, std::vector<std::string>{"c5 command"});
    const LUMessage nobody = {42, 1, LUEVT_CLICK, 0, 0};
    EXPECT_FALSE(root.OnCommand(&nobody));
    (void)other;

    // Without a parent the event goes to the current dialog and the params stay.
    Probe orphan(3, Rect(0, 0, 1, 1), nullptr);
    orphan.m_nParam1 = 8;
    orphan.Notify(LUEVT_CLICK);
    ASSERT_EQ(host.posted.size(), 1u);
    EXPECT_EQ(host.posted[0].parentId, 0);
    EXPECT_EQ(host.posted[0].senderId, 3);
    EXPECT_EQ(host.posted[0].event, LUEVT_CLICK);
    // The posted message carries 0 and not the sender's 8, unlike a notice to a parent, which
    // takes the params along.
    EXPECT_EQ(host.posted[0].param1, 0);
    EXPECT_EQ(orphan.m_nParam1, 8);
}

TEST_F(Containers, NotifyHandsTheParentItsOwnIdAndTheSendersParams) {
    Probe parent(4, Rect(0, 0, 10, 10), nullptr);
    // The child is never added to the parent: Notify needs only the parent pointer given here.
    // Both objects live on the stack, so neither is handed to a container that would delete it.
    Probe child(2, Rect(0, 0, 5, 5), &parent);
    child.m_nParam1 = -1;
    child.m_nParam2 = 77;
    child.Notify(LUEVT_CHANGE);
    EXPECT_EQ(parent.last.parentId, 4);
    EXPECT_EQ(parent.last.senderId, 2);
    EXPECT_EQ(parent.last.event, LUEVT_CHANGE);
    EXPECT_EQ(parent.last.param1, -1);
    EXPECT_EQ(parent.last.param2, 77);
    EXPECT_EQ(child.m_nParam2, 0);
}

TEST_F(Containers, CreateGoesOnPastFailuresAndDestroyDeletesTheChildren) {
    root.AddChild(new Probe(1, Rect(0, 0, 1, 1), &root, true, E_FAIL));
    root.AddChild(new Probe(2, Rect(0, 0, 1, 1), &root, true, S_OK));
    // The first child fails, but the second one's success replaces that result. Adding a third
    // child that fails turns the result of the next Create into E_FAIL.
    EXPECT_EQ(root.Create(nullptr), S_OK);
    EXPECT_EQ(g_log, (std::vector<std::string>{"c1 create", "c2 create"}));
    root.AddChild(new Probe(3, Rect(0, 0, 1, 1), &root, true, E_FAIL));
    EXPECT_EQ(root.Create(nullptr), E_FAIL) << "the last child's result";
    EXPECT_EQ(root.Destroy(), S_OK);
    EXPECT_EQ(Probe::destroyed, 3);
    // An emptied list also means that the second Destroy, in TearDown, finds no children left to
    // delete.
    EXPECT_TRUE(root.GetChildren().empty());
}

TEST_F(Containers, DrawsVisibleChildrenInOrderWithTheCapturedOneOnTop) {
    Probe* a = Add(1, Rect(0, 0, 1, 1));
    Add(2, Rect(0, 0, 1, 1));
    Add(3, Rect(0, 0, 1, 1))->SetVisible(false);
    // The captured child is taken out of its usual place and drawn last, once, although it was
    // added first.
    root.SetCapture(a);
    // The children get 0,0 and not 40,40: a container hands down its slide offsets, not the
    // offsets its own Draw was given.
    root.Draw(nullptr, 40, 40, true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"c2 draw 0,0", "c1 draw 0,0"}));
}

// A dialog whose slide can be set up directly.
class Slider : public LUContainer {
public:
    Slider(int direction, RECT rect, LUObject* parent = nullptr) : LUContainer(1, "", rect, parent) {
        m_nSlideDirection = direction;
    }
    // A dialog that has not been marked as shown slides out when it is updated, so the closing
    // tests leave this uncalled.
    void Show(int shown) { m_nShown = shown; }
    void Place(float x, float y) {
        m_fSlideX = x;
        m_fSlideY = y;
    }
};

TEST_F(Containers, SlidingInFromTheTopSnapsToZeroThenReportsOpen) {
    Slider dialog(LUContainer::SLIDE_TOP, Rect(0, 0, 800, 100));
    dialog.Create(nullptr);
    EXPECT_FLOAT_EQ(dialog.GetSlideY(), -100.0f);
    // Create has parked the dialog at -100, just above the screen. Marking it shown makes each
    // update move it towards 0, one pixel per millisecond.
    dialog.Show(1);
    int frames = 0, result = 0;
    while ((result = dialog.UpdateAnimation()) == LUContainer::ANIM_OPENING) ++frames;
    EXPECT_EQ(frames, 5);  // 6 x 16.67 ms cover 100 px; the sixth step lands on exactly 0
    EXPECT_EQ(result, LUContainer::ANIM_OPEN);
    // Compared exactly: six steps of 16.67 from -100 end at about 0.02, and the offset must be set
    // to 0, not left there.
    EXPECT_EQ(dialog.GetSlideY(), 0.0f);
    EXPECT_EQ(dialog.GetSlideX(), 0.0f);
}

TEST_F(Containers, OpeningOffsetsNearZeroSnapAndPositiveOnesComeDown) {
    // Each update moves 30 pixels, so x goes from 50 to 20 and then would pass to -10, which is
    // stopped at 0. The y of 0.05 is close enough to become 0 in the first update, but the dialog
    // is not open until x has arrived too.
    host.frameMs = 30.0f;
    Slider dialog(LUContainer::SLIDE_RIGHT, Rect(0, 0, 100, 100));
    dialog.Show(1);
    dialog.Place(50.0f, 0.05f);
    EXPECT_EQ(dialog.UpdateAnimation(), LUContainer::ANIM_OPENING);
    EXPECT_FLOAT_EQ(dialog.GetSlideX(), 20.0f);
    EXPECT_EQ(dialog.GetSlideY(), 0.0f);
    EXPECT_EQ(dialog.UpdateAnimation(), LUContainer::ANIM_OPEN);
    EXPECT_EQ(dialog.GetSlideX(), 0.0f);
}

// The result is 1 while the dialog is still sliding out and 0 once it is out or has no direction
// to slide in.
struct CloseCase {
    int direction;
    float x, y;         // offsets before the call
    int result;         // of the call
    float afterX, afterY;
};

class Closing : public Containers, public testing::WithParamInterface<CloseCase> {};

TEST_P(Closing, TestsTheEndBeforeTheStep) {
    const CloseCase& c = GetParam();
    // One update moves 10 pixels.
    host.frameMs = 10.0f;
    Slider dialog(c.direction, Rect(100, 100, 300, 200));  // 200 wide, bottom 200; screen 800 x 600
    dialog.Place(c.x, c.y);
    EXPECT_EQ(dialog.UpdateAnimation(), c.result);
    EXPECT_FLOAT_EQ(dialog.GetSlideX(), c.afterX);
    EXPECT_FLOAT_EQ(dialog.GetSlideY(), c.afterY);
    // Without a direction nothing slides and nothing switches.
    EXPECT_EQ(host.switches, c.result == LUContainer::ANIM_CLOSED && c.direction != LUContainer::SLIDE_NONE ? 1 : 0);
}

// At -199 a dialog 200 wide is not yet out to the left, so it steps to -209 and still reports 1;
// at -200 it is out and stays put. Left and top count the exact limit as out, while right and
// bottom must go beyond 800 and 600.
INSTANTIATE_TEST_SUITE_P(
    Table, Closing,
    testing::Values(CloseCase{LUContainer::SLIDE_RIGHT, 800.0f, 0, 1, 810.0f, 0},  // exactly the width: one more step
                    CloseCase{LUContainer::SLIDE_RIGHT, 800.5f, 0, 0, 800.5f, 0},
                    CloseCase{LUContainer::SLIDE_LEFT, -199.0f, 0, 1, -209.0f, 0},
                    CloseCase{LUContainer::SLIDE_LEFT, -200.0f, 0, 0, -200.0f, 0},
                    CloseCase{LUContainer::SLIDE_TOP, 0, -195.0f, 1, 0, -205.0f},
                    CloseCase{LUContainer::SLIDE_TOP, 0, -200.0f, 0, 0, -200.0f},
                    CloseCase{LUContainer::SLIDE_BOTTOM, 0, 600.0f, 1, 0, 610.0f},
                    CloseCase{LUContainer::SLIDE_BOTTOM, 0, 601.0f, 0, 0, 601.0f},
                    CloseCase{LUContainer::SLIDE_NONE, 5.0f, 0, 0, 5.0f, 0}));

TEST_F(Containers, StartOffsetsAndDrawOffsetsIncludeTheParentsSlide) {
    Slider right(LUContainer::SLIDE_RIGHT, Rect(0, 0, 100, 100));
    right.Create(nullptr);
    EXPECT_FLOAT_EQ(right.GetSlideX(), 800.0f);
    Slider bottom(LUContainer::SLIDE_BOTTOM, Rect(0, 0, 100, 100));
    bottom.Create(nullptr);
    EXPECT_FLOAT_EQ(bottom.GetSlideY(), 600.0f);
    Slider left(LUContainer::SLIDE_LEFT, Rect(30, 0, 100, 100));
    left.Create(nullptr);
    // The start is minus the width, 100 - 30 = 70, so the left edge at 30 matters.
    EXPECT_FLOAT_EQ(left.GetSlideX(), -70.0f);

    // Still offsets: no direction, so no animation moves them; truncated toward zero.
    Slider outer(LUContainer::SLIDE_NONE, Rect(0, 0, 100, 100));
    // Each level is truncated before the sum: -3 + 10 = 7 and 2 - 1 = 1. Adding first would give
    // 6.8 for x and so 6.
    outer.Place(-3.7f, 2.9f);
    auto* inner = new Slider(LUContainer::SLIDE_NONE, Rect(0, 0, 50, 50), &outer);
    inner->Place(10.5f, -1.5f);
    outer.AddChild(inner);
    inner->AddChild(new Probe(8, Rect(0, 0, 1, 1), inner));
    g_log.clear();
    outer.Draw(nullptr, 0, 0, true);
    EXPECT_EQ(g_log, std::vector<std::string>{"c8 draw 7,1"});
    // The outer dialog is local and not in the root's tree, so it is destroyed here, which takes
    // the inner one and its probe along.
    outer.Destroy();
}

TEST_F(Containers, CloseSwitchesAtOnceAndHidingFocusClearsTheChildFocus) {
    root.Close();
    // The switch is counted without any call to UpdateAnimation.
    EXPECT_EQ(host.switches, 1);
    Probe* a = Add(1, Rect(0, 0, 1, 1));
    root.SetFocus(a);
    // Taking the focus from the container must reach down to its child, or the child would go on
    // looking focused.
    root.SetFocused(false);
    EXPECT_EQ(root.GetFocus(), nullptr);
    EXPECT_FALSE(a->IsFocused());
}

}  // namespace
