// Clocks, environment, registry, COM counting, strings and bitmaps.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "platform/win32.h"

namespace {

TEST(Clocks, CounterIsMonotonicAndTicksFollowSleep) {
    LARGE_INTEGER frequency, previous, now;
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    EXPECT_GT(frequency.QuadPart, 0);
    ASSERT_TRUE(QueryPerformanceCounter(&previous));
    // Equal readings pass, since two calls may fall within one count; a step backwards fails.
    for (int i = 0; i < 10000; ++i) {
        QueryPerformanceCounter(&now);
        ASSERT_GE(now.QuadPart, previous.QuadPart);
        previous = now;
    }
    DWORD before = GetTickCount();
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    Sleep(15);
    QueryPerformanceCounter(&now);
    EXPECT_GE(GetTickCount() - before, 15u);
    // Multiplying before dividing keeps the integer division from losing the fraction: at
    // 10,000,000 counts a second, 150,000 counts come to 15 ms.
    EXPECT_GE((now.QuadPart - start.QuadPart) * 1000 / frequency.QuadPart, 15);
    // The starting value came from GetTickCount, so this holds only if both clocks count from
    // about the same moment.
    EXPECT_GE(timeGetTime() - before, 15u);
    EXPECT_FALSE(QueryPerformanceCounter(nullptr));
}

TEST(Environment, VariablesAndSizes) {
    setenv("BRINEWAR_TEST_VALUE", "D:\\media", 1);
    char buffer[32];
    // On success the result leaves out the terminator: the value has 8 characters. With room for
    // just 8 the terminator no longer fits, and the result becomes the 9 bytes needed.
    EXPECT_EQ(GetEnvironmentVariableA("BRINEWAR_TEST_VALUE", buffer, sizeof buffer), 8u);
    EXPECT_STREQ(buffer, "D:\\media");
    EXPECT_EQ(GetEnvironmentVariableA("BRINEWAR_TEST_VALUE", buffer, 8), 9u);  // size needed
    unsetenv("BRINEWAR_TEST_VALUE");
    EXPECT_EQ(GetEnvironmentVariableA("BRINEWAR_TEST_VALUE", buffer, sizeof buffer), 0u);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ENVVAR_NOT_FOUND);
    EXPECT_EQ(GetEnvironmentVariableA(nullptr, buffer, sizeof buffer), 0u);

    char current[1024];
    DWORD length = GetCurrentDirectoryA(sizeof current, current);
    ASSERT_GT(length, 0u);
    // The path starts with a backslash and has no drive letter, and GetFileAttributesA must accept
    // it in that form.
    EXPECT_EQ(current[0], '\\');
    EXPECT_EQ(GetFileAttributesA(current), FILE_ATTRIBUTE_DIRECTORY);
}

TEST(Registry, FindsNothing) {
    // Starts non-null, so the check after the failed open proves that the call itself cleared the
    // handle.
    HKEY key = (HKEY)(uintptr_t)1;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Any", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);
    DWORD size = 512;
    EXPECT_NE(RegQueryValueExA(key, "value", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(nullptr), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "x", 0, KEY_READ, nullptr), ERROR_INVALID_PARAMETER);
}

TEST(Com, InitialisationIsCountedPerThread) {
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    // S_FALSE still counts as an initialisation, so two CoUninitialize calls are needed before
    // S_OK can come back.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE);
    CoUninitialize();
    CoUninitialize();
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    CoUninitialize();
    CoUninitialize();  // one too many: harmless
    // S_OK again shows that the surplus call did not push the count below zero.
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    CoUninitialize();
}

TEST(Strings, CompareAndBoundedCopy) {
    EXPECT_EQ(lstrcmpiA("DX6App", "dx6APP"), 0);
    // Case must be ignored for this order: by raw bytes 'a' (97) would sort after 'A' (65) and
    // turn the sign round.
    EXPECT_LT(lstrcmpiA("abc", "ABD"), 0);
    EXPECT_GT(lstrcmpiA("b", nullptr), 0);
    EXPECT_EQ(lstrcmpiA(nullptr, nullptr), 0);
    // Filled with 'x' so that the terminator found later must have been written by the copy. The
    // size includes it: 4 leaves room for three characters.
    char buffer[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(lstrcpynA(buffer, "abcdef", 4), buffer);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(lstrcpynA(buffer, "abc", 0), nullptr);
}

TEST(Bitmaps, FromFilesOnlyAndDeletedOnce) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 24, SDL_PIXELFORMAT_RGB24);
    ASSERT_NE(surface, nullptr);
    // The process id keeps test processes running at the same time from sharing a file.
    std::string path = std::string(BRINEWAR_BINARY_DIR) + "/win32_test_bitmap_" + std::to_string(getpid()) + ".bmp";
    ASSERT_EQ(SDL_SaveBMP(surface, path.c_str()), 0);
    SDL_FreeSurface(surface);

    HANDLE bitmap = LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteObject(bitmap));
    // Resource names: the executable has none.
    EXPECT_EQ(LoadImageA(GetModuleHandleA(nullptr), path.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION), nullptr);
    EXPECT_EQ(LoadImageA(nullptr, "/no/such.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
    EXPECT_NE(GetStockObject(BLACK_BRUSH), nullptr);
    // Deleting a stock object reports success, unlike the second delete of a bitmap above.
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(std::remove(path.c_str()), 0);
}

TEST(Cursor, ShowCursorCounts) {
    // The result is the count after the call. The hides and shows balance, so the count ends at 0
    // again for later tests in the same process.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(ShowCursor(FALSE), -2);
    EXPECT_EQ(ShowCursor(TRUE), -1);
    EXPECT_EQ(ShowCursor(TRUE), 0);
    EXPECT_TRUE(SetCursorPos(12, -3));
    POINT point;
    EXPECT_TRUE(GetCursorPos(&point));
    EXPECT_EQ(point.x, 12);
    EXPECT_EQ(point.y, -3);
    EXPECT_FALSE(GetCursorPos(nullptr));
}

}  // namespace
