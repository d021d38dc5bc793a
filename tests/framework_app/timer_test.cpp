// The frame timer, driven by a scripted clock instead of the machine's.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "framework/CDX6App.h"

namespace {

class ScriptedClockApp : public CDX6App {
public:
    std::deque<int64_t> readings;

protected:
    BOOL ReadCounter(LARGE_INTEGER* pCounter) override
    {
        pCounter->QuadPart = Next();
        return TRUE;
    }
    DWORD ReadTickCount() override { return static_cast<DWORD>(Next()); }

private:
    int64_t Next()
    {
        int64_t value = readings.front();
        readings.pop_front();
        return value;
    }
};

}  // namespace

TEST(UpdateTimer, FirstFrameAfterStartHasZeroDurationOnBothPaths)
{
    for (int64_t frequency : { int64_t { 0 }, int64_t { 1000000 } }) {
        ScriptedClockApp app;
        app.m_nCounterFrequency = frequency;
        app.readings = { 5000, 5016 };
        app.UpdateTimer();
        EXPECT_EQ(app.m_fFrameTime, 0.0) << "frequency " << frequency;
        EXPECT_EQ(app.m_bTimerStarted, 1);
        app.UpdateTimer();
        const double expected = frequency == 0 ? 16.0 : 16.0 / 1000.0;
        EXPECT_DOUBLE_EQ(app.m_fFrameTime, expected) << "frequency " << frequency;
        EXPECT_DOUBLE_EQ(app.m_fTime, frequency == 0 ? 5016.0 : 5016.0 * 1000.0 / 1000000.0);
    }
}

TEST(UpdateTimer, CounterBelowLastReadingCountsFromOrigin)
{
    ScriptedClockApp app;
    app.m_nCounterFrequency = 1000;
    app.readings = { 900, 950, 30 };
    app.UpdateTimer();
    app.UpdateTimer();
    app.UpdateTimer();
    EXPECT_DOUBLE_EQ(app.m_fFrameTime, 30.0);
    EXPECT_DOUBLE_EQ(app.m_fTime, 30.0);
}

TEST(UpdateTimer, TickCountWrapGivesTheShortInterval)
{
    ScriptedClockApp app;
    app.m_nCounterFrequency = 0;
    app.readings = { 0xFFFFFFF0u, 0x00000010u };
    app.UpdateTimer();
    app.UpdateTimer();
    EXPECT_DOUBLE_EQ(app.m_fFrameTime, 32.0);
    EXPECT_DOUBLE_EQ(app.m_fTime, 16.0);
}

// Steady 10 ms frames: the text shows 100 once a second has been accumulated, and the remainder
// beyond the second brings the next update forward.
TEST(UpdateTimer, FramesPerSecondKeepsTheRemainder)
{
    struct Case {
        int64_t frequency;  // 0: tick path in milliseconds
        int64_t step;  // per frame, in counts
    };
    for (const Case& c : { Case { 0, 10 }, Case { 1000, 10 }, Case { 3000000, 30000 } }) {
        ScriptedClockApp app;
        app.m_nCounterFrequency = c.frequency;
        for (int i = 0; i <= 250; ++i)
            app.readings.push_back(i * c.step);
        EXPECT_STREQ(app.m_szFPS, "---");
        app.UpdateTimer();  // base reading, zero duration, counts as a frame
        for (int frame = 1; frame < 100; ++frame)
            app.UpdateTimer();
        EXPECT_STREQ(app.m_szFPS, "---") << "after 99 frames of 10 ms, frequency " << c.frequency;
        app.UpdateTimer();  // 1000 ms accumulated over 101 frames
        EXPECT_STREQ(app.m_szFPS, "101") << "frequency " << c.frequency;
        for (int frame = 0; frame < 99; ++frame)
            app.UpdateTimer();
        EXPECT_STREQ(app.m_szFPS, "101");
        app.UpdateTimer();
        EXPECT_STREQ(app.m_szFPS, "100") << "frequency " << c.frequency;
    }
}

// A remainder carried over: 300 ms frames reach a second after 4 frames (1200 ms), keep 200 ms,
// and reach the next second after 3 more frames (200 + 900 = 1100 ms).
TEST(UpdateTimer, RemainderBringsTheNextUpdateForward)
{
    ScriptedClockApp app;
    app.m_nCounterFrequency = 0;
    for (int i = 0; i <= 8; ++i)
        app.readings.push_back(1000 + i * 300);
    app.UpdateTimer();  // base
    for (int i = 0; i < 3; ++i)
        app.UpdateTimer();
    EXPECT_STREQ(app.m_szFPS, "---");
    app.UpdateTimer();
    EXPECT_STREQ(app.m_szFPS, "5");
    EXPECT_EQ(app.m_nTickAccumulator, 200u);
    app.UpdateTimer();
    app.UpdateTimer();
    EXPECT_STREQ(app.m_szFPS, "5");
    app.UpdateTimer();
    EXPECT_STREQ(app.m_szFPS, "3");
    EXPECT_EQ(app.m_nTickAccumulator, 100u);
}
