// The volumes the shipped settings.xml gives, in thousandths, and what the game makes of them: a
// volume v sets a sound's attenuation to range x sqrt(v) - range hundredths of a decibel, with a
// range of 10000 for streamed sounds (the music loops) and 5000 for the others.
#pragma once

#include <cmath>

namespace resgen {

constexpr int kMusicVolume = 800;
constexpr int kSoundVolume = 1000;

inline double PlaybackGain(int thousandths, bool streamed) {
    const double range = streamed ? 10000 : 5000;
    return std::pow(10.0, (range * std::sqrt(thousandths / 1000.0) - range) / 2000);
}

}  // namespace resgen
