// Clocks and sleeping. Every clock here is monotonic: wall-clock changes never move game time.
#include <chrono>
#include <thread>

#include "platform/win32.h"

namespace {

using Clock = std::chrono::steady_clock;

// Tick counts start near zero with the process, as the original's start near boot.
const Clock::time_point g_start = Clock::now();

DWORD MillisecondsSinceStart() {
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - g_start);
    return static_cast<DWORD>(elapsed.count());  // wraps after 49.7 days, like the original
}

}  // namespace

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    if (!frequency) return FALSE;
    frequency->QuadPart = 1000000000;  // the counter counts nanoseconds
    return TRUE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* counter) {
    if (!counter) return FALSE;
    counter->QuadPart = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
    return TRUE;
}

DWORD GetTickCount() { return MillisecondsSinceStart(); }

DWORD timeGetTime() { return MillisecondsSinceStart(); }

void Sleep(DWORD milliseconds) {
    if (milliseconds == 0) {
        std::this_thread::yield();
    } else if (milliseconds == INFINITE) {
        for (;;) std::this_thread::sleep_for(std::chrono::hours(24));
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
}
