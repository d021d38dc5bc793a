#include "tools/resgen/FontSheet.h"

#include <algorithm>
#include <cstring>

#include "tools/resgen/FontFace.h"

namespace resgen {
namespace {

// Pixels between the pen and the box edge on each side; the game draws the box from pen - padding
// and advances by the box width - 1 - 2 * padding.
constexpr int kPadding = 2;
constexpr int kGap = 1;  // empty pixels between boxes, so filtering never bleeds a neighbour in

void PutFloat(std::vector<uint8_t>& out, float f) {
    // Copies the bits and sends the low byte first whatever the host's byte order: 1.0f is
    // 0x3F800000 and goes out as 00 00 80 3F.
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

float GetFloat(const std::vector<uint8_t>& in, size_t at) {
    // The top byte is widened before its shift; as an int, a byte of 128 or more would run into
    // the sign bit.
    uint32_t bits = in[at] | in[at + 1] << 8 | in[at + 2] << 16 | static_cast<uint32_t>(in[at + 3]) << 24;
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

// The screens draw the sheets at down to about a third of their size, with bilinear filtering and
// no mipmaps: each screen row then samples two sheet rows about three rows apart, and a gap
// narrower than that fills in. Four empty rows between the two parts of a glyph (the dot and stem
// of i and j, the bar and dot of ! and ?, the bars of =) always leave one screen row that samples
// neither.
constexpr int kPartGap = 4;
constexpr uint8_t kEmpty = 8;  // coverage below this counts as none

uint8_t RowPeak(const GlyphBitmap& g, int row) {
    uint8_t peak = 0;
    for (int col = 0; col < g.width; ++col) peak = std::max(peak, g.coverage[static_cast<size_t>(row) * g.width + col]);
    return peak;
}

// A glyph of two parts one above the other: the upper part is raised, by `maxRaise` rows at most,
// and then the taller part loses the row it has next to the gap, until kPartGap empty rows part them.
void KeepPartsApart(GlyphBitmap& g, int maxRaise) {
    int upperEnd = 0;
    while (upperEnd < g.rows && RowPeak(g, upperEnd) >= kEmpty) ++upperEnd;
    int lowerStart = upperEnd;
    while (lowerStart < g.rows && RowPeak(g, lowerStart) < kEmpty) ++lowerStart;
    if (upperEnd == 0 || lowerStart == g.rows || lowerStart - upperEnd >= kPartGap) return;
    for (int row = lowerStart; row < g.rows; ++row)
        if (RowPeak(g, row) < kEmpty) return;  // a third part
    const int raise = std::min(kPartGap - (lowerStart - upperEnd), maxRaise);
    std::vector<uint8_t> rows(static_cast<size_t>(g.width) * (g.rows + raise), 0);
    std::copy(g.coverage.begin(), g.coverage.begin() + static_cast<long>(upperEnd) * g.width, rows.begin());
    std::copy(g.coverage.begin() + static_cast<long>(upperEnd) * g.width, g.coverage.end(),
              rows.begin() + static_cast<long>(upperEnd + raise) * g.width);
    g.coverage = std::move(rows);
    g.rows += raise;
    g.top += raise;
    lowerStart += raise;
    if (lowerStart - upperEnd >= kPartGap) return;
    const int trimmed = upperEnd > g.rows - lowerStart ? upperEnd - 1 : lowerStart;
    std::fill_n(g.coverage.begin() + static_cast<long>(trimmed) * g.width, g.width, uint8_t{0});
}

int NextPowerOfTwo(int v) {
    int p = 1;
    while (p < v) p *= 2;
    return p;
}

}  // namespace

FontSheet::FontSheet(const std::string& fontFile, int pixelSize) {
    FontFace face(fontFile, pixelSize, true);
    if (!face.Ok()) return;
    std::vector<GlyphBitmap> glyphs;
    for (int i = 0; i < kChars; ++i) {
        int c = kFirstChar + i;
        // DEL gets the space's empty box: the edit accepts it, and it should advance like a blank.
        glyphs.push_back(face.Glyph(c == 127 ? ' ' : static_cast<char32_t>(c)));
        // Raised by two rows at most: higher, a dot would run into the rims of the bars the buttons'
        // captions stand on.
        KeepPartsApart(glyphs.back(), 2);
    }
    const int boxH = face.Ascent() + face.Descent() + 2;
    const int width = pixelSize > 20 ? 512 : 256;
    // Lay the boxes out in rows.
    std::vector<int> bx(kChars), by(kChars), bw(kChars);
    int x = 0, y = 0;
    for (int i = 0; i < kChars; ++i) {
        bw[i] = std::max(glyphs[i].advance, 1) + 1 + 2 * kPadding;
        if (x + bw[i] > width) {
            x = 0;
            y += boxH + kGap;
        }
        bx[i] = x, by[i] = y;
        x += bw[i] + kGap;
    }
    const int height = NextPowerOfTwo(y + boxH);
    sheet_ = TextureImage(width, height, {1, 1, 1, 0});
    const int baseline = face.Ascent() + 1;
    for (int i = 0; i < kChars; ++i) {
        const GlyphBitmap& g = glyphs[i];
        for (int row = 0; row < g.rows; ++row)
            for (int col = 0; col < g.width; ++col) {
                int px = bx[i] + kPadding + g.left + col, py = by[i] + baseline - g.top + row;
                if (px < bx[i] || px >= bx[i] + bw[i] || py < by[i] || py >= by[i] + boxH) continue;
                sheet_.At(px, py).a = std::max(sheet_.At(px, py).a, g.coverage[static_cast<size_t>(row) * g.width + col] / 255.0f);
            }
        boxes_.push_back({bx[i] / static_cast<float>(width), by[i] / static_cast<float>(height),
                          (bx[i] + bw[i]) / static_cast<float>(width), (by[i] + boxH) / static_cast<float>(height)});
    }
    spacing_ = kPadding / static_cast<float>(width);
    ok_ = true;
}

std::vector<uint8_t> FontSheet::Metrics() const {
    std::vector<uint8_t> out;
    out.reserve(kMetricsSize);
    for (const GlyphBox& b : boxes_) {
        PutFloat(out, b.u0);
        PutFloat(out, b.v0);
        PutFloat(out, b.u1);
        PutFloat(out, b.v1);
        for (int k = 0; k < 3; ++k) PutFloat(out, 0);
    }
    PutFloat(out, spacing_);
    return out;
}

bool FontSheet::ParseMetrics(const std::vector<uint8_t>& bytes, std::vector<GlyphBox>& boxes, float& spacing) {
    // The exact size keeps the reads below in bounds, the last one at 96 * 28 = 2688; on failure
    // the outputs stay untouched.
    if (bytes.size() != kMetricsSize) return false;
    boxes.clear();
    for (int i = 0; i < kChars; ++i) {
        size_t at = static_cast<size_t>(i) * 28;
        boxes.push_back({GetFloat(bytes, at), GetFloat(bytes, at + 4), GetFloat(bytes, at + 8), GetFloat(bytes, at + 12)});
    }
    spacing = GetFloat(bytes, kChars * 28);
    return true;
}

}  // namespace resgen
