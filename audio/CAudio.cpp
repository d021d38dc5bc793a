/*
 * Converts volume and pan values to the integer units of DirectSound buffers.
 */
#include "audio/CAudio.h"

#include <algorithm>
#include <cmath>

// With a range of 5000, v = 0.25 gives 5000 * 0.5 - 5000 = -2500, or -25 dB.
LONG CAudio::VolumeToHundredths(float v, float range) {
    // Written as a negation so that NaN also ends in silence.
    if (!(v > 0.0f)) return DSBVOLUME_MIN;
    const double clamped = std::min(1.0f, v);
    return std::max<LONG>(DSBVOLUME_MIN, static_cast<LONG>(range * std::sqrt(clamped) - range));
}

// A pan of 0.5 gives 5000.
LONG CAudio::PanToHundredths(float p) {
    const float clamped = std::clamp(p, -1.0f, 1.0f);
    return static_cast<LONG>(clamped * 10000.0f);
}
