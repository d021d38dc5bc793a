// A DejaVu face through FreeType at one pixel size: glyph coverage bitmaps and text drawn straight
// into a picture (captions of button strips, the text pictures, the contact sheet's labels).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/resgen/TextureImage.h"

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace resgen {

struct GlyphBitmap {
    int width = 0, rows = 0;
    int left = 0, top = 0;  // from the pen to the bitmap's left edge, from the baseline up to its top
    int advance = 0;        // pixels
    std::vector<uint8_t> coverage;
};

class FontFace {
public:
    // file: below the DejaVu folder, e.g. "DejaVuSerif-Bold.ttf". The auto-hinter's glyphs have a
    // taller x-height and evener stems, which still read when drawn at half their size.
    FontFace(const std::string& file, int pixelSize, bool autohint = false);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    bool Ok() const { return face_ != nullptr; }
    int Ascent() const;   // pixels above the baseline
    int Descent() const;  // pixels below it, positive
    GlyphBitmap Glyph(char32_t c) const;
    int TextWidth(const std::string& text) const;
    // Draws text with its baseline at y; returns the pen's x after the last glyph.
    float Draw(TextureImage& into, float x, float y, const std::string& text, const Rgba& colour) const;
    // Centres text in the box (x, y, w, h).
    void DrawCentred(TextureImage& into, float x, float y, float w, float h, const std::string& text,
                     const Rgba& colour) const;

    static const char* Folder() { return "/usr/share/fonts/truetype/dejavu/"; }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    int32_t loadFlags_;
};

}  // namespace resgen
