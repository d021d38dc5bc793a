// Text drawn as textured quads cut from one glyph texture, with each glyph's box and a spacing
// read from a ".sz" metrics file (96 glyphs for the characters 32 to 127, then the spacing).
#pragma once

#include <cstdint>
#include <string>

#include "platform/d3d.h"

struct LUGlyph {
    float uMin, vMin, uMax, vMax;  // the glyph's box in texture coordinates
    float unused[3];
};

class LUFont {
public:
    enum : uint32_t { ALIGN_CENTRE = 0x1, ALIGN_RIGHT = 0x2, ALIGN_VCENTRE = 0x10 };
    static constexpr int kGlyphs = 96;
    static constexpr uint32_t kMetricsSize = kGlyphs * sizeof(LUGlyph) + sizeof(float);  // 2692 bytes
    static constexpr int kMaxChars = 150;  // the last three of them shown as dots

    LUFont(const std::string& textureName, const std::string& metricsName, float scaleX, float scaleY);
    virtual ~LUFont() = default;

    // Takes the texture size from the texture manager and the metrics from the "resources" place
    // beside the executable. E_FAIL when that cannot be mounted or the metrics file is missing or
    // shorter than the metrics.
    HRESULT Load();
    // Takes the glyph boxes and the spacing from a metrics file's bytes; E_FAIL, with the font
    // unchanged, when there are fewer bytes than the metrics size (more are ignored).
    HRESULT ReadMetrics(const void* data, size_t size);
    // Holds no device objects of its own.
    HRESULT Release() { return S_OK; }

    HRESULT DrawText(IDirect3DDevice3* device, float x, float y, const char* text, uint32_t flags, D3DCOLOR colour);
    HRESULT DrawTextScaled(float factorX, float factorY, IDirect3DDevice3* device, float x, float y, const char* text,
                           uint32_t flags, D3DCOLOR colour);
    float GetTextWidth(const char* text) const;
    // The at sign's height: every line of a font is that tall.
    float GetTextHeight(const char* text) const;

    // The text's triangles as DrawText sends them; out must hold kMaxChars * 6 vertices.
    // Returns the vertex count.
    uint32_t BuildVertices(float x, float y, const char* text, uint32_t flags, D3DCOLOR colour,
                           D3DTLVERTEX* out) const;

    const LUGlyph& Glyph(char ch) const;
    float GetSpacing() const { return m_fSpacing; }
    float GetScaleX() const { return m_fScaleX * m_fExtraScaleX; }
    float GetScaleY() const { return m_fScaleY * m_fExtraScaleY; }

private:
    float GlyphWidth(const LUGlyph& g) const;
    float GlyphHeight(const LUGlyph& g) const;
    float SpacingPixels() const;

    std::string m_MetricsName;
    std::string m_TextureName;
    LUGlyph m_Glyphs[kGlyphs] = {};
    uint32_t m_dwTexWidth = 0;
    uint32_t m_dwTexHeight = 0;
    float m_fScaleX;
    float m_fScaleY;
    float m_fExtraScaleX = 1.0f;
    float m_fExtraScaleY = 1.0f;
    float m_fSpacing = 0.0f;
};
