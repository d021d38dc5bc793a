// How well a text of a known colour reads on a frame: the WCAG contrast between its colour and the
// pixels under it, found in a box around the text.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/win32.h"

struct TextContrast {
    int ink = 0;              // pixels of the text's colour in the box
    double background = 0.0;  // median relative luminance of the other pixels
    double ratio = 0.0;

    static double Channel(double c) {
        c /= 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }
    static double Luminance(int r, int g, int b) {
        return 0.2126 * Channel(r) + 0.7152 * Channel(g) + 0.0722 * Channel(b);
    }

    // Pixels within a small distance of the colour are the text, the rest but the closest blends
    // of the glyphs' edges the ground, which fills most of the box.
    static TextContrast Measure(const std::vector<uint8_t>& rgba, int width, RECT box, uint32_t colour) {
        const int r = int((colour >> 16) & 0xFF), g = int((colour >> 8) & 0xFF), b = int(colour & 0xFF);
        const int height = int(rgba.size() / 4 / size_t(width));
        box.left = std::max<LONG>(box.left, 0);
        box.top = std::max<LONG>(box.top, 0);
        box.right = std::min<LONG>(box.right, width);
        box.bottom = std::min<LONG>(box.bottom, height);
        TextContrast result;
        std::vector<double> ground;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x) {
                const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
                const int d = std::abs(p[0] - r) + std::abs(p[1] - g) + std::abs(p[2] - b);
                if (d <= 45) ++result.ink;
                else if (d > 60) ground.push_back(Luminance(p[0], p[1], p[2]));
            }
        if (ground.empty()) return result;
        std::nth_element(ground.begin(), ground.begin() + long(ground.size() / 2), ground.end());
        result.background = ground[ground.size() / 2];
        const double text = Luminance(r, g, b);
        result.ratio = (std::max(text, result.background) + 0.05) / (std::min(text, result.background) + 0.05);
        return result;
    }
};
