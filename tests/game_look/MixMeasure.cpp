/*
 * Reads a raw capture into interleaved samples and measures clipping, peak, weighted power and
 * sound onsets in it. Positions passed in are frames; a frame is two samples, hence the factors of
 * 2.
 */
#include "MixMeasure.h"

#include "tools/resgen/SoundLevel.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace {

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
    // Whole frames only: 10 bytes give 2 frames, so 4 samples, and the last 2 bytes are dropped.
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
    // Silence has no logarithm, so -200 stands for it.
    return peak ? 20 * std::log10(peak / 32768.0) : -200;
}

double MixCapture::WeightedPower(size_t from, size_t count) const
{
    if (from + count > Frames())
        return 0;
    // Up to half a second of lead-in lets the filter settle; near the start there is less.
    const size_t settle = std::min<size_t>(from, kRate / 2);
    std::vector<double> mono(settle + count);
    for (size_t i = 0; i < mono.size(); ++i)
        mono[i] = Mono(samples, from - settle + i);
    return resgen::sound::AWeightedPower(mono, settle, count, kRate);
}

size_t MixCapture::Onset(size_t from, double factor) const
{
    // 220 frames against the 8820 before them, moved on by 55 at a time. Starting at `before` or
    // later keeps `at - before` from going below zero.
    const size_t window = kRate / 200, before = kRate / 5;
    for (size_t at = std::max(from, before); at + window <= Frames(); at += window / 4)
        if (RawPower(samples, at, window) > factor * RawPower(samples, at - before, before))
            return at;
    return Frames();
}
