#include "MixMeasure.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <fstream>
#include <iterator>

namespace {

// A first-order section from the bilinear transform of s / (s + w) or w / (s + w).
struct Section {
    double b0, b1, a1;
    double x1 = 0, y1 = 0;
    static Section HighPass(double w, double k) { return {k / (k + w), -k / (k + w), (w - k) / (k + w)}; }
    static Section LowPass(double w, double k) { return {w / (k + w), w / (k + w), (w - k) / (k + w)}; }
    double Process(double x)
    {
        const double y = b0 * x + b1 * x1 - a1 * y1;
        x1 = x;
        y1 = y;
        return y;
    }
    std::complex<double> Response(double omega) const
    {
        const std::complex<double> z1 = std::polar(1.0, -omega);
        return (b0 + b1 * z1) / (1.0 + a1 * z1);
    }
};

// The A-weighting curve: four zeros at 0 Hz, poles at 20.6 Hz (twice), 107.7 Hz, 737.9 Hz and
// 12194 Hz (twice), scaled to 0 dB at 1 kHz.
class AWeighting {
public:
    AWeighting()
    {
        const double k = 2.0 * MixCapture::kRate, twoPi = 6.283185307179586;
        m_Sections = {Section::HighPass(twoPi * 20.6, k), Section::HighPass(twoPi * 20.6, k),
            Section::HighPass(twoPi * 107.7, k), Section::HighPass(twoPi * 737.9, k),
            Section::LowPass(twoPi * 12194.0, k), Section::LowPass(twoPi * 12194.0, k)};
        std::complex<double> at1k = 1.0;
        for (const Section& s : m_Sections)
            at1k *= s.Response(twoPi * 1000.0 / MixCapture::kRate);
        m_fGain = 1.0 / std::abs(at1k);
    }
    double Process(double x)
    {
        for (Section& s : m_Sections)
            x = s.Process(x);
        return x * m_fGain;
    }

private:
    std::vector<Section> m_Sections;
    double m_fGain = 1;
};

double Mono(const std::vector<int16_t>& s, size_t frame) { return (s[2 * frame] + s[2 * frame + 1]) / 65536.0; }

double RawPower(const std::vector<int16_t>& s, size_t from, size_t count)
{
    double sum = 0;
    for (size_t i = from; i < from + count; ++i)
        sum += Mono(s, i) * Mono(s, i);
    return count ? sum / count : 0;
}

}  // namespace

bool MixCapture::Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.eof() && !in.good())
        return false;
    samples.resize(bytes.size() / 4 * 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) | (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
    return !samples.empty();
}

size_t MixCapture::Clipped(size_t from) const
{
    return static_cast<size_t>(std::count_if(samples.begin() + static_cast<std::ptrdiff_t>(std::min(2 * from, samples.size())),
        samples.end(), [](int16_t s) { return s >= 32767 || s <= -32768; }));
}

double MixCapture::PeakDb(size_t from) const
{
    int peak = 0;
    for (size_t i = 2 * from; i < samples.size(); ++i)
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    return peak ? 20 * std::log10(peak / 32768.0) : -200;
}

double MixCapture::WeightedPower(size_t from, size_t count) const
{
    if (from + count > Frames())
        return 0;
    const size_t settle = std::min<size_t>(from, kRate / 2);
    AWeighting weighting;
    for (size_t i = from - settle; i < from; ++i)
        weighting.Process(Mono(samples, i));
    double sum = 0;
    for (size_t i = from; i < from + count; ++i) {
        const double y = weighting.Process(Mono(samples, i));
        sum += y * y;
    }
    return count ? 2 * sum / count : 0;  // a full-scale sine measures 1.0 at 1 kHz
}

size_t MixCapture::Onset(size_t from, double factor) const
{
    const size_t window = kRate / 200, before = kRate / 5;
    for (size_t at = std::max(from, before); at + window <= Frames(); at += window / 4)
        if (RawPower(samples, at, window) > factor * RawPower(samples, at - before, before))
            return at;
    return Frames();
}

double PowerDb(double power) { return power > 0 ? 10 * std::log10(power) : -200; }
