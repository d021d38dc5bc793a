// Building blocks of the synthesised sounds: a seeded random source, filters, envelopes and
// buffers at 44100 Hz. Samples are floats in -1..1.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/resgen/SoundFilter.h"
#include "tools/resgen/SoundRandom.h"

namespace resgen {
namespace sound {

const int kRate = 44100;
const float kPi = 3.14159265358979f;

using Mono = std::vector<float>;

struct Stereo {
    Mono left, right;
    explicit Stereo(size_t frames = 0) : left(frames), right(frames) {}
    size_t Frames() const { return left.size(); }
};

inline size_t Samples(float seconds) { return static_cast<size_t>(seconds * kRate); }

// Attack, then exponential decay to -60 dB after `decay` seconds.
float Envelope(float t, float attack, float decay);

// White noise through a filter, `seconds` long.
Mono FilteredNoise(SoundRandom& random, float seconds, SoundFilter filter);

// Adds `source` into `target` from sample `at`, scaled; in a loop (wrap) tails that pass the end
// continue at the start, so the buffer joins itself without a seam.
void MixInto(Mono& target, const Mono& source, size_t at, float gain, bool wrap = false);

// Scales the buffer so that its largest sample is `peak`.
void Normalize(Mono& samples, float peak);
void Normalize(Stereo& samples, float peak);

// A short linear fade in and out against clicks at the ends of a one-shot sound.
void FadeEnds(Mono& samples, float inSeconds, float outSeconds);

}  // namespace sound
}  // namespace resgen
