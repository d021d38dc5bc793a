/*
 * Shapes, mixes and levels the float buffers that sounds are built from. The functions keep no
 * state of their own: they work on the buffers, random source and filter passed in.
 */
#include "tools/resgen/SoundSynth.h"

#include <algorithm>

namespace resgen {
namespace sound {

float Envelope(float t, float attack, float decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    // exp(-6.9) is about 0.001, which is -60 dB. With an attack of 0 the division above is not
    // reached.
    return std::exp(-6.9f * (t - attack) / decay);
}

Mono FilteredNoise(SoundRandom& random, float seconds, SoundFilter filter) {
    Mono out(Samples(seconds));
    for (float& s : out) s = filter.Process(random.Signed());
    return out;
}

void MixInto(Mono& target, const Mono& source, size_t at, float gain, bool wrap) {
    const size_t size = target.size();
    if (size == 0) return;
    for (size_t i = 0; i < source.size(); ++i) {
        size_t index = at + i;
        if (index >= size) {
            if (!wrap) break;
            // In a loop of 100 samples, index 105 lands on 5; the modulo also covers sources
            // longer than the loop.
            index %= size;
        }
        target[index] += source[i] * gain;
    }
}

void Normalize(Mono& samples, float peak) {
    float largest = 0;
    for (float s : samples) largest = std::max(largest, std::fabs(s));
    // A silent buffer stays as it is, which avoids dividing by zero.
    if (largest > 0)
        for (float& s : samples) s *= peak / largest;
}

void Normalize(Stereo& samples, float peak) {
    float largest = 0;
    // One peak is taken over both sides, so their balance is kept.
    for (size_t i = 0; i < samples.Frames(); ++i)
        largest = std::max({largest, std::fabs(samples.left[i]), std::fabs(samples.right[i])});
    if (largest == 0) return;
    for (size_t i = 0; i < samples.Frames(); ++i) {
        samples.left[i] *= peak / largest;
        samples.right[i] *= peak / largest;
    }
}

void FadeEnds(Mono& samples, float inSeconds, float outSeconds) {
    const size_t in = std::min(samples.size(), Samples(inSeconds));
    const size_t out = std::min(samples.size(), Samples(outSeconds));
    // The first and last samples become exactly 0; in a short sound the two fades may overlap.
    for (size_t i = 0; i < in; ++i) samples[i] *= float(i) / in;
    for (size_t i = 0; i < out; ++i) samples[samples.size() - 1 - i] *= float(i) / out;
}

}  // namespace sound
}  // namespace resgen
