// Keeps presents to a 60 Hz display's refresh where the GL driver cannot wait for it itself
// (no swap interval, or a surface that is never shown). It only computes the waits, against
// the clock readings it is given; the caller sleeps.
#pragma once

#include <cstdint>

class GlPresentPacer {
public:
    static constexpr int64_t kPeriodNs = 1000000000 / 60;

    // Pacing is on unless the environment has BRINEWAR_VSYNC=0. Read again at every call, so
    // that a program may switch it while it runs.
    static bool Enabled();

    // Nanoseconds to wait, at clock reading `nowNs`, before presenting: presents fall on a grid
    // of one period. A present later than its slot by a whole period or more starts the grid
    // again from itself, so that a slow frame is not followed by a burst of quick ones. 0 when
    // pacing is off.
    int64_t WaitBefore(int64_t nowNs);

private:
    bool started_ = false;
    int64_t next_ = 0;  // the slot of the next present
};
