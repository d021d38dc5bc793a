// Clocks and sleeping. Every clock here is monotonic: wall-clock changes never move game time.
#include <time.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/time_testing.h"
#include "platform/win32.h"

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<DWORD> g_tickShift{0};

// The monotonic clock counts from the machine's start, as the tick count does, so two launches
// read different counts. It wraps after 49.7 days: whoever compares counts subtracts them.
DWORD MillisecondsSinceBoot() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const uint64_t ms = uint64_t(now.tv_sec) * 1000u + uint64_t(now.tv_nsec) / 1000000u;
    return static_cast<DWORD>(ms) + g_tickShift.load();
}

}  // namespace

void PlatformSetTickShift(DWORD milliseconds) { g_tickShift = milliseconds; }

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

DWORD GetTickCount() { return MillisecondsSinceBoot(); }

DWORD timeGetTime() { return MillisecondsSinceBoot(); }

void Sleep(DWORD milliseconds) {
    if (milliseconds == 0) {
        std::this_thread::yield();
    } else if (milliseconds == INFINITE) {
        for (;;) std::this_thread::sleep_for(std::chrono::hours(24));
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
}
