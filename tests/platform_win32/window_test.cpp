// Windows over SDL's offscreen driver: creation messages, the queue, input mapping, activation.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/sdl_bridge.h"
#include "platform/win32.h"

namespace {

// Drives the window layer from both ends: windows are made and read through Win32 calls, while
// input is pushed in as SDL events. A pushed event waits in SDL's queue until it is pumped into
// window messages, which the tests take with TakeUntil or Drain. RecordingProc notes each message
// it is called with in g_seen, cleared before each fixture test, so g_seen shows what was sent or
// dispatched, while messages taken by Drain never reach it. Windows made through Create are
// destroyed when the test ends. The last two tests need no window.
struct Seen {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LPVOID createParam;
};
// Global because a window procedure is a plain function with no object of its own. It has no lock,
// so the procedure must run on one thread at a time.
std::vector<Seen> g_seen;

// For the two creation messages lParam points to a structure that lasts only for the call, so the
// parameter inside it is copied out at once. Recording comes before the default handling, so
// messages that handling sends in turn land behind their cause.
LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    LPVOID createParam = nullptr;
    if (message == WM_CREATE || message == WM_NCCREATE)
        createParam = reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams;
    g_seen.push_back({hwnd, message, wParam, lParam, createParam});
    // The default procedure would destroy the window, so a close that reaches this procedure
    // leaves it alive.
    if (message == WM_CLOSE) return 0;
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class WindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        WNDCLASSA wc{};
        wc.lpfnWndProc = RecordingProc;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        wc.lpszClassName = "TESTWND";
        ASSERT_NE(RegisterClassA(&wc), 0);
    }
    // Unregistered so that a repeated run in the same process can register it again.
    static void TearDownTestSuite() { UnregisterClassA("TESTWND", nullptr); }
    void SetUp() override { g_seen.clear(); }
    void TearDown() override {
        // Also runs for windows a test has destroyed itself; DestroyWindow then just returns
        // false.
        for (HWND hwnd : windows) DestroyWindow(hwnd);
        // Done here and not in the test, so that a test which stops early cannot leave windowed
        // mode on for the next one.
        unsetenv("BRINEWAR_WINDOWED");
    }

    // Asks for the class in lower case although it was registered in upper case, so each window
    // made here also relies on class names ignoring case. A null result is passed on but not
    // stored.
    HWND Create(DWORD exStyle, DWORD style, int width, int height, LPVOID param = nullptr) {
        HWND hwnd = CreateWindowExA(exStyle, "testwnd", "test", style, 0, 0, width, height, nullptr, nullptr,
                                    GetModuleHandleA(nullptr), param);
        if (hwnd) windows.push_back(hwnd);
        return hwnd;
    }
    // Without WS_EX_TOPMOST the window keeps the size asked for, which the mouse test depends on.
    HWND CreatePlain(int width, int height) { return Create(0, WS_POPUP | WS_VISIBLE | WS_SYSMENU, width, height); }

    // Takes queued messages until one with this number comes; the others are dispatched.
    bool TakeUntil(HWND hwnd, UINT message, MSG* found) {
        // With a pause of 1 ms per pass this allows at least about 2 seconds before giving up.
        for (int pass = 0; pass < 2000; ++pass) {
            MSG msg;
            while (PeekMessageA(&msg, hwnd, 0, 0, PM_REMOVE)) {
                // The wanted message is handed over without being dispatched, so the caller
                // decides whether the procedure sees it.
                if (msg.message == message) {
                    *found = msg;
                    return true;
                }
                DispatchMessageA(&msg);
            }
            Sleep(1);
        }
        return false;
    }
    // Everything queued for the window now, in order.
    std::vector<MSG> Drain(HWND hwnd) {
        // Removes without dispatching, so tests use it both to inspect messages and to discard
        // those left over from creation.
        std::vector<MSG> taken;
        MSG msg;
        while (PeekMessageA(&msg, hwnd, 0, 0, PM_REMOVE)) taken.push_back(msg);
        return taken;
    }
    // SDL_PushEvent returns 0 when a filter drops the event and a negative number on failure, so
    // only 1 means it was queued.
    void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); }
    Uint32 SdlId(HWND hwnd) { return SDL_GetWindowID(PlatformGetSdlWindow(hwnd)); }

    std::vector<HWND> windows;
};

TEST_F(WindowTest, CreateDeliversCreateWithItsParameterInsideTheCall) {
    // Only its address matters, as a pointer that must come back unchanged.
    int app = 0;
    HWND hwnd = Create(0, WS_POPUP | WS_SYSMENU, 320, 240, &app);
    ASSERT_NE(hwnd, nullptr);
    ASSERT_GE(g_seen.size(), 4u);
    EXPECT_EQ(g_seen[0].message, WM_NCCREATE);  // earlier messages go to the default procedure
    EXPECT_EQ(g_seen[1].message, WM_CREATE);
    EXPECT_EQ(g_seen[1].createParam, &app);
    EXPECT_EQ(g_seen[1].hwnd, hwnd);
    EXPECT_EQ(g_seen[2].message, WM_SIZE);
    EXPECT_EQ(g_seen[3].message, WM_MOVE);
    // Zero is x 0 and y 0 packed together, the position Create passes.
    EXPECT_EQ(g_seen[3].lParam, 0);

    RECT client;
    ASSERT_TRUE(GetClientRect(hwnd, &client));
    EXPECT_EQ(client.right, 320);
    EXPECT_EQ(client.bottom, 240);
    ASSERT_NE(PlatformGetSdlWindow(hwnd), nullptr);
    EXPECT_TRUE(SDL_GetWindowFlags(PlatformGetSdlWindow(hwnd)) & SDL_WINDOW_OPENGL);

    EXPECT_TRUE(SetPropA(hwnd, "DX6APPPTR", &app));
    // Property names ignore case too. Removing returns the stored pointer, and a later lookup
    // gives null.
    EXPECT_EQ(GetPropA(hwnd, "dx6appptr"), &app);
    EXPECT_EQ(RemovePropA(hwnd, "DX6APPPTR"), &app);
    EXPECT_EQ(GetPropA(hwnd, "DX6APPPTR"), nullptr);
    // A class with windows cannot go away.
    EXPECT_FALSE(UnregisterClassA("TESTWND", nullptr));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_CLASS_HAS_WINDOWS);
}

TEST_F(WindowTest, ActivateAppComesOnceWhenFirstShown) {
    HWND hwnd = Create(0, WS_POPUP | WS_SYSMENU, 200, 100);
    ASSERT_NE(hwnd, nullptr);
    for (const MSG& m : Drain(hwnd)) EXPECT_NE(m.message, WM_ACTIVATEAPP);  // hidden: not yet
    // ShowWindow returns whether the window was visible before the call: false the first time,
    // true the second.
    EXPECT_FALSE(ShowWindow(hwnd, SW_SHOW));
    EXPECT_TRUE(ShowWindow(hwnd, SW_SHOW));
    int activations = 0;
    for (const MSG& m : Drain(hwnd)) {
        if (m.message != WM_ACTIVATEAPP) continue;
        ++activations;
        EXPECT_EQ(m.wParam, (WPARAM)TRUE);
    }
    EXPECT_EQ(activations, 1);

    // The game's loop blocks on GetMessage until this message comes for a visible window.
    HWND shown = CreatePlain(200, 100);
    MSG msg;
    // The filter limits this to messages of the second window, so the activation of the first
    // cannot satisfy it. A result of 0 or -1 stops the test.
    do {
        ASSERT_EQ(GetMessageA(&msg, shown, 0, 0), 1);
    } while (msg.message != WM_ACTIVATEAPP);
    EXPECT_EQ(msg.wParam, (WPARAM)TRUE);
}

TEST_F(WindowTest, PostedMessagesReachTheProcedureThroughDispatch) {
    HWND hwnd = CreatePlain(200, 100);
    HWND other = CreatePlain(200, 100);
    // Creation leaves messages behind; without these drains the first GetMessageA below could
    // return one of them.
    Drain(hwnd);
    Drain(other);
    g_seen.clear();
    ASSERT_TRUE(PostMessageA(other, WM_USER + 9, 0, 0));
    // Each coordinate is packed into 16 bits, so -5 travels as 0xFFFB, and GET_X_LPARAM extends
    // the sign to give -5 again.
    ASSERT_TRUE(PostMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-5, 7)));
    MSG msg;
    // The window filter skips the other window's message.
    ASSERT_EQ(GetMessageA(&msg, hwnd, 0, 0), 1);
    EXPECT_EQ(msg.message, WM_LBUTTONDOWN);
    EXPECT_EQ(GET_X_LPARAM(msg.lParam), -5);
    DispatchMessageA(&msg);
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].hwnd, hwnd);
    EXPECT_EQ(g_seen[0].wParam, MK_LBUTTON);
    POINT cursor;
    ASSERT_TRUE(GetCursorPos(&cursor));
    EXPECT_EQ(cursor.x, -5);  // the cursor is where the last mouse message said
    EXPECT_EQ(cursor.y, 7);
    EXPECT_FALSE(PeekMessageA(&msg, hwnd, 0, 0, PM_REMOVE));
    // PM_NOREMOVE leaves the message in the queue, which is why the next call finds it again.
    ASSERT_TRUE(PeekMessageA(&msg, other, 0, 0, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessageA(&msg, other, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 9);

    // WM_CLOSE handled by the procedure keeps the window; the default procedure destroys it.
    EXPECT_EQ(SendMessageA(hwnd, WM_CLOSE, 0, 0), 0);
    EXPECT_TRUE(IsWindow(hwnd));
    // Called directly, because RecordingProc would swallow the message and keep the window.
    DefWindowProcA(other, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(other));
    EXPECT_FALSE(PostMessageA(other, WM_USER, 0, 0));
    // An invalid window gives -1, not 0, so a loop that tests only for nonzero would go on for
    // ever.
    EXPECT_EQ(GetMessageA(&msg, other, 0, 0), -1);
}

TEST_F(WindowTest, PostFromAnotherThreadReachesABlockedGetMessage) {
    HWND hwnd = CreatePlain(100, 100);
    Drain(hwnd);
    std::thread poster([hwnd] {
        Sleep(20);
        PostMessageA(hwnd, WM_APP + 3, 11, 22);
    });
    MSG msg;
    // The range from WM_APP to WM_APP + 10 holds the posted number and passes over any other
    // message that arrives meanwhile.
    ASSERT_EQ(GetMessageA(&msg, hwnd, WM_APP, WM_APP + 10), 1);
    poster.join();
    EXPECT_EQ(msg.message, WM_APP + 3);
    EXPECT_EQ(msg.hwnd, hwnd);
    EXPECT_EQ(msg.lParam, 22);
}

TEST_F(WindowTest, QuitMessageEndsGetMessage) {
    HWND hwnd = CreatePlain(100, 100);
    Drain(hwnd);
    PostQuitMessage(4);
    MSG msg;
    // The quit belongs to the thread and not to a window, yet it comes through the window filter.
    // It is used up here, so the peek below finds no second one.
    EXPECT_EQ(GetMessageA(&msg, hwnd, 0, 0), 0);
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 4u);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(WindowTest, MouseMapsThroughTheLetterboxIntoModePixels) {
    HWND hwnd = CreatePlain(1000, 500);
    ASSERT_NE(hwnd, nullptr);
    int w = 0, h = 0;
    SDL_GetWindowSize(PlatformGetSdlWindow(hwnd), &w, &h);
    // The numbers below hold only for a window of exactly this size, so any other size stops the
    // test here.
    ASSERT_EQ(w, 1000);
    ASSERT_EQ(h, 500);
    // 800 x 600 in 1000 x 500: scale 5/6, 667 x 500 centred at x 166.
    PlatformSetDisplayMode(hwnd, 800, 600);
    RECT client;
    GetClientRect(hwnd, &client);
    // The client area is given in mode pixels, while the SDL window itself measures 1000 x 500.
    EXPECT_EQ(client.right, 800);
    EXPECT_EQ(client.bottom, 600);
    Drain(hwnd);
    // Each mode coordinate is the window coordinate less the picture's offset, times 6/5, rounded
    // to nearest. For x, 500 gives 334 * 1.2 = 400.8, so 401; 832 gives 799.2, so 799; 100 gives
    // -79.2, so -79. For y the offset is 0, and 499 gives 598.8, so 599.
    struct Case {
        int windowX, windowY, modeX, modeY;
    } cases[] = {
        {500, 250, 401, 300},
        {166, 0, 0, 0},
        {832, 499, 799, 599},
        {833, 0, 800, 0},   // just right of the picture
        {100, 10, -79, 12},  // in the left bar: negative, sign-extended
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windowX);
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = SdlId(hwnd);
        event.motion.x = c.windowX;
        event.motion.y = c.windowY;
        Push(event);
        MSG msg;
        ASSERT_TRUE(TakeUntil(hwnd, WM_MOUSEMOVE, &msg));
        EXPECT_EQ(GET_X_LPARAM(msg.lParam), c.modeX);
        EXPECT_EQ(GET_Y_LPARAM(msg.lParam), c.modeY);
        POINT cursor;
        GetCursorPos(&cursor);
        // The cursor position is in mode pixels as well, matching the message.
        EXPECT_EQ(cursor.x, c.modeX);
        EXPECT_EQ(cursor.y, c.modeY);
    }

    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.windowID = SdlId(hwnd);
    press.button.button = SDL_BUTTON_RIGHT;
    press.button.x = 500;
    press.button.y = 250;
    Push(press);
    MSG msg;
    ASSERT_TRUE(TakeUntil(hwnd, WM_RBUTTONDOWN, &msg));
    // wParam holds the buttons as they are after the event, so the flag is set in the press and
    // gone in the release.
    EXPECT_TRUE(msg.wParam & MK_RBUTTON);
    EXPECT_EQ(msg.lParam, MAKELPARAM(401, 300));
    press.type = SDL_MOUSEBUTTONUP;
    Push(press);
    ASSERT_TRUE(TakeUntil(hwnd, WM_RBUTTONUP, &msg));
    EXPECT_FALSE(msg.wParam & MK_RBUTTON);
}

TEST_F(WindowTest, KeysBecomeVirtualKeysAndCharacters) {
    HWND hwnd = CreatePlain(100, 100);
    Drain(hwnd);
    struct Case {
        SDL_Keycode key;
        WPARAM vk;
    } cases[] = {{SDLK_ESCAPE, VK_ESCAPE}, {SDLK_LEFT, VK_LEFT}, {SDLK_DOWN, VK_DOWN}, {SDLK_a, 'A'},
                 {SDLK_7, '7'},           {SDLK_F3, VK_F1 + 2}, {SDLK_KP_ENTER, VK_RETURN}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vk);
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.windowID = SdlId(hwnd);
        event.key.keysym.sym = c.key;
        Push(event);
        MSG msg;
        ASSERT_TRUE(TakeUntil(hwnd, WM_KEYDOWN, &msg));
        EXPECT_EQ(msg.wParam, c.vk);
        // The high bit means the key is down. It must be set once the key message has been taken
        // and clear again after the release.
        EXPECT_TRUE(GetKeyState(static_cast<int>(c.vk)) & 0x8000);
        // Translated after dispatch: control keys give their character on a later pass.
        TranslateMessage(&msg);
        std::vector<MSG> later = Drain(hwnd);
        // Letters and digits get their character from SDL's text event, tested below. If the key
        // produced one as well, each typed letter would arrive twice.
        bool control = c.vk == VK_ESCAPE || c.vk == VK_RETURN;
        ASSERT_EQ(later.size(), control ? 1u : 0u);
        if (control) {
            EXPECT_EQ(later[0].message, WM_CHAR);
            EXPECT_EQ(later[0].wParam, c.vk);
        }
        event.type = SDL_KEYUP;
        Push(event);
        ASSERT_TRUE(TakeUntil(hwnd, WM_KEYUP, &msg));
        EXPECT_FALSE(GetKeyState(static_cast<int>(c.vk)) & 0x8000);
    }

    // Text: one WM_CHAR per ASCII byte; multi-byte characters are dropped.
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = SdlId(hwnd);
    // C3 A9 is one accented letter in UTF-8. Both its bytes must go, leaving the three ASCII
    // characters.
    std::strcpy(text.text.text, "a\xC3\xA9(&");
    Push(text);
    PlatformPumpEvents();
    std::string typed;
    for (const MSG& m : Drain(hwnd))
        if (m.message == WM_CHAR) typed += static_cast<char>(m.wParam);
    EXPECT_EQ(typed, "a(&");
}

TEST_F(WindowTest, QuitRequestAndWindowCloseGiveOneClose) {
    HWND hwnd = CreatePlain(100, 100);
    Drain(hwnd);
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SdlId(hwnd);
    Push(close);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    // Both events are pending when the pump runs, as happens when closing the last window makes
    // SDL send a quit as well.
    PlatformPumpEvents();
    int closes = 0;
    // Each comparison adds 0 or 1, so this counts the close messages.
    for (const MSG& m : Drain(hwnd)) closes += m.message == WM_CLOSE;
    EXPECT_EQ(closes, 1);
}

TEST_F(WindowTest, FullScreenIsDesktopSizedUnlessWindowedForDevelopment) {
    SDL_DisplayMode desktop;
    // A topmost popup is treated as full screen, so the 640 x 480 asked for gives way to the
    // desktop size.
    HWND full = Create(WS_EX_TOPMOST, WS_POPUP | WS_VISIBLE, 640, 480);
    ASSERT_NE(full, nullptr);
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    int w = 0, h = 0;
    SDL_GetWindowSize(PlatformGetSdlWindow(full), &w, &h);
    EXPECT_EQ(w, desktop.w);
    EXPECT_EQ(h, desktop.h);
    EXPECT_TRUE(SDL_GetWindowFlags(PlatformGetSdlWindow(full)) & SDL_WINDOW_BORDERLESS);

    // Set between the two creations, so the second window differs from the first only by this
    // variable.
    setenv("BRINEWAR_WINDOWED", "1", 1);
    HWND dev = Create(WS_EX_TOPMOST, WS_POPUP | WS_VISIBLE, 640, 480);
    ASSERT_NE(dev, nullptr);
    // In windowed mode a change of display mode resizes the window itself, here from 640 x 480 to
    // 800 x 600.
    PlatformSetDisplayMode(dev, 800, 600);
    SDL_GetWindowSize(PlatformGetSdlWindow(dev), &w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    int modeW = 0, modeH = 0;
    EXPECT_TRUE(PlatformGetDisplayMode(dev, &modeW, &modeH));
    EXPECT_EQ(modeW, 800);
    EXPECT_FALSE(PlatformGetDisplayMode(nullptr, &modeW, &modeH));
    EXPECT_EQ(PlatformGetSdlWindow((HWND)(uintptr_t)0x1234), nullptr);
}

TEST(Letterbox, LargestCentredUniformScale) {
    // The scale is the smaller of the two ratios. For 1920 x 1080 these are 2.4 and 1.8, so the
    // width is 800 * 1.8 = 1440 and x is (1920 - 1440) / 2 = 240. For 1000 x 500 the width 666.7
    // rounds to 667 and half the remaining 333 drops to 166. An area without width gives an empty
    // box with scale 0.
    struct Case {
        int areaW, areaH, modeW, modeH;
        PlatformLetterbox expected;
    } cases[] = {
        {800, 600, 800, 600, {0, 0, 800, 600, 1.0}},
        {1920, 1080, 800, 600, {240, 0, 1440, 1080, 1.8}},
        {1000, 500, 800, 600, {166, 0, 667, 500, 500.0 / 600}},
        {640, 960, 640, 480, {0, 240, 640, 480, 1.0}},
        {0, 600, 800, 600, {0, 0, 0, 0, 0.0}},
    };
    for (const Case& c : cases) {
        PlatformLetterbox box = PlatformComputeLetterbox(c.areaW, c.areaH, c.modeW, c.modeH);
        EXPECT_EQ(box.x, c.expected.x);
        EXPECT_EQ(box.y, c.expected.y);
        EXPECT_EQ(box.width, c.expected.width);
        EXPECT_EQ(box.height, c.expected.height);
        // Scales such as 1.8 and 5/6 have no exact binary form, so the comparison allows a few
        // units in the last place.
        EXPECT_DOUBLE_EQ(box.scale, c.expected.scale);
    }
}

TEST(WindowArguments, BadHandlesAndClassesFail) {
    // A made-up value that no creation returned. The calls below must answer it with their failure
    // result.
    HWND bad = (HWND)(uintptr_t)0x4321;
    RECT rect;
    MSG msg;
    EXPECT_FALSE(GetClientRect(bad, &rect));
    EXPECT_FALSE(SetPropA(bad, "x", nullptr));
    EXPECT_FALSE(DestroyWindow(bad));
    EXPECT_FALSE(ShowWindow(bad, SW_SHOW));
    EXPECT_EQ(SendMessageA(bad, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PeekMessageA(&msg, bad, 0, 0, PM_REMOVE));
    EXPECT_FALSE(PeekMessageA(nullptr, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(DispatchMessageA(nullptr), 0);
    EXPECT_EQ(CreateWindowExA(0, "NOSUCHCLASS", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(RegisterClassA(nullptr), 0);
    EXPECT_FALSE(UnregisterClassA("NOSUCHCLASS", nullptr));
    // Tells an unknown class apart from one that is refused because it still has windows.
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_CLASS_DOES_NOT_EXIST);
}

}  // namespace
