// The waits the present pacer computes against its own clock readings, with pacing on and with
// BRINEWAR_VSYNC=0.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gl_present_pacer.h"

namespace {

// Clock readings and waits are in nanoseconds, so the tables can mix whole periods with multiples
// of Ms.
constexpr int64_t P = GlPresentPacer::kPeriodNs;
constexpr int64_t Ms = 1000000;

// BRINEWAR_VSYNC as given (null: unset) while it lives; the test environment's value after.
class VsyncVariable {
public:
    // Keeps a copy of the old value, because the pointer from getenv may dangle once setenv
    // replaces the variable.
    explicit VsyncVariable(const char* value) {
        const char* old = std::getenv("BRINEWAR_VSYNC");
        hadOld_ = old != nullptr;
        if (old) old_ = old;
        Set(value);
    }
    ~VsyncVariable() { Set(hadOld_ ? old_.c_str() : nullptr); }
    // Static, so a test can switch the value halfway while an earlier object still restores the
    // original at the end of its scope.
    static void Set(const char* value) {
        if (value) setenv("BRINEWAR_VSYNC", value, 1);
        else unsetenv("BRINEWAR_VSYNC");
    }

private:
    bool hadOld_ = false;
    std::string old_;
};

// One call to the pacer: the clock reading passed in and the wait expected back, both in
// nanoseconds.
struct Present {
    int64_t now;
    int64_t wait;
};

TEST(PresentPacer, WaitsForEachPresentsSlot) {
    struct Case {
        const char* what;
        std::vector<Present> presents;
    };
    // A wait ends on a slot of a grid one period apart. In the second row the slots are 1000, 1000
    // + P and 1000 + 2P: the present 4 ms late goes at once, and the one at 1000 + 2P - 1 ms waits
    // 1 ms. In the last row the grid restarts at 2P; keeping the old one would put the next slot
    // at 2P and give a wait of 0.
    const Case cases[] = {
        {"quick frames wait out the rest of their period",
         {{0, 0}, {5 * Ms, P - 5 * Ms}, {P + 3 * Ms, P - 3 * Ms}, {2 * P, P}}},
        {"a frame late by less than a period keeps the grid, the next one waits less",
         {{1000, 0}, {1000 + P + 4 * Ms, 0}, {1000 + 2 * P - 1 * Ms, 1 * Ms}}},
        {"a frame a period or more late starts the grid from itself",
         {{0, 0}, {5 * P / 2, 0}, {5 * P / 2 + 1 * Ms, P - 1 * Ms}}},
        {"a frame late by exactly a period is not followed by one without a wait",
         {{0, 0}, {2 * P, 0}, {2 * P, P}}},
    };
    VsyncVariable on(nullptr);
    for (const Case& c : cases) {
        // A new pacer for each case, as the grid carries over from call to call.
        GlPresentPacer pacer;
        for (size_t i = 0; i < c.presents.size(); ++i)
            EXPECT_EQ(pacer.WaitBefore(c.presents[i].now), c.presents[i].wait) << c.what << ", present " << i;
    }
}

TEST(PresentPacer, OnUnlessTheEnvironmentSaysZero) {
    struct Case {
        const char* value;
        bool paced;
    };
    // An empty value counts as on, just like an unset one.
    const Case cases[] = {{nullptr, true}, {"1", true}, {"", true}, {"0", false}};
    for (const Case& c : cases) {
        VsyncVariable variable(c.value);
        EXPECT_EQ(GlPresentPacer::Enabled(), c.paced) << (c.value ? c.value : "unset");
        GlPresentPacer pacer;
        EXPECT_EQ(pacer.WaitBefore(0), 0);
        EXPECT_EQ(pacer.WaitBefore(1 * Ms), c.paced ? P - 1 * Ms : 0) << (c.value ? c.value : "unset");
    }
}

TEST(PresentPacer, SwitchedOnAgainStartsAFreshGrid) {
    GlPresentPacer pacer;
    VsyncVariable on("1");
    EXPECT_EQ(pacer.WaitBefore(0), 0);
    VsyncVariable::Set("0");
    EXPECT_EQ(pacer.WaitBefore(1 * Ms), 0);
    EXPECT_EQ(pacer.WaitBefore(2 * Ms), 0);
    VsyncVariable::Set("1");
    // The grid begun at 0 is gone: it would have asked for P - 3 ms here. The new one starts at 3
    // ms, so the present at 4 ms waits P - 1 ms.
    EXPECT_EQ(pacer.WaitBefore(3 * Ms), 0);
    EXPECT_EQ(pacer.WaitBefore(4 * Ms), P - 1 * Ms);
}

}  // namespace
