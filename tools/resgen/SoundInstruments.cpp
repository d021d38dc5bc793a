/*
 * Synthesises single notes and drum strokes, each in a buffer of its own that the caller mixes in
 * at its start time. Reed sums harmonics, Pluck runs noise round a delay line, and the drums shape
 * a falling sine or filtered noise. Pluck, Clap and Shaker draw from the caller's random sequence,
 * so the order of calls affects the samples.
 */
#include "tools/resgen/SoundInstruments.h"

#include <algorithm>

namespace resgen {
namespace sound {

namespace {

const float kRelease = 0.12f;

}  // namespace

float NoteFrequency(int midi) { return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f); }

Mono Reed(float frequency, float seconds, float brightness) {
    // The release comes on top of the asked length: a note of 0.5 s fills 0.62 s and may overlap
    // the next.
    Mono out(Samples(seconds + kRelease));
    // Brightness 0 gives 4 harmonics, 0.8 gives 8 and 1 gives 10.
    const int harmonics = 4 + static_cast<int>(brightness * 6);
    const float detune[2] = {1.0f, 1.0035f};
    float phase[2] = {0, 0};
    SoundFilter tone = SoundFilter::LowPass(1800 + 3000 * brightness, 0.7f);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / kRate;
        const float vibrato = 1 + 0.004f * std::sin(2 * kPi * 5.5f * t) * std::min(1.0f, t / 0.4f);
        float s = 0;
        for (int v = 0; v < 2; ++v) {
            phase[v] += 2 * kPi * frequency * detune[v] * vibrato / kRate;
            // Taking off a whole turn keeps the float precise in long notes, and is inaudible
            // because harmonic k then loses k whole turns.
            if (phase[v] > 2 * kPi) phase[v] -= 2 * kPi;
            for (int k = 1; k <= harmonics; ++k) s += std::sin(k * phase[v]) * (k % 2 ? 1.0f : 0.6f) / k;
        }
        float envelope = std::min(1.0f, t / 0.025f) * (0.85f + 0.15f * std::exp(-t * 6));
        if (t > seconds) envelope *= std::max(0.0f, 1 - (t - seconds) / kRelease);
        out[i] = tone.Process(s * 0.5f) * envelope;
    }
    return out;
}

Mono Pluck(SoundRandom& random, float frequency, float seconds) {
    // Karplus-Strong: a noise burst circulating in a delay line one period long, softened on
    // every pass.
    const size_t period = std::max<size_t>(2, static_cast<size_t>(kRate / frequency));
    std::vector<float> line(period);
    SoundFilter soften = SoundFilter::LowPass(frequency * 6, 0.7f);
    for (float& s : line) s = random.Signed();
    // Softened twice round the line, so that its end joins its start without a click.
    for (int pass = 0; pass < 2; ++pass)
        for (float& s : line) s = soften.Process(s);
    Mono out(Samples(seconds));
    // Each slot is damped once per period, so seconds * frequency times in all: 0.8 s at 220 Hz is
    // 176 passes at about 0.96.
    const float loss = std::pow(0.001f, 1.0f / (seconds * frequency));  // -60 dB after `seconds`
    size_t at = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const size_t next = (at + 1) % period;
        const float s = line[at];
        // Averaging with the neighbour dulls the high partials first, as on a real string. The
        // neighbour still holds the previous pass's value.
        line[at] = 0.5f * (line[at] + line[next]) * loss;
        at = next;
        const float t = float(i) / kRate;
        out[i] = s * std::min(1.0f, t / 0.002f);
    }
    FadeEnds(out, 0.0f, 0.03f);
    return out;
}

Mono Kick() {
    Mono out(Samples(0.35f));
    float phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / kRate;
        // The pitch drops from 120 Hz towards 50; summing the phase keeps the wave continuous
        // while it moves.
        phase += 2 * kPi * (50 + 70 * std::exp(-t * 30)) / kRate;
        out[i] = std::sin(phase) * Envelope(t, 0.002f, 0.3f);
    }
    return out;
}

Mono Clap(SoundRandom& random) {
    Mono out = FilteredNoise(random, 0.2f, SoundFilter::BandPass(1500, 1.2f));
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / kRate;
        // A few quick reflections of the palms before the decay.
        const float flutter = t < 0.03f ? 0.6f + 0.4f * std::cos(2 * kPi * t / 0.01f) : 1.0f;
        // The flutter peaks every 10 ms and is back at 1 after 30 ms, so the plain decay takes
        // over without a step.
        out[i] *= Envelope(t, 0.001f, 0.15f) * flutter * 2.0f;
    }
    return out;
}

Mono Shaker(SoundRandom& random) {
    Mono out = FilteredNoise(random, 0.06f, SoundFilter::HighPass(5500, 0.7f));
    for (size_t i = 0; i < out.size(); ++i) out[i] *= Envelope(float(i) / kRate, 0.004f, 0.05f);
    return out;
}

}  // namespace sound
}  // namespace resgen
