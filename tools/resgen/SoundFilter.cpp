/*
 * Turns a corner frequency and a q into the coefficients that Process runs on. A new section
 * starts with silent history, so a sweep builds one just for its coefficients and passes it to
 * Retune on the running filter.
 */
#include "tools/resgen/SoundFilter.h"

#include <algorithm>
#include <cmath>

#include "tools/resgen/SoundSynth.h"

namespace resgen {
namespace sound {

namespace {

struct Coefficients {
    float cosw, alpha;
};

Coefficients Prepare(float frequency, float q) {
    // The cap, 19845 Hz at a rate of 44100, keeps w below pi; past it the sine, and with it alpha,
    // would turn negative and the filter unstable.
    const float w = 2.0f * kPi * std::min(frequency, kRate * 0.45f) / kRate;
    return {std::cos(w), std::sin(w) / (2.0f * q)};
}

}  // namespace

// Dividing by a0 here spares Process that division on each sample.
SoundFilter SoundFilter::Normalized(float b0, float b1, float b2, float a0, float a1, float a2) {
    SoundFilter f;
    f.b0 = b0 / a0;
    f.b1 = b1 / a0;
    f.b2 = b2 / a0;
    f.a1 = a1 / a0;
    f.a2 = a2 / a0;
    return f;
}

SoundFilter SoundFilter::LowPass(float frequency, float q) {
    const Coefficients c = Prepare(frequency, q);
    return Normalized((1 - c.cosw) / 2, 1 - c.cosw, (1 - c.cosw) / 2, 1 + c.alpha, -2 * c.cosw, 1 - c.alpha);
}

SoundFilter SoundFilter::HighPass(float frequency, float q) {
    const Coefficients c = Prepare(frequency, q);
    return Normalized((1 + c.cosw) / 2, -(1 + c.cosw), (1 + c.cosw) / 2, 1 + c.alpha, -2 * c.cosw, 1 - c.alpha);
}

SoundFilter SoundFilter::BandPass(float frequency, float q) {
    const Coefficients c = Prepare(frequency, q);
    return Normalized(c.alpha, 0, -c.alpha, 1 + c.alpha, -2 * c.cosw, 1 - c.alpha);
}

}  // namespace sound
}  // namespace resgen
