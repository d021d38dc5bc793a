#include "tools/resgen/SoundEffects.h"

#include <algorithm>

namespace resgen {
namespace sound {

namespace {

// A sine whose pitch glides exponentially from `from` to `to` within `glide` seconds.
Mono Thump(float from, float to, float glide, float decay, float seconds) {
    Mono out(Samples(seconds));
    float phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / kRate;
        const float f = to + (from - to) * std::exp(-t * 4.6f / glide);
        phase += 2 * kPi * f / kRate;
        out[i] = std::sin(phase) * Envelope(t, 0.004f, decay);
    }
    return out;
}

// Noise through a filter, shaped by an attack/decay envelope.
Mono Burst(SoundRandom& random, SoundFilter filter, float attack, float decay, float seconds) {
    Mono out = FilteredNoise(random, seconds, filter);
    for (size_t i = 0; i < out.size(); ++i) out[i] *= Envelope(float(i) / kRate, attack, decay);
    return out;
}

// Many short bright cracks scattered over [start, end): wood giving way.
void Splinters(SoundRandom& random, Mono& out, float start, float end, int count, float gain) {
    for (int k = 0; k < count; ++k) {
        const float at = random.Range(start, end);
        Mono crack = Burst(random, SoundFilter::BandPass(random.Range(1500, 4500), 2.5f), 0.0005f,
                           random.Range(0.008f, 0.03f), 0.05f);
        MixInto(out, crack, Samples(at), gain * random.Range(0.4f, 1.0f));
    }
}

// Rising chirps of air bubbles.
void Bubbles(SoundRandom& random, Mono& out, float start, float end, int count, float low, float high, float gain) {
    for (int k = 0; k < count; ++k) {
        const float f0 = random.Range(low, high);
        const float length = random.Range(0.02f, 0.06f);
        Mono bubble(Samples(length));
        float phase = 0;
        for (size_t i = 0; i < bubble.size(); ++i) {
            const float t = float(i) / kRate;
            phase += 2 * kPi * f0 * (1 + 2.5f * t / length) / kRate;
            bubble[i] = std::sin(phase) * Envelope(t, 0.002f, length);
        }
        MixInto(out, bubble, Samples(random.Range(start, end)), gain * random.Range(0.3f, 1.0f));
    }
}

Mono Finished(Mono out, float peak) {
    FadeEnds(out, 0.0f, 0.05f);
    Normalize(out, peak);
    return out;
}

}  // namespace

// Effects leave headroom: a burst of three shots, a blast and a sinking over the music must not
// clip the mix, so their peaks stay well below full scale. The player's own gun is the one sound
// that must stand out: its loudness comes from the band the ear weighs most, not the sub-bass.
const float kEffectPeak = 0.3f;
const float kPlayerGunPeak = 0.5f;

// Soft saturation: rounds the peaks of a noisy attack, so it is louder for the same peak. The
// edges it makes are smoothed again, or the encoder's ringing on them overshoots the peak.
void Saturate(Mono& samples, float drive) {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    if (peak <= 0) return;
    SoundFilter smooth = SoundFilter::LowPass(7000, 0.7f);
    for (float& s : samples) s = smooth.Process(std::tanh(drive * s / peak));
}

Mono CannonShot(uint32_t seed, float distance) {
    SoundRandom random(seed);
    const float seconds = 1.9f;
    const float near = 1 - distance;
    Mono out(Samples(seconds));
    MixInto(out, Thump(110, 42, 0.25f, 0.9f, seconds), 0, 0.15f + 0.5f * distance);
    MixInto(out, Burst(random, SoundFilter::LowPass(1400 - 900 * distance, 0.7f), 0.002f, 0.5f, seconds), 0, 1.0f);
    // The bark of the charge and the crack of the muzzle: a near gun's sharp attack.
    MixInto(out, Burst(random, SoundFilter::BandPass(750, 0.9f), 0.0005f, 0.16f, 0.4f), 0, 1.6f * near + 0.3f);
    MixInto(out, Burst(random, SoundFilter::HighPass(2500, 0.7f), 0.0005f, 0.09f, 0.25f), 0, 1.6f * near);
    MixInto(out, Burst(random, SoundFilter::LowPass(160, 0.7f), 0.05f, 1.6f, seconds), Samples(0.03f), 0.3f + 0.4f * distance);
    // The far gun's echo off the water.
    if (distance > 0) MixInto(out, Burst(random, SoundFilter::LowPass(500, 0.7f), 0.01f, 0.5f, 1.0f), Samples(0.35f), 0.3f * distance);
    Saturate(out, 1 + 6 * near);
    return Finished(out, kPlayerGunPeak - (kPlayerGunPeak - kEffectPeak) * distance);
}

Mono Whizz(uint32_t seed, float seconds) {
    SoundRandom random(seed);
    Mono out(Samples(seconds));
    SoundFilter band = SoundFilter::BandPass(1800, 6);
    SoundFilter body = SoundFilter::LowPass(600, 0.7f);
    for (size_t i = 0; i < out.size(); ++i) {
        const float x = float(i) / out.size();
        if (i % 32 == 0) band.Retune(SoundFilter::BandPass(1900 - 1200 * x, 6));
        const float swell = std::pow(std::sin(kPi * std::min(1.0f, x * 1.25f)), 2.0f);
        const float n = random.Signed();
        out[i] = (band.Process(n) * 1.5f + body.Process(n) * 0.3f) * swell;
    }
    return Finished(out, 0.3f);
}

Mono Splash(uint32_t seed) {
    SoundRandom random(seed);
    const float seconds = 1.5f;
    Mono out(Samples(seconds));
    MixInto(out, Burst(random, SoundFilter::LowPass(2500, 0.7f), 0.002f, 0.18f, 0.4f), 0, 1.0f);
    MixInto(out, Thump(160, 60, 0.1f, 0.3f, 0.4f), 0, 0.6f);
    Mono spray = Burst(random, SoundFilter::HighPass(1800, 0.7f), 0.03f, 1.0f, seconds);
    for (size_t i = 0; i < spray.size(); ++i) spray[i] *= 0.6f + 0.4f * std::sin(i * 0.0021f) * std::sin(i * 0.00077f);
    MixInto(out, spray, Samples(0.02f), 0.5f);
    Bubbles(random, out, 0.1f, 1.0f, 18, 500, 1300, 0.25f);
    return Finished(out, kEffectPeak);
}

Mono Blast(uint32_t seed) {
    SoundRandom random(seed);
    const float seconds = 1.7f;
    Mono out(Samples(seconds));
    MixInto(out, Thump(90, 38, 0.2f, 0.8f, seconds), 0, 1.0f);
    MixInto(out, Burst(random, SoundFilter::LowPass(2000, 0.7f), 0.001f, 0.45f, seconds), 0, 1.0f);
    Splinters(random, out, 0.02f, 0.7f, 45, 0.5f);
    MixInto(out, Burst(random, SoundFilter::LowPass(200, 0.7f), 0.04f, 1.3f, seconds), 0, 1.2f);
    return Finished(out, kEffectPeak);
}

Mono Destroy(uint32_t seed) {
    SoundRandom random(seed);
    const float seconds = 3.0f;
    Mono out(Samples(seconds));
    MixInto(out, Thump(70, 30, 0.3f, 1.6f, seconds), 0, 1.0f);
    MixInto(out, Burst(random, SoundFilter::LowPass(900, 0.7f), 0.003f, 1.8f, seconds), 0, 1.2f);
    MixInto(out, Burst(random, SoundFilter::LowPass(2200, 0.7f), 0.01f, 0.4f, 1.0f), Samples(0.25f), 0.7f);  // second charge
    Splinters(random, out, 0.05f, 1.4f, 90, 0.45f);
    Bubbles(random, out, 1.3f, 2.8f, 40, 120, 400, 0.35f);  // the hull filling
    return Finished(out, kEffectPeak);
}

Mono MastFall(uint32_t seed) {
    SoundRandom random(seed);
    const float seconds = 2.3f;
    Mono out(Samples(seconds));
    MixInto(out, RiggingCreak(seed + 1, 1), 0, 0.5f);
    Splinters(random, out, 0.45f, 0.75f, 60, 0.6f);  // the break
    Mono rush = Burst(random, SoundFilter::LowPass(700, 0.7f), 0.5f, 0.9f, 1.0f);
    MixInto(out, rush, Samples(0.6f), 0.4f);  // the mast swinging down
    Mono splash = Splash(seed + 2);
    MixInto(out, splash, Samples(1.25f), 0.8f);
    return Finished(out, kEffectPeak);
}

Mono RiggingCreak(uint32_t seed, int variant) {
    SoundRandom random(seed);
    const float seconds = variant == 0 ? 1.2f : 0.9f;
    Mono out(Samples(seconds));
    // Stick-slip friction: a train of impulses whose rate wanders, ringing two wood resonances.
    SoundFilter low = SoundFilter::BandPass(variant == 0 ? 320 : 410, 7);
    SoundFilter high = SoundFilter::BandPass(variant == 0 ? 870 : 1150, 5);
    const float rateFrom = variant == 0 ? 25 : 45, rateTo = variant == 0 ? 70 : 30;
    float clock = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float x = float(i) / out.size();
        clock += (rateFrom + (rateTo - rateFrom) * x) * (1 + 0.3f * random.Signed()) / kRate;
        float impulse = 0;
        if (clock >= 1) {
            clock -= 1;
            impulse = random.Range(0.5f, 1.0f);
        }
        const float swell = std::sin(kPi * x);
        out[i] = (low.Process(impulse) * 1.0f + high.Process(impulse) * 0.6f) * swell;
    }
    return Finished(out, kEffectPeak);
}

Mono GullCries(uint32_t seed, int variant) {
    SoundRandom random(seed + 17 * variant);
    const int calls = 2 + variant % 3;
    const float spacing = random.Range(0.28f, 0.42f);
    const float seconds = calls * spacing + 0.5f;
    Mono out(Samples(seconds));
    const float pitch = random.Range(0.85f, 1.2f);
    for (int c = 0; c < calls; ++c) {
        const float length = random.Range(0.22f, 0.38f) * (c == calls - 1 ? 1.3f : 1.0f);
        const float high = 2300 * pitch * random.Range(0.95f, 1.05f), low = 1250 * pitch;
        Mono call(Samples(length));
        float phase = 0;
        SoundFilter breath = SoundFilter::BandPass(high * 1.5f, 3);
        for (size_t i = 0; i < call.size(); ++i) {
            const float t = float(i) / kRate, x = t / length;
            // A quick rise, then the long falling "ow" of the cry.
            const float glide = x < 0.15f ? low + (high - low) * (x / 0.15f) : high - (high - low) * std::pow((x - 0.15f) / 0.85f, 0.7f);
            const float f = glide * (1 + 0.03f * std::sin(2 * kPi * 28 * t));
            phase += 2 * kPi * f / kRate;
            float s = 0;
            const float weights[] = {1.0f, 0.55f, 0.35f, 0.2f, 0.1f};
            for (int k = 0; k < 5; ++k) s += weights[k] * std::sin((k + 1) * phase);
            const float envelope = std::min(1.0f, x / 0.08f) * std::pow(1 - x, 1.5f);
            call[i] = (s * 0.6f + breath.Process(random.Signed()) * 0.5f) * envelope;
        }
        MixInto(out, call, Samples(0.02f + c * spacing), c == 0 ? 1.0f : random.Range(0.6f, 0.9f));
    }
    return Finished(out, kEffectPeak);
}

Mono Bell(float frequency) {
    const float seconds = 1.3f;
    Mono out(Samples(seconds));
    // The partials of a cast bell: hum, prime, minor third, fifth, nominal and above.
    const float ratios[] = {0.5f, 1.0f, 1.19f, 1.5f, 2.0f, 2.51f, 2.99f, 4.1f};
    const float amplitudes[] = {0.35f, 0.9f, 0.5f, 0.3f, 0.6f, 0.25f, 0.2f, 0.1f};
    const float decays[] = {1.3f, 1.1f, 0.8f, 0.6f, 0.5f, 0.35f, 0.25f, 0.15f};
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / kRate;
        float s = 0;
        for (int k = 0; k < 8; ++k) s += amplitudes[k] * std::sin(2 * kPi * frequency * ratios[k] * t) * Envelope(t, 0.002f, decays[k]);
        out[i] = s;
    }
    return Finished(out, 0.7f);
}

Mono Knife(uint32_t seed, int blades) {
    SoundRandom random(seed);
    const float seconds = 0.45f + 0.15f * (blades - 1);
    Mono out(Samples(seconds));
    for (int b = 0; b < blades; ++b) {
        const float length = 0.35f;
        Mono blade(Samples(length));
        SoundFilter scrape = SoundFilter::BandPass(3000, 3);
        const float tune = random.Range(0.9f, 1.15f);
        for (size_t i = 0; i < blade.size(); ++i) {
            const float t = float(i) / kRate, x = t / length;
            if (i % 32 == 0) scrape.Retune(SoundFilter::BandPass((2800 + 3500 * x) * tune, 3));
            const float ring = std::sin(2 * kPi * 3150 * tune * t) * 0.5f + std::sin(2 * kPi * 4730 * tune * t) * 0.35f +
                               std::sin(2 * kPi * 6910 * tune * t) * 0.2f;
            blade[i] = scrape.Process(random.Signed()) * std::sin(kPi * std::min(1.0f, x * 1.6f)) * 1.2f +
                       ring * Envelope(t - 0.15f, 0.01f, 0.25f) * 0.3f;
        }
        MixInto(out, blade, Samples(0.15f * b), 1.0f);
    }
    return Finished(out, 0.6f);
}

Mono Clicks(uint32_t seed) {
    SoundRandom random(seed);
    Mono out(Samples(0.16f));
    for (int c = 0; c < 2; ++c) {
        Mono click = Burst(random, SoundFilter::BandPass(2600 - 500 * c, 4), 0.0003f, 0.012f, 0.05f);
        Mono tick(Samples(0.04f));
        for (size_t i = 0; i < tick.size(); ++i) tick[i] = std::sin(2 * kPi * 1800 * i / kRate) * Envelope(float(i) / kRate, 0.0005f, 0.02f);
        MixInto(out, click, Samples(0.005f + 0.06f * c), 1.0f);
        MixInto(out, tick, Samples(0.005f + 0.06f * c), 0.3f);
    }
    return Finished(out, 0.6f);
}

Stereo SeaWaves(uint32_t seed, float seconds) {
    SoundRandom random(seed);
    const size_t frames = Samples(seconds);
    Stereo out(frames);
    Mono* channels[] = {&out.left, &out.right};
    for (int c = 0; c < 2; ++c) {
        // Filtering the noise twice round the loop leaves the filters in the state they have at
        // the end, so the second pass joins its own start.
        Mono white(frames);
        for (float& s : white) s = random.Signed();
        SoundFilter roar = SoundFilter::LowPass(420, 0.7f), hiss = SoundFilter::HighPass(2200, 0.7f);
        Mono low(frames), high(frames);
        for (int pass = 0; pass < 2; ++pass) {
            for (size_t i = 0; i < frames; ++i) {
                low[i] = roar.Process(white[i]);
                high[i] = hiss.Process(white[i]);
            }
        }
        const float shift = c * 0.9f;
        for (size_t i = 0; i < frames; ++i) {
            // Swells of whole cycles per loop, so their envelopes are periodic too.
            const float x = 2 * kPi * float(i) / frames;
            const float swell = 0.55f + 0.3f * std::sin(3 * x + shift) + 0.15f * std::sin(5 * x + 2 * shift);
            const float surf = std::pow(std::max(0.0f, std::sin(3 * x + shift - 0.6f)), 3.0f);
            (*channels[c])[i] = low[i] * 2.2f * swell + high[i] * 0.35f * (0.2f + surf);
        }
    }
    // A bed under the whole battle: it must leave the mix room for the guns.
    Normalize(out, 0.3f);
    return out;
}

}  // namespace sound
}  // namespace resgen
