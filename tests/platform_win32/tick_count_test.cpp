// The tick count counts from the machine's start, so every launch of the game reads its own.
#include <gtest/gtest.h>

#include <time.h>

#include <cstdio>
#include <cstdlib>

#include "platform/win32.h"

namespace {

DWORD MonotonicMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // The sum is made in 64 bits and then cut to the low 32, so it wraps as a DWORD tick count
    // does. 5 s and 250,000,000 ns give 5250.
    return static_cast<DWORD>(uint64_t(now.tv_sec) * 1000u + uint64_t(now.tv_nsec) / 1000000u);
}

DWORD TickOfALaunch() {
    std::FILE* probe = popen(TICK_PROBE, "r");
    if (!probe) return 0;
    unsigned tick = 0;
    const int read = std::fscanf(probe, "%u", &tick);
    EXPECT_EQ(pclose(probe), 0);
    EXPECT_EQ(read, 1);
    return tick;
}

TEST(TickCount, ReadsTheMillisecondsSinceTheMachineStarted) {
    const DWORD before = MonotonicMilliseconds();
    // Read between two machine readings, it must lie within them. With 1000 and 1002 around it,
    // 1001 gives 1 <= 2, while 999 wraps to 4294967295 and fails.
    const DWORD tick = GetTickCount();
    const DWORD after = MonotonicMilliseconds();
    // Unsigned differences: right across the 32-bit wrap too.
    EXPECT_LE(tick - before, after - before) << "tick " << tick << ", machine " << before;
    const DWORD time = timeGetTime();
    EXPECT_LE(time - before, MonotonicMilliseconds() - before) << "time " << time << ", machine " << before;
}

TEST(TickCount, TwoLaunchesReadCountsAsFarApartAsTheLaunches) {
    const DWORD first = TickOfALaunch();
    Sleep(100);
    const DWORD second = TickOfALaunch();
    // A count starting anew in each process would give nearly equal values here. Two failed
    // launches, both 0, fail too.
    EXPECT_GE(second - first, 100u) << first << " then " << second;
    EXPECT_LT(second - first, 60000u) << first << " then " << second;
}

}  // namespace
