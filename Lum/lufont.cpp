/*
 * Loads a table of glyph rectangles and draws text as textured quads. Load must come first: it
 * takes the texture size, which turns the table's texture coordinates into pixels, and copies the
 * metrics into the font. Measuring and drawing share the same glyph and spacing helpers, and
 * DrawText has BuildVertices fill a local array that it hands to the device in one call.
 */
#include "Lum/lufont.h"

#include <cstring>

#include "Lum/luhost.h"
#include "framework/CTexManager6.h"
#include "vfs/MelkVFS.h"

static_assert(sizeof(LUGlyph) == 28, "a glyph entry is seven floats");
// Codes 32 to 127 make 96 glyphs of seven floats, 672 in all, and the spacing is the last one.
static_assert(LUFont::kMetricsSize == 2692, "the metrics file is 673 floats");

namespace {
CTexManager6* Textures() {
    LUHost* host = LUHost::Current();
    return host ? host->GetTextureManager() : nullptr;
}
}  // namespace

LUFont::LUFont(const std::string& textureName, const std::string& metricsName, float scaleX, float scaleY)
    : m_MetricsName(metricsName), m_TextureName(textureName), m_fScaleX(scaleX), m_fScaleY(scaleY) {}

HRESULT LUFont::Load() {
    CTexManager6* textures = Textures();
    // Without a texture manager both sizes are 0, and so are all glyph sizes.
    m_dwTexWidth = textures ? textures->GetWidth(m_TextureName.c_str()) : 0;
    m_dwTexHeight = textures ? textures->GetHeight(m_TextureName.c_str()) : 0;
    LUHost* host = LUHost::Current();
    MelkVFS::CFileSystem files;
    if (FAILED(files.Mount(((host ? host->GetExeDir() : std::string()) + "\\resources\\").c_str()))) return E_FAIL;
    MelkVFS::CFile file;
    const HRESULT opened = files.Open(m_MetricsName.c_str(), &file);
    // ReadMetrics copies what it needs, so the file can be closed right after it.
    const HRESULT read = SUCCEEDED(opened) ? ReadMetrics(file.GetData(), file.GetSize()) : E_FAIL;
    file.Close();
    return FAILED(read) ? E_FAIL : opened;
}

HRESULT LUFont::ReadMetrics(const void* data, size_t size) {
    // A shorter file is no metrics file: reading it would run past its data.
    if (data == nullptr || size < kMetricsSize) return E_FAIL;
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::memcpy(m_Glyphs, bytes, sizeof(m_Glyphs));
    std::memcpy(&m_fSpacing, bytes + sizeof(m_Glyphs), sizeof(m_fSpacing));
    return S_OK;
}

const LUGlyph& LUFont::Glyph(char ch) const {
    // Names from the score table or the network may hold any byte; the font has only 32 to 127.
    const unsigned char code = static_cast<unsigned char>(ch);
    // 'A' is 65 and gives entry 33; a byte of 233 is out of range and gives entry 31, the question
    // mark.
    return m_Glyphs[code >= 32 && code <= 127 ? code - 32 : '?' - 32];
}

// A glyph spanning 0.125 of a texture 256 pixels wide is 32 pixels wide at scale 1.
float LUFont::GlyphWidth(const LUGlyph& g) const {
    return (g.uMax - g.uMin) * float(m_dwTexWidth) * GetScaleX();
}

float LUFont::GlyphHeight(const LUGlyph& g) const {
    return (g.vMax - g.vMin) * float(m_dwTexHeight) * GetScaleY();
}

float LUFont::SpacingPixels() const {
    return m_fSpacing * float(m_dwTexWidth) * GetScaleX();
}

float LUFont::GetTextWidth(const char* text) const {
    float width = 0.0f;
    const float sp = SpacingPixels();
    // Must match the pen's advance in BuildVertices, which takes off the spacing before and after
    // each glyph and one pixel more. If the two differ, centred and right-aligned text shifts.
    for (const char* c = text; *c; ++c) width += GlyphWidth(Glyph(*c)) - 1.0f - 2.0f * sp;
    return width;
}

float LUFont::GetTextHeight(const char*) const {
    // The height of '@' stands for every text, so lines keep the same height whatever they hold.
    return GlyphHeight(Glyph('@'));
}

// Writes six vertices per character, so out needs room for kMaxChars * 6. The text must not be
// null.
uint32_t LUFont::BuildVertices(float x, float y, const char* text, uint32_t flags, D3DCOLOR colour,
                               D3DTLVERTEX* out) const {
    if (flags & ALIGN_CENTRE)
        x -= GetTextWidth(text) * 0.5f;
    else if (flags & ALIGN_RIGHT)
        x -= GetTextWidth(text);
    if (flags & ALIGN_VCENTRE) y -= GetTextHeight(text) * 0.5f;
    const float sp = SpacingPixels();
    uint32_t count = 0;
    for (int i = 0; i < kMaxChars && text[i]; ++i) {
        // The last three places hold dots, so a text too long for the buffer ends in an ellipsis.
        const LUGlyph& g = Glyph(i >= kMaxChars - 3 ? '.' : text[i]);
        const float gw = GlyphWidth(g), gh = GlyphHeight(g);
        x -= sp;
        // Direct3D of this generation puts pixel centres at whole coordinates; the half pixel
        // lines texels up with pixels and keeps the letters sharp.
        const float l = x - 0.5f, r = x + gw - 0.5f, t = y - 0.5f, b = y + gh - 0.5f;
        // Two triangles, both clockwise on the screen, which default culling keeps.
        out[count++] = D3DTLVERTEX{l, b, 0.99f, 0.5f, colour, 0, g.uMin, g.vMax};
        out[count++] = D3DTLVERTEX{l, t, 0.99f, 0.5f, colour, 0, g.uMin, g.vMin};
        out[count++] = D3DTLVERTEX{r, b, 0.99f, 0.5f, colour, 0, g.uMax, g.vMax};
        out[count++] = D3DTLVERTEX{r, t, 0.99f, 0.5f, colour, 0, g.uMax, g.vMin};
        out[count++] = D3DTLVERTEX{r, b, 0.99f, 0.5f, colour, 0, g.uMax, g.vMax};
        out[count++] = D3DTLVERTEX{l, t, 0.99f, 0.5f, colour, 0, g.uMin, g.vMin};
        x += gw - 1.0f - sp;
    }
    return count;
}

HRESULT LUFont::DrawText(IDirect3DDevice3* device, float x, float y, const char* text, uint32_t flags,
                         D3DCOLOR colour) {
    D3DTLVERTEX vertices[kMaxChars * 6];
    const uint32_t count = BuildVertices(x, y, text, flags, colour, vertices);
    CTexManager6* textures = Textures();
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetTexture(0, textures ? textures->GetTexture(m_TextureName.c_str()) : nullptr);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    // Alpha comes from the texture alone, so the alpha in colour has no effect. The states set
    // here stay set after the call.
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    if (count > 0) device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, vertices, count, D3DDP_WAIT);
    return S_OK;
}

HRESULT LUFont::DrawTextScaled(float factorX, float factorY, IDirect3DDevice3* device, float x, float y,
                               const char* text, uint32_t flags, D3DCOLOR colour) {
    // The factors multiply the extra scale already in force. Putting back saved values, not
    // dividing, restores it exactly, even after a factor of 0.
    const float keepX = m_fExtraScaleX, keepY = m_fExtraScaleY;
    m_fExtraScaleX *= factorX;
    m_fExtraScaleY *= factorY;
    const HRESULT hr = DrawText(device, x, y, text, flags, colour);
    m_fExtraScaleX = keepX;
    m_fExtraScaleY = keepY;
    return hr;
}
