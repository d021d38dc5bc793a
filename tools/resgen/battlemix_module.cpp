// The battle as the player hears it, mixed here from the decoded files the way the game's mixer
// adds them at the shipped volumes: the music loop, the sea's waves, a gull's cry and a creak of
// the rigging under a burst of three shots (with their whizzes), a blast and a sinking within
// 0.6 s must not clip, wherever in the music the burst falls; and the player's gun must stand at least 6 dB (A-weighted, its first
// 100 ms) above the music.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/resgen/ShippedVolumes.h"
#include "tools/resgen/SoundLevel.h"
#include "tools/resgen/SoundOgg.h"
#include "tools/resgen/generator.h"

namespace resgen {
namespace {

using namespace sound;

// Samples of one channel (a mono sound plays alike on both) in full scale 1.0.
double At(const DecodedSound& s, size_t frame, int channel, bool loop) {
    if (loop) frame %= s.Frames();
    if (frame >= s.Frames()) return 0;
    return s.samples[frame * s.channels + std::min(channel, s.channels - 1)] / 32768.0;
}

bool CheckBattleMix(Context& ctx) {
    const char* names[] = {"loop",     "seawaves", "playershoot", "playerwhizzlong", "oppshoot",
                           "oppwhizz", "blast",    "destroy",     "gulls3",          "rigging1"};
    DecodedSound sounds[10];
    for (int i = 0; i < 10; ++i)
        if (!DecodeOgg(ctx.ReadFile(std::string("sounds/") + names[i] + ".ogg"), &sounds[i])) {
            ctx.Fail(std::string("battle mix: sounds/") + names[i] + ".ogg does not decode");
            return false;
        }
    const DecodedSound &music = sounds[0], &sea = sounds[1];
    const double musicGain = PlaybackGain(kMusicVolume, true), effectGain = PlaybackGain(kSoundVolume, false);
    // Groups of cues in the burst, by index into `sounds`; the gull and the rigging with the first.
    // The player fires one ball at a time, so the other two shots are the opponent's.
    const std::vector<std::vector<int>> burst = {{2, 3, 8, 9}, {4, 5}, {4, 5}, {6}, {7}};
    const size_t length = 4 * kRate;

    double worst = 0;
    int placements = 0;
    for (double spacing : {0.1, 0.15})
        for (size_t start = 0; start + length < music.Frames(); start += 3 * kRate + kRate / 7) {
            ++placements;
            for (size_t i = 0; i < length; ++i)
                for (int c = 0; c < 2; ++c) {
                    double v = musicGain * At(music, start + i, c, true) + effectGain * At(sea, start + i, c, true);
                    for (size_t g = 0; g < burst.size(); ++g) {
                        const size_t at = static_cast<size_t>(g * spacing * kRate);
                        if (i >= at)
                            for (int cue : burst[g]) v += effectGain * At(sounds[cue], i - at, c, false);
                    }
                    worst = std::max(worst, std::fabs(v));
                }
        }

    // The music alone, by its 100 ms stretches: the median is the music under a shot.
    const size_t tenth = kRate / 10;
    std::vector<double> mono(music.Frames()), gun(sounds[2].Frames());
    for (size_t i = 0; i < mono.size(); ++i) mono[i] = musicGain * (At(music, i, 0, false) + At(music, i, 1, false)) / 2;
    for (size_t i = 0; i < gun.size(); ++i) gun[i] = effectGain * At(sounds[2], i, 0, false);
    std::vector<double> stretches;
    for (size_t at = kRate; at + tenth <= mono.size(); at += tenth) stretches.push_back(AWeightedPower(mono, at, tenth));
    std::sort(stretches.begin(), stretches.end());
    const double musicDb = PowerDb(stretches[stretches.size() / 2]);
    const double gunDb = PowerDb(AWeightedPower(gun, 0, tenth));

    const double peakDb = 20 * std::log10(worst);
    std::printf("battle mix: burst peak %.1f dBFS (worst of %d placements); the player's gun %.1f dB(A) over the music\n",
                peakDb, placements, gunDb - musicDb);
    bool ok = true;
    // The game's mixer adds the same samples (at 44100 Hz it interpolates nothing); half a
    // decibel of room for its rounding and for cues a frame apart.
    if (peakDb > -0.5) {
        ctx.Fail("battle mix: the burst reaches " + std::to_string(peakDb) + " dBFS");
        ok = false;
    }
    if (gunDb - musicDb < 6.0) {
        ctx.Fail("battle mix: the player's gun stands only " + std::to_string(gunDb - musicDb) + " dB over the music");
        ok = false;
    }
    return ok;
}

static Module reg("battle mix", 41, nullptr, &CheckBattleMix);

}  // namespace
}  // namespace resgen
