/*
 * Computes waits from the caller's clock and the slot kept between calls.
 */
#include "platform/gl_present_pacer.h"

#include <cstdlib>
#include <cstring>

bool GlPresentPacer::Enabled() {
    const char* value = std::getenv("BRINEWAR_VSYNC");
    return !value || std::strcmp(value, "0") != 0;
}

int64_t GlPresentPacer::WaitBefore(int64_t nowNs) {
    if (!Enabled()) {
        started_ = false;
        return 0;
    }
    const int64_t wait = started_ && nowNs < next_ ? next_ - nowNs : 0;
    // With next_ 100 and nowNs 90, the wait is 10 and the next slot 100 + kPeriodNs.
    next_ = started_ && nowNs - next_ < kPeriodNs ? next_ + kPeriodNs : nowNs + kPeriodNs;
    started_ = true;
    return wait;
}
