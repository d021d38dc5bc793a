// The battle's input: where each window message goes (the key table, drags, screen edges, the
// camera, the menu), the camera's rates per second, and what a trip to the menu leaves behind.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "game/Camera.h"

namespace {

struct Msg {
    // Rows fill these fields by position, so the order matters; wParam may be left out for
    // messages that need no key or button.
    UINT msg;
    int x, y;
    WPARAM wParam = 0;
};

// Each row gives every field, in this order.
struct Expect {
    int keyUp = 0;  // m_abKeyDown[VK_UP]
    // Catches a key stored in the wrong entry, which a look at VK_UP alone would miss.
    int keysDown = 0;  // keys down in the whole table
    int leftDrag = 0, rightDrag = 0;
    int leftEdge = 0, rightEdge = 0;
    float dPitch = 0, dYaw = 0, dZoom = 0;  // asked of the camera
    int state = APPSTATE_BATTLE;
};

// One case: its messages are sent in order after a Reset, and the result is compared once, after
// the last of them.
struct Route {
    const char* name;
    std::vector<Msg> messages;
    Expect expect;
};

// The pointer is placed where the message says, as the system would before sending it.
void Send(GameHarness& g, const Msg& m)
{
    SetCursorPos(m.x, m.y);
    // SendMessageA returns after the window has handled the message, unlike the harness's Post, so
    // a test can check the result on the next line.
    SendMessageA(g.m_hWnd, m.msg, m.wParam, MAKELPARAM(m.x, m.y));
}

void Reset(GameHarness& g)
{
    // The row before may have left the game in the menu, as the Escape row does, and the messages
    // must reach the battle.
    g.SetAppState(APPSTATE_BATTLE);
    Send(g, {WM_MOUSEMOVE, 400, 200});
    // Cleared after the move above, because a drag left over from the row before would turn that
    // move into a camera request.
    std::memset(g.m_abKeyDown, 0, sizeof g.m_abKeyDown);
    g.m_bLeftDrag = g.m_bRightDrag = g.m_bMouseAtLeftEdge = g.m_bMouseAtRightEdge = 0;
    Camera* camera = g.GetCamera();
    camera->m_fPendingPitch = camera->m_fPendingYaw = camera->m_fPendingZoom = 0;
}

int KeysDown(const GameHarness& g)
{
    // Adding up the entries counts the keys as long as a held key is stored as 1.
    int n = 0;
    for (uint8_t k : g.m_abKeyDown)
        n += k;
    return n;
}

// The check runs once, in the first frame after the one that started the battle, and the game then
// closes unless more steps are added. It is captured by value because the step outlives this call.
std::vector<GameHarness::Step> InBattle(std::function<void(GameHarness&)> check)
{
    return {
        GameHarness::StartBattle(NATION_SPAIN, NATION_FRANCE),
        {"check", [check](GameHarness& g) {
             check(g);
             return true;
         }},
    };
}

}  // namespace

// Sends each row's messages to a running battle and compares the whole input state, so a side
// effect on another field fails too. A right drag asks for 1/300 per pixel: from (400, 200) to
// (430, 140) it gives a yaw of -30/300 = -0.1 and a pitch of -60/300 = -0.2. A left drag asks for
// 0.2 of zoom per pixel, so 50 pixels down give -10.
TEST(GameInput, BattleRoutingTable)
{
    // 800 x 600: the panel covers y 492 and below; the edges are x < 5 and x > 795.
    const float px = 1.0f / 300.0f;
    // Expected: up key, keys down, left drag, right drag, left edge, right edge, then the pitch, yaw
    // and zoom asked of the camera, and the state; {} is all 0 in the battle.
    const std::vector<Route> table = {
        {"a key code of 128 or more", {{WM_KEYDOWN, 400, 200, 0xBC}}, {}},
        {"up arrow held", {{WM_KEYDOWN, 400, 200, VK_UP}}, {1, 1, 0, 0, 0, 0, 0, 0, 0, APPSTATE_BATTLE}},
        {"up arrow let go", {{WM_KEYDOWN, 400, 200, VK_UP}, {WM_KEYUP, 400, 200, VK_UP}}, {}},
        {"Escape", {{WM_KEYDOWN, 400, 200, VK_ESCAPE}}, {0, 0, 0, 0, 0, 0, 0, 0, 0, APPSTATE_MENU}},
        {"pointer at x 4", {{WM_MOUSEMOVE, 4, 200}}, {0, 0, 0, 0, 1, 0, 0, 0, 0, APPSTATE_BATTLE}},
        {"pointer at x 5", {{WM_MOUSEMOVE, 5, 200}}, {}},
        {"pointer at x 796", {{WM_MOUSEMOVE, 796, 200}}, {0, 0, 0, 0, 0, 1, 0, 0, 0, APPSTATE_BATTLE}},
        {"pointer at x 795", {{WM_MOUSEMOVE, 795, 200}}, {}},
        {"an edge over the panel", {{WM_MOUSEMOVE, 2, 550}}, {}},
        {"right drag turns", {{WM_RBUTTONDOWN, 400, 200}, {WM_MOUSEMOVE, 430, 140}},
            {0, 0, 0, 1, 0, 0, -60 * px, -30 * px, 0, APPSTATE_BATTLE}},
        {"right drag let go", {{WM_RBUTTONDOWN, 400, 200}, {WM_RBUTTONUP, 400, 200}, {WM_MOUSEMOVE, 430, 140}},
            {}},
        {"left drag on the sea zooms", {{WM_LBUTTONDOWN, 400, 200}, {WM_MOUSEMOVE, 400, 250}},
            {0, 0, 1, 0, 0, 0, 0, 0, -10.0f, APPSTATE_BATTLE}},
        {"left drag let go", {{WM_LBUTTONDOWN, 400, 200}, {WM_LBUTTONUP, 400, 200}, {WM_MOUSEMOVE, 400, 250}}, {}},
        {"left press on the panel", {{WM_LBUTTONDOWN, 400, 550}, {WM_MOUSEMOVE, 400, 580}}, {}},
        {"right press on the panel", {{WM_RBUTTONDOWN, 400, 550}}, {}},
        {"a drag clears the edges", {{WM_MOUSEMOVE, 4, 200}, {WM_RBUTTONDOWN, 4, 200}},
            {0, 0, 0, 1, 0, 0, 0, 0, 0, APPSTATE_BATTLE}},
        {"no edge during a drag", {{WM_RBUTTONDOWN, 400, 200}, {WM_MOUSEMOVE, 2, 200}},
            {0, 0, 0, 1, 0, 0, 0, 398 * px, 0, APPSTATE_BATTLE}},
        {"a plain move asks nothing", {{WM_MOUSEMOVE, 450, 260}}, {}},
    };
    GameHarness game;
    // Play returns after the game has ended, so the lambda may hold the local table by reference.
    ASSERT_EQ(game.Play(InBattle([&table](GameHarness& g) {
        for (const Route& r : table) {
            SCOPED_TRACE(r.name);
            // The rows share one battle, so each must start from the same state whatever the row
            // before did.
            Reset(g);
            for (const Msg& m : r.messages)
                Send(g, m);
            const Camera* c = g.GetCamera();
            EXPECT_EQ(g.m_abKeyDown[VK_UP], r.expect.keyUp);
            EXPECT_EQ(KeysDown(g), r.expect.keysDown);
            EXPECT_EQ(g.m_bLeftDrag, r.expect.leftDrag);
            EXPECT_EQ(g.m_bRightDrag, r.expect.rightDrag);
            EXPECT_EQ(g.m_bMouseAtLeftEdge, r.expect.leftEdge);
            EXPECT_EQ(g.m_bMouseAtRightEdge, r.expect.rightEdge);
            EXPECT_NEAR(c->m_fPendingPitch, r.expect.dPitch, 1e-6);
            EXPECT_NEAR(c->m_fPendingYaw, r.expect.dYaw, 1e-6);
            EXPECT_NEAR(c->m_fPendingZoom, r.expect.dZoom, 1e-5);
            EXPECT_EQ(g.m_nAppState, r.expect.state);
        }
    })),
        0);
}

// Sets the held state directly and steers for 1000 milliseconds, so the camera's pending values
// equal the rates per second. The left arrow at the left edge still expects -1 and not -2: two
// causes of the same turn do not add up.
TEST(GameInput, HeldKeysAndEdgesAskPerSecond)
{
    struct Rate {
        const char* name;
        int key;  // held, or 0
        int edge;  // -1 left, 1 right, 0 none
        float dYaw, dZoom;
    };
    const std::vector<Rate> rates = {
        {"up arrow", VK_UP, 0, 0.0f, 100.0f},
        {"down arrow", VK_DOWN, 0, 0.0f, -100.0f},
        {"left arrow", VK_LEFT, 0, -1.0f, 0.0f},
        {"right arrow", VK_RIGHT, 0, 1.0f, 0.0f},
        {"left edge", 0, -1, -1.0f, 0.0f},
        {"right edge", 0, 1, 1.0f, 0.0f},
        {"left arrow at the left edge", VK_LEFT, -1, -1.0f, 0.0f},
        {"nothing held", 0, 0, 0.0f, 0.0f},
    };
    GameHarness game;
    ASSERT_EQ(game.Play(InBattle([&rates](GameHarness& g) {
        for (const Rate& r : rates) {
            SCOPED_TRACE(r.name);
            Reset(g);
            // Written straight into the key table, which keeps message routing out of this test; 0
            // stands for no key.
            if (r.key)
                g.m_abKeyDown[r.key] = 1;
            g.m_bMouseAtLeftEdge = r.edge < 0;
            g.m_bMouseAtRightEdge = r.edge > 0;
            g.SteerCamera(1000.0);
            EXPECT_NEAR(g.GetCamera()->m_fPendingYaw, r.dYaw, 1e-5);
            EXPECT_NEAR(g.GetCamera()->m_fPendingZoom, r.dZoom, 1e-4);
            EXPECT_FLOAT_EQ(g.GetCamera()->m_fPendingPitch, 0.0f);
        }
    })),
        0);
}

// Holds the up arrow through real frames, where the camera takes up the requests, and checks that
// the zoom stops at 100.
TEST(GameInput, AHeldArrowZoomsInFramesAndStopsAtTheLimit)
{
    GameHarness game;
    float zoomBefore = 0;
    std::vector<GameHarness::Step> steps = InBattle([](GameHarness&) {});
    steps.push_back({"hold up", [&](GameHarness& g) {
                         // Read before the key is posted, so that the check after the run can
                         // prove the zoom started below the limit.
                         zoomBefore = g.GetCamera()->m_fZoom;
                         // No WM_KEYUP follows, so the key stays held for the rest of the script.
                         g.Post(WM_KEYDOWN, VK_UP, 1);
                         return true;
                     }});
    // The limit is raised from the default 600 frames to 3000, as the zoom needs many frames to
    // get there.
    steps.push_back({"zoomed to the limit", [](GameHarness& g) { return g.GetCamera()->m_fZoom >= 99.9f; },
        3000});
    int limitFrame = 0;
    steps.push_back({"held on", [&](GameHarness& g) {
                         // 0 can mean "not set yet" because frames has been counted up before a
                         // step runs. Reached at frame 500, the step ends at frame 511.
                         if (!limitFrame)
                             limitFrame = g.frames;
                         return g.frames > limitFrame + 10;
                     }});
    ASSERT_EQ(game.Play(steps), 0);
    // A step that runs out of time closes the game by the same message as a finished script, so
    // the step's name is checked as well as the exit status.
    EXPECT_EQ(game.FailedStep(), "");
    EXPECT_LT(zoomBefore, 99.0f);
    EXPECT_LE(game.GetCamera() ? game.GetCamera()->m_fZoom : 0.0f, 100.0f);
}

// Leaves the battle with a key and both buttons down, then returns. The left button is never
// released, so its drag flag can be 0 only if the change of state clears it.
TEST(GameInput, KeysAndDragsHeldIntoTheMenuAreLetGo)
{
    GameHarness game;
    ASSERT_EQ(game.Play(InBattle([](GameHarness& g) {
        Reset(g);
        Send(g, {WM_KEYDOWN, 400, 200, VK_LEFT});
        Send(g, {WM_RBUTTONDOWN, 400, 200});
        Send(g, {WM_LBUTTONDOWN, 400, 200});
        Send(g, {WM_MOUSEMOVE, 2, 200});
        Send(g, {WM_KEYDOWN, 400, 200, VK_ESCAPE});
        // A failure here leaves the lambda and not the test; the step still counts as done and the
        // game closes as usual.
        ASSERT_EQ(g.m_nAppState, APPSTATE_MENU);
        // Let go in the menu: the battle never sees it.
        Send(g, {WM_KEYUP, 400, 200, VK_LEFT});
        Send(g, {WM_RBUTTONUP, 400, 200});
        g.SetAppState(APPSTATE_BATTLE);
        EXPECT_EQ(KeysDown(g), 0);
        EXPECT_EQ(g.m_bLeftDrag, 0);
        EXPECT_EQ(g.m_bRightDrag, 0);
        EXPECT_EQ(g.m_bMouseAtLeftEdge, 0);
        // The drag to x 2 had already asked for a turn, so that request is dropped and what
        // SteerCamera adds comes from keys or edges still held.
        g.GetCamera()->m_fPendingYaw = 0;
        g.SteerCamera(1000.0);
        EXPECT_FLOAT_EQ(g.GetCamera()->m_fPendingYaw, 0.0f) << "nothing keeps turning the camera";
    })),
        0);
}
