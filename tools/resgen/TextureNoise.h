// Repeatable value noise for painting: smooth lattice noise and its fractal sum, optionally
// periodic so that a picture tiles or wraps without a seam.
#pragma once

#include <cstdint>

namespace resgen {

class TextureNoise {
public:
    explicit TextureNoise(uint32_t seed) : seed_(seed) {}

    // A hash of integer coordinates to 0..1.
    float Hash(int x, int y) const;
    // Smooth noise 0..1 at (x, y) in lattice units; with periodX/periodY > 0 it repeats after that
    // many lattice cells.
    float Value(float x, float y, int periodX = 0, int periodY = 0) const;
    // Sum of octaves, each of twice the frequency and gain times the amplitude, normalised to 0..1.
    // (u, v) in 0..1 of the picture; cells is the lattice count across the first octave. With
    // tile set, the result repeats across u and v (the cells stay whole numbers at every octave).
    float Fractal(float u, float v, int cellsX, int cellsY, int octaves, float gain = 0.5f,
                  bool tile = true) const;

private:
    uint32_t seed_;
};

}  // namespace resgen
