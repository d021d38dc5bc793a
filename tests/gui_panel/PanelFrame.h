// The panel drawn headless at 800 x 600 with the generated pictures and fonts from the resources
// archive, read back as RGBA pixels and written as a screenshot; with the contrast of a text
// against what lies under it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../framework_media/TestDevice.h"
#include "PanelRig.h"
#include "framework/CTexManager6.h"

class PanelFrame : public testing::Test {
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;
    // The sea a battle shows behind the panel, near enough for the screenshots.
    static constexpr D3DCOLOR kSea = 0xFF1E4A6Eu;

protected:
    void SetUp() override;
    void TearDown() override;

    // Draws the panel (and its map) over the sea into `pixels`.
    void Frame();
    // Writes the last frame to build/screens/<name>.png.
    void Save(const std::string& name) const;

    // Each text of the last frame: where its glyphs lie and how they stand out from what is under them.
    struct TextReading {
        std::string text;
        D3DCOLOR colour;
        int ink = 0;       // pixels the glyphs cover at least half
        int trueInk = 0;   // of them, pixels of the text's own colour
        double mean = 0;   // contrast with the mean luminance under the glyphs
        double worst = 0;  // contrast with the least different pixel under the glyphs
    };
    // Draws the frame again without texts, and each text alone, and compares.
    std::vector<TextReading> ReadTexts();
    // The pixels of one recorded text drawn alone, white on black.
    std::vector<uint8_t> GlyphMask(const FakeHost::Text& text);

    const uint8_t* At(int x, int y) const { return &pixels[(size_t(y) * kWidth + size_t(x)) * 4]; }
    testing::AssertionResult Near(int x, int y, int r, int g, int b, int tolerance = 40) const;

    std::unique_ptr<testing_device::Display> display;
    CTexManager6 textures;
    std::unique_ptr<PanelRig> rig;
    std::vector<uint8_t> pixels;
};

// WCAG relative luminance of an sRGB colour, 0 to 1.
double Luminance(const uint8_t* rgb);
double Luminance(D3DCOLOR colour);
double Contrast(double a, double b);
