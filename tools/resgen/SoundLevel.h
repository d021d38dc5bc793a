// Loudness as the ear weighs it: the A-weighting curve as a digital filter at 44100 Hz, and the
// A-weighted power of a stretch of samples.
#pragma once

#include <cstddef>
#include <vector>

namespace resgen {
namespace sound {

class AWeighting {
public:
    explicit AWeighting(double rate = 44100);
    double Process(double x);

private:
    struct Section {
        double b0, b1, a1;
        double x1 = 0, y1 = 0;
    };
    std::vector<Section> sections_;
    double gain_ = 1;
};

// The A-weighted power of samples [from, from + count) (full scale 1.0), 1.0 for a full-scale
// sine at 1 kHz. The filter starts up to half a second before `from`, so it has settled.
double AWeightedPower(const std::vector<double>& samples, size_t from, size_t count, double rate = 44100);

// 10 log10 of a power; -200 for none.
double PowerDb(double power);

}  // namespace sound
}  // namespace resgen
