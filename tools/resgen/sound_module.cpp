// The 26 sound files of the game's cues, all under "sounds/": synthesised, encoded as Ogg Vorbis
// at 44100 Hz, then decoded again and checked: rate, channels, length, level, no clipping, and
// for the three loops a seamless join of end and start. The check prints each file's levels.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tools/resgen/SoundEffects.h"
#include "tools/resgen/SoundMusic.h"
#include "tools/resgen/SoundOgg.h"
#include "tools/resgen/generator.h"

namespace resgen {
namespace {

using namespace sound;

const float kQuality = 0.3f;  // about 100 kbit/s for stereo music

// One row drives both passes: GenerateSounds uses make and channels, and CheckSounds compares the
// decoded file with channels and the length limits and tests the join where loop is set.
struct SoundFile {
    const char* name;
    int channels;
    bool loop;
    float minSeconds, maxSeconds;
    std::function<Stereo(uint32_t)> make;  // mono sounds fill the left channel only
};

// The right channel stays empty, so rows using this must say 1 channel; GenerateSounds then passes
// no right channel to the encoder. Moving the samples avoids copying the whole sound.
Stereo AsMono(Mono samples) {
    Stereo out;
    out.left = std::move(samples);
    return out;
}

// Built on the first call and shared afterwards. A row's position goes into its seed, so inserting
// or reordering rows changes the sound of the seeded files that shift; add new ones at the end.
const std::vector<SoundFile>& Files() {
    static const std::vector<SoundFile> files = {
        {"intro.ogg", 2, true, 20, 40, [](uint32_t s) { return MenuMusic(s); }},
        {"loop.ogg", 2, true, 20, 40, [](uint32_t s) { return BattleMusic(s); }},
        {"win.ogg", 2, false, 1.5f, 7, [](uint32_t s) { return WinJingle(s); }},
        {"lose.ogg", 2, false, 1.5f, 7, [](uint32_t s) { return LoseJingle(s); }},
        {"mastfall.ogg", 1, false, 0.5f, 3, [](uint32_t s) { return AsMono(MastFall(s)); }},
        {"seawaves.ogg", 2, true, 6, 12, [](uint32_t s) { return SeaWaves(s, 9.0f); }},
        {"destroy.ogg", 1, false, 0.5f, 3.5f, [](uint32_t s) { return AsMono(Destroy(s)); }},
        {"blast.ogg", 1, false, 0.5f, 3, [](uint32_t s) { return AsMono(Blast(s)); }},
        {"bell1.ogg", 1, false, 0.3f, 2, [](uint32_t) { return AsMono(Bell(1046.5f)); }},
        {"bell2.ogg", 1, false, 0.3f, 2, [](uint32_t) { return AsMono(Bell(784.0f)); }},
        {"knife.ogg", 1, false, 0.1f, 1, [](uint32_t s) { return AsMono(Knife(s, 1)); }},
        {"knives.ogg", 1, false, 0.1f, 1.5f, [](uint32_t s) { return AsMono(Knife(s, 2)); }},
        {"gulls1.ogg", 1, false, 0.3f, 3, [](uint32_t s) { return AsMono(GullCries(s, 0)); }},
        {"gulls2.ogg", 1, false, 0.3f, 3, [](uint32_t s) { return AsMono(GullCries(s, 1)); }},
        {"gulls3.ogg", 1, false, 0.3f, 3, [](uint32_t s) { return AsMono(GullCries(s, 2)); }},
        {"gulls4.ogg", 1, false, 0.3f, 3, [](uint32_t s) { return AsMono(GullCries(s, 3)); }},
        {"gulls5.ogg", 1, false, 0.3f, 3, [](uint32_t s) { return AsMono(GullCries(s, 4)); }},
        {"miss.ogg", 1, false, 0.5f, 2.5f, [](uint32_t s) { return AsMono(Splash(s)); }},
        {"oppshoot.ogg", 1, false, 0.5f, 2.5f, [](uint32_t s) { return AsMono(CannonShot(s, 1.0f)); }},
        {"oppwhizz.ogg", 1, false, 0.3f, 2, [](uint32_t s) { return AsMono(Whizz(s, 1.1f)); }},
        {"playershoot.ogg", 1, false, 0.5f, 2.5f, [](uint32_t s) { return AsMono(CannonShot(s, 0.0f)); }},
        {"playerwhizzlong.ogg", 1, false, 0.5f, 2.5f, [](uint32_t s) { return AsMono(Whizz(s, 1.6f)); }},
        {"playerwhizzshort.ogg", 1, false, 0.2f, 1, [](uint32_t s) { return AsMono(Whizz(s, 0.6f)); }},
        {"rigging1.ogg", 1, false, 0.3f, 2, [](uint32_t s) { return AsMono(RiggingCreak(s, 0)); }},
        {"rigging2.ogg", 1, false, 0.3f, 2, [](uint32_t s) { return AsMono(RiggingCreak(s, 1)); }},
        {"clicks.ogg", 1, false, 0.05f, 0.5f, [](uint32_t s) { return AsMono(Clicks(s)); }},
    };
    return files;
}

bool GenerateSounds(Context& ctx) {
    bool ok = true;
    for (size_t i = 0; i < Files().size(); ++i) {
        const SoundFile& f = Files()[i];
        // Gives each row its own seed: with ctx.seed 2, row 4 gets 2004. Fewer than 1000 rows
        // keeps the ranges of neighbouring base seeds apart.
        const Stereo samples = f.make(ctx.seed * 1000 + static_cast<uint32_t>(i));
        std::vector<uint8_t> ogg;
        if (!EncodeOgg(samples.left, f.channels == 2 ? &samples.right : nullptr, kQuality,
                       static_cast<int>(ctx.seed * 100 + i), &ogg)) {
            ctx.Fail(std::string("sounds: cannot encode ") + f.name);
            ok = false;
            continue;
        }
        // The write stands before ok, so an earlier failure does not short-circuit it and the
        // remaining files are still written.
        ok = ctx.WriteFile(std::string("sounds/") + f.name, ogg) && ok;
    }
    return ok;
}

// For amplitudes, hence the factor 20: half of full scale is about -6. Silence would give minus
// infinity, so it is set to -120.
double Decibels(double level) { return level > 0 ? 20 * std::log10(level) : -120; }

// How far the last frame is from the first, against the steps just before the end and just
// after the start: across a seamless join the signal moves no faster than on either side.
bool JoinsSeamlessly(const DecodedSound& sound, double* join, double* local) {
    const size_t frames = sound.Frames(), ch = sound.channels, span = 64;
    // Samples are interleaved by channel: in stereo, frame 2 of the right channel is sample 5.
    // They are widened to int for the differences.
    auto at = [&](size_t frame, size_t c) { return int(sound.samples[frame * ch + c]); };
    *join = 0;
    *local = 0;
    // The largest jump and the largest ordinary step are collected over both channels, so one pair
    // of numbers judges the file.
    for (size_t c = 0; c < ch; ++c) {
        *join = std::max<double>(*join, std::abs(at(0, c) - at(frames - 1, c)));
        // Looks at 63 steps at each end. For i = 1 these are the step from the first frame to the
        // second and the one from the last but one to the last.
        for (size_t i = 1; i < span; ++i) {
            *local = std::max<double>(*local, std::abs(at(i, c) - at(i - 1, c)));
            *local = std::max<double>(*local, std::abs(at(frames - i, c) - at(frames - i - 1, c)));
        }
    }
    // The join may be twice the largest step beside it plus 64, so with steps of up to 100 a jump
    // of 264 still passes. The constant leaves room where the signal is nearly still and the steps
    // are close to 0.
    return *join <= 2 * *local + 64;
}

// Only a file that does not decode is skipped; otherwise each test runs, so one file can report
// several faults. The levels are printed before the tests, so they appear for failing files too.
bool CheckSounds(Context& ctx) {
    bool ok = true;
    auto fail = [&](const std::string& message) {
        ctx.Fail("sounds: " + message);
        ok = false;
    };
    for (const SoundFile& f : Files()) {
        const std::string name = std::string("sounds/") + f.name;
        DecodedSound sound;
        if (!DecodeOgg(ctx.ReadFile(name), &sound)) {
            fail(name + " does not decode");
            continue;
        }
        // Divides by the expected rate, so a file at another rate may report a wrong length as
        // well.
        const double seconds = double(sound.Frames()) / kRate;
        int peak = 0, clipped = 0;
        double energy = 0;
        for (int16_t s : sound.samples) {
            // Widening to int first matters for -32768, whose absolute value does not fit in 16
            // bits.
            peak = std::max(peak, std::abs(int(s)));
            // Counts samples at either end of the range: 32767, -32767 or -32768. The comparison
            // adds 1 or 0.
            clipped += std::abs(int(s)) >= 32767;
            energy += double(s) * s;
        }
        // The mean is over the samples of all channels together, and dividing by 32768 makes full
        // scale 1. An empty sound would divide by zero, so it gets 0.
        const double rms = sound.samples.empty() ? 0 : std::sqrt(energy / sound.samples.size()) / 32768;
        std::printf("sounds: %-22s %5.2f s  %d ch  peak %6.1f dBFS  rms %6.1f dBFS\n", f.name, seconds,
                    sound.channels, Decibels(peak / 32768.0), Decibels(rms));
        if (sound.rate != kRate) fail(name + " is not at 44100 Hz");
        if (sound.channels != f.channels) fail(name + " has " + std::to_string(sound.channels) + " channels");
        if (seconds < f.minSeconds || seconds > f.maxSeconds) fail(name + " has an unexpected length");
        if (clipped > 0) fail(name + " clips");
        // A sound must reach a peak of about a quarter of full scale and an rms of a hundredth.
        // Pure silence gives -120 for both and fails here.
        if (Decibels(peak / 32768.0) < -12 || Decibels(rms) < -40) fail(name + " is nearly silent");
        double join = 0, local = 0;
        // The join is measured for loops only, and the call fills join and local before the
        // message uses them.
        if (f.loop && !JoinsSeamlessly(sound, &join, &local))
            fail(name + " jumps by " + std::to_string(int(join)) + " where the loop joins (steps beside it: " +
                 std::to_string(int(local)) + ")");
    }
    return ok;
}

static Module reg("sounds", 40, &GenerateSounds, &CheckSounds);

}  // namespace
}  // namespace resgen
