#include "tools/resgen/SoundLevel.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace resgen {
namespace sound {

// Four zeros at 0 Hz; poles at 20.6 Hz (twice), 107.7 Hz, 737.9 Hz and 12194 Hz (twice); each
// first-order factor s / (s + w) or w / (s + w) through the bilinear transform, 0 dB at 1 kHz.
AWeighting::AWeighting(double rate) {
    const double k = 2 * rate, twoPi = 6.283185307179586;
    auto highPass = [k](double w) { return Section{k / (k + w), -k / (k + w), (w - k) / (k + w)}; };
    auto lowPass = [k](double w) { return Section{w / (k + w), w / (k + w), (w - k) / (k + w)}; };
    sections_ = {highPass(twoPi * 20.6), highPass(twoPi * 20.6), highPass(twoPi * 107.7), highPass(twoPi * 737.9),
                 lowPass(twoPi * 12194.0), lowPass(twoPi * 12194.0)};
    const std::complex<double> z1 = std::polar(1.0, -twoPi * 1000 / rate);
    std::complex<double> at1k = 1.0;
    for (const Section& s : sections_) at1k *= (s.b0 + s.b1 * z1) / (1.0 + s.a1 * z1);
    gain_ = 1 / std::abs(at1k);
}

double AWeighting::Process(double x) {
    for (Section& s : sections_) {
        const double y = s.b0 * x + s.b1 * s.x1 - s.a1 * s.y1;
        s.x1 = x;
        s.y1 = y;
        x = y;
    }
    return x * gain_;
}

double AWeightedPower(const std::vector<double>& samples, size_t from, size_t count, double rate) {
    if (count == 0 || from + count > samples.size()) return 0;
    AWeighting weighting(rate);
    for (size_t i = from - std::min(from, static_cast<size_t>(rate / 2)); i < from; ++i) weighting.Process(samples[i]);
    double sum = 0;
    for (size_t i = from; i < from + count; ++i) {
        const double y = weighting.Process(samples[i]);
        sum += y * y;
    }
    return 2 * sum / count;
}

double PowerDb(double power) { return power > 0 ? 10 * std::log10(power) : -200; }

}  // namespace sound
}  // namespace resgen
