// Measures of the game's mixed output as SDL's disk audio driver writes it: raw signed 16-bit
// stereo frames at 44100 Hz. Levels are A-weighted (the ear's weighting of loudness by pitch).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct MixCapture {
    static const int kRate = 44100;
    std::vector<int16_t> samples;  // left, right, left, ...

    bool Read(const std::string& path);
    size_t Frames() const { return samples.size() / 2; }
    // Samples at the limits of 16 bits from `from` on: what clipped in the mix.
    size_t Clipped(size_t from) const;
    // The largest |sample| from `from` on, in dBFS.
    double PeakDb(size_t from) const;
    // The power of the A-weighted mono mix over frames [from, from + count), 1.0 being a
    // full-scale sine at 1 kHz. The filter runs from well before `from`, so it has settled.
    double WeightedPower(size_t from, size_t count) const;
    // The first frame at or after `from` where the power of a 5 ms window jumps above `factor`
    // times the power of the 200 ms before it; Frames() when there is none.
    size_t Onset(size_t from, double factor) const;
};
