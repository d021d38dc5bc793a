/*
 * Turns a seed and coordinates into repeatable values with no stored table. Hash scrambles a
 * lattice corner, Value blends the four corners around a point, and Fractal sums Value over its
 * octaves. The seed is the only state and stays unchanged, so calls may come in any order.
 */
#include "tools/resgen/TextureNoise.h"

#include <cmath>

namespace resgen {
namespace {

int Wrap(int v, int period) {
    if (period <= 0) return v;
    // The remainder keeps the sign of v, so -1 with period 4 stays -1 until the next line makes it
    // 3.
    v %= period;
    return v < 0 ? v + period : v;
}

float Smooth(float t) { return t * t * (3 - 2 * t); }

}  // namespace

float TextureNoise::Hash(int x, int y) const {
    uint32_t h = seed_ * 0x9E3779B9u ^ static_cast<uint32_t>(x) * 0x85EBCA6Bu ^ static_cast<uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

float TextureNoise::Value(float x, float y, int periodX, int periodY) const {
    float fx = std::floor(x), fy = std::floor(y);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = Smooth(x - fx), ty = Smooth(y - fy);
    int x0 = Wrap(ix, periodX), x1 = Wrap(ix + 1, periodX);
    int y0 = Wrap(iy, periodY), y1 = Wrap(iy + 1, periodY);
    float a = Hash(x0, y0), b = Hash(x1, y0), c = Hash(x0, y1), d = Hash(x1, y1);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float TextureNoise::Fractal(float u, float v, int cellsX, int cellsY, int octaves, float gain,
                            bool tile) const {
    float sum = 0, norm = 0, amp = 1;
    int cx = cellsX, cy = cellsY;
    for (int o = 0; o < octaves; ++o) {
        // The period doubles along with the frequency, so every octave still closes at u = 1.
        sum += amp * Value(u * cx + o * 17.0f, v * cy + o * 31.0f, tile ? cx : 0, tile ? cy : 0);
        norm += amp;
        amp *= gain;
        cx *= 2;
        cy *= 2;
    }
    return sum / norm;
}

}  // namespace resgen
