#include <gtest/gtest.h>

#include "platform/dplay_reply_budget.h"

namespace {

using dplay::ReplyBudget;

// Addresses in network byte order do not matter to the budget: any distinct numbers do.
uint32_t Machine(uint32_t n) { return 0x0A000000u + n; }

TEST(ReplyBudget, OneAddressGetsItsBurstThenFiveASecond) {
    ReplyBudget budget;
    const uint32_t a = Machine(1);
    struct Step {
        DWORD at;
        int asks;
        int granted;
    } steps[] = {
        {1000, 7, 5},  // the burst, and no more
        {1100, 1, 0},  // half a reply has come back
        {1200, 2, 1},
        {1400, 1, 1},
        {9000, 9, 5},  // a long silence still gives only the burst
    };
    for (const Step& s : steps) {
        int granted = 0;
        for (int i = 0; i < s.asks; ++i) granted += budget.Take(a, s.at);
        EXPECT_EQ(granted, s.granted) << "at " << s.at;
    }
    // Another address has a bucket of its own.
    EXPECT_TRUE(budget.Take(Machine(2), 9000));
}

TEST(ReplyBudget, ACrowdEachAskingOnceASecondIsAnsweredInFull) {
    ReplyBudget budget;
    // 300 machines over three seconds, each at its own moment of the second, and one more asking
    // three times a second as a guest does within its wait.
    int granted = 0, asked = 0;
    for (DWORD second = 0; second < 3; ++second)
        for (uint32_t m = 0; m < 300; ++m, ++asked) {
            const DWORD at = 5000 + 1000 * second + m * 10 / 3;
            granted += budget.Take(Machine(m), at);
            if (m % 100 == 0) {
                granted += budget.Take(Machine(999), at);
                ++asked;
            }
        }
    EXPECT_EQ(granted, asked);
}

TEST(ReplyBudget, AllAddressesTogetherGetTheSharedCap) {
    ReplyBudget budget;
    int granted = 0;
    for (uint32_t m = 0; m < 3000; ++m) granted += budget.Take(Machine(m), 100);
    EXPECT_EQ(granted, int(ReplyBudget::kInAll));
    // A tenth of a second later a tenth of the cap has come back, for anyone.
    granted = 0;
    for (uint32_t m = 5000; m < 5400; ++m) granted += budget.Take(Machine(m), 200);
    EXPECT_EQ(granted, int(ReplyBudget::kInAll / 10));
}

}  // namespace
