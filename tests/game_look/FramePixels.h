// A frame of the game as the screen shows it (the back buffer's alpha dropped) and the measures
// the look tests take of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class GameHarness;

struct FramePixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // alpha always 255

    bool Empty() const { return rgba.empty(); }
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    // Mean of R, G and B at a pixel, 0..255.
    double Level(int x, int y) const;
    bool SavePng(const std::string& path) const;
    // How sharply the picture steps down its columns: per column of [x0, x1) the largest change
    // of level between two neighbouring runs of `gap` rows within [y0, y1) (each run taken by its
    // median), and of those the median, so that a few small bright things (glitter, a gull) do not
    // count but a line across the picture does.
    double MedianColumnStep(int x0, int x1, int y0, int y1, int gap) const;
};

// The back buffer as the last frame drew it, made opaque.
FramePixels GrabFrame(GameHarness& game);
