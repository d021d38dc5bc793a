// The system pointer hidden by a count set before video started, as the game hides it before it
// opens its window.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/win32.h"

namespace {

TEST(CursorCount, SetBeforeAnyWindowTakesEffectWithTheFirstOne) {
    // CTest runs each test in a process of its own; a run of the whole program may have started
    // video already.
    if (SDL_WasInit(SDL_INIT_VIDEO)) GTEST_SKIP() << "video started before this test";
    ASSERT_EQ(ShowCursor(FALSE), -1);
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "CURSORTEST";
    ASSERT_NE(RegisterClassA(&wc), 0);
    HWND hwnd = CreateWindowExA(0, "CURSORTEST", "cursor", WS_POPUP | WS_VISIBLE | WS_SYSMENU, 0, 0, 64, 64, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    EXPECT_EQ(ShowCursor(TRUE), 0);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    EXPECT_TRUE(DestroyWindow(hwnd));
    UnregisterClassA("CURSORTEST", nullptr);
}

}  // namespace
