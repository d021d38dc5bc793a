// The dots of "i", "j", "!" and "?" in the generated fonts, drawn as the screens draw them: at every
// scale a screen gives a font, on the smallest, the usual and the design screen, and at several
// fractions of a pixel, each dot stays a blob of its own, apart from the stroke above or below it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Lum/lufont.h"
#include "MenuScreens.h"

namespace {

struct Blob {
    int top, bottom, pixels;
};

// The 8-connected blobs of pixels at least `threshold` bright in the box, top first.
std::vector<Blob> BlobsIn(const std::vector<uint8_t>& rgba, int width, const RECT& box, int threshold) {
    const int w = box.right - box.left, h = box.bottom - box.top;
    std::vector<int> label(size_t(w * h), -1);
    std::vector<Blob> blobs;
    const auto lit = [&](int x, int y) { return rgba[(size_t(box.top + y) * width + size_t(box.left + x)) * 4 + 1] >= threshold; };
    for (int y0 = 0; y0 < h; ++y0)
        for (int x0 = 0; x0 < w; ++x0) {
            if (!lit(x0, y0) || label[size_t(y0 * w + x0)] >= 0) continue;
            Blob blob{y0, y0, 0};
            std::vector<std::pair<int, int>> todo{{x0, y0}};
            label[size_t(y0 * w + x0)] = int(blobs.size());
            while (!todo.empty()) {
                const auto [x, y] = todo.back();
                todo.pop_back();
                ++blob.pixels;
                blob.top = std::min(blob.top, y);
                blob.bottom = std::max(blob.bottom, y);
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h || !lit(nx, ny) || label[size_t(ny * w + nx)] >= 0) continue;
                        label[size_t(ny * w + nx)] = int(blobs.size());
                        todo.emplace_back(nx, ny);
                    }
            }
            blobs.push_back(blob);
        }
    std::sort(blobs.begin(), blobs.end(), [](const Blob& a, const Blob& b) { return a.top < b.top; });
    return blobs;
}

// Whether some row parts the blobs into those wholly above it and those wholly below, one at least
// on each side.
bool SplitByARow(const std::vector<Blob>& blobs) {
    int bottom = -1;
    for (size_t k = 0; k + 1 < blobs.size(); ++k) {
        bottom = std::max(bottom, blobs[k].bottom);
        if (bottom < blobs[k + 1].top) return true;
    }
    return false;
}

TEST_F(MenuScreens, TheDotsOfIJAndMarksStandApartAtEveryScaleTheScreensUse) {
    struct FontUse {
        const char* sheet;
        std::vector<float> factors;  // the extra scales the screens draw it at
    } const uses[] = {
        {"menu\\font.dds", {0.6f, 0.7f, 0.8f}},
        {"menu\\settings_font_18.dds", {0.7f, 0.8f, 1.0f}},
        {"menu\\settings_font_24.dds", {0.8f, 1.0f}},
    };
    const float phases[][2] = {{0, 0}, {0.5f, 0.25f}, {0.25f, 0.5f}, {0.75f, 0.75f}};
    for (const FontUse& use : uses)
        for (int screenWidth : {640, 800, 1024}) {
            const float screen = float(screenWidth) / 1024.0f;
            LUFont font(use.sheet, std::string(use.sheet) + ".sz", screen, screen);
            ASSERT_GE(font.Load(), 0) << use.sheet;
            for (float factor : use.factors) {
                IDirect3DDevice3* device = display->Device();
                D3DRECT all = {0, 0, kWidth, kHeight};
                display->Viewport()->Clear2(1, &all, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
                ASSERT_EQ(device->BeginScene(), S_OK);
                device->SetRenderState(D3DRENDERSTATE_ZENABLE, FALSE);
                // Filtered as in the game; the sheets have no mipmaps, so every sample is bilinear.
                testing_device::FilterAsTheGame(device);
                std::vector<std::pair<RECT, char>> drawn;
                int at = 0;
                for (char letter : {'i', 'j', '!', '?'})
                    for (const auto& phase : phases) {
                        const int x = 40 + 60 * (at % 12), y = 40 + 80 * (at / 12);
                        ++at;
                        const char text[2] = {letter, 0};
                        font.DrawTextScaled(factor, factor, device, float(x) + phase[0], float(y) + phase[1], text,
                                            0, 0xFFFFFFFFu);
                        drawn.push_back({RECT{x - 8, y - 4, x + 40, y + 60}, letter});
                    }
                ASSERT_EQ(device->EndScene(), S_OK);
                Capture();
                for (size_t k = 0; k < drawn.size(); ++k) {
                    SCOPED_TRACE(std::string(use.sheet) + " on a screen " + std::to_string(screenWidth) +
                                 " wide at " + std::to_string(factor) + ", '" + drawn[k].second + "' phase " +
                                 std::to_string(k % 4));
                    // A dot or a stem is what stands out at better than a third of full white.
                    const std::vector<Blob> blobs = BlobsIn(pixels, kWidth, drawn[k].first, 90);
                    EXPECT_TRUE(SplitByARow(blobs)) << "a dot apart from its stroke";
                }
            }
        }
}

}  // namespace
