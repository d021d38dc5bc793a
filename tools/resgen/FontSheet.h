// A glyph sheet for the menus: characters 32..127 of a DejaVu face rendered white with their
// coverage in alpha, in boxes of one height, and the matching ".sz" metrics: 96 boxes of seven
// little-endian floats (u and v of the top-left and bottom-right corners, three zeros), then the
// spacing as a fraction of the sheet's width; 2692 bytes in all.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/resgen/TextureImage.h"

namespace resgen {

struct GlyphBox {
    float u0, v0, u1, v1;
};

class FontSheet {
public:
    static constexpr int kFirstChar = 32;
    static constexpr int kChars = 96;
    static constexpr size_t kMetricsSize = kChars * 28 + 4;

    // fontFile below the DejaVu folder; pixelSize the em size in pixels.
    FontSheet(const std::string& fontFile, int pixelSize);

    bool Ok() const { return ok_; }
    const TextureImage& Sheet() const { return sheet_; }
    const std::vector<GlyphBox>& Boxes() const { return boxes_; }
    float Spacing() const { return spacing_; }
    std::vector<uint8_t> Metrics() const;

    // Reads metrics back; false unless the size is exact.
    static bool ParseMetrics(const std::vector<uint8_t>& bytes, std::vector<GlyphBox>& boxes, float& spacing);

private:
    bool ok_ = false;
    TextureImage sheet_;
    std::vector<GlyphBox> boxes_;
    float spacing_ = 0;
};

}  // namespace resgen
