/*
 * Loads one face and renders each character afresh on every request, with no glyph cache.
 * Measuring and drawing both go through the same glyph call, so their advances agree. When loading
 * fails the face stays null, and metrics, widths and glyphs come back zero or empty instead of
 * crashing.
 */
#include "tools/resgen/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

namespace resgen {

FontFace::FontFace(const std::string& file, int pixelSize, bool autohint)
    : loadFlags_(FT_LOAD_RENDER | (autohint ? FT_LOAD_FORCE_AUTOHINT : 0)) {
    if (FT_Init_FreeType(&library_) != 0) {
        library_ = nullptr;
        return;
    }
    if (FT_New_Face(library_, (std::string(Folder()) + file).c_str(), 0, &face_) != 0 ||
        FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        // Reached with a live face when only the size was refused.
        if (face_) FT_Done_Face(face_);
        face_ = nullptr;
    }
}

FontFace::~FontFace() {
    // The face goes first, because closing the library also destroys the faces it still owns.
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
}

int FontFace::Ascent() const { return face_ ? static_cast<int>(face_->size->metrics.ascender >> 6) : 0; }
// The shift rounds down before the negation: -288 (-4.5 pixels) gives -5, so 5.
int FontFace::Descent() const { return face_ ? static_cast<int>(-(face_->size->metrics.descender >> 6)) : 0; }

GlyphBitmap FontFace::Glyph(char32_t c) const {
    GlyphBitmap g;
    if (!face_ || FT_Load_Char(face_, c, loadFlags_) != 0) return g;
    // The next load overwrites this slot, hence the copy.
    const FT_GlyphSlot slot = face_->glyph;
    g.width = static_cast<int>(slot->bitmap.width);
    g.rows = static_cast<int>(slot->bitmap.rows);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    // Rounds 26.6 fixed point to the nearest pixel: 608 (9.5) gives 10.
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    g.coverage.resize(static_cast<size_t>(g.width) * g.rows);
    // Drops row padding, as pitch may exceed the width.
    for (int y = 0; y < g.rows; ++y)
        for (int x = 0; x < g.width; ++x)
            g.coverage[static_cast<size_t>(y) * g.width + x] = slot->bitmap.buffer[y * slot->bitmap.pitch + x];
    return g;
}

int FontFace::TextWidth(const std::string& text) const {
    int w = 0;
    // Each byte is one code point; UTF-8 is not decoded.
    for (unsigned char c : text) w += Glyph(c).advance;
    return w;
}

float FontFace::Draw(TextureImage& into, float x, float y, const std::string& text, const Rgba& colour) const {
    int px = static_cast<int>(std::lround(x)), py = static_cast<int>(std::lround(y));
    for (unsigned char c : text) {
        GlyphBitmap g = Glyph(c);
        for (int row = 0; row < g.rows; ++row)
            for (int col = 0; col < g.width; ++col)
                into.Blend(px + g.left + col, py - g.top + row, colour,
                           g.coverage[static_cast<size_t>(row) * g.width + col] / 255.0f);
        px += g.advance;
    }
    return static_cast<float>(px);
}

void FontFace::DrawCentred(TextureImage& into, float x, float y, float w, float h, const std::string& text,
                           const Rgba& colour) const {
    // With h 30, ascent 15 and descent 5, the baseline is y + 20 and text spans 5 to 25.
    float baseline = y + (h + Ascent() - Descent()) / 2;
    Draw(into, x + (w - TextWidth(text)) / 2, baseline, text, colour);
}

}  // namespace resgen
