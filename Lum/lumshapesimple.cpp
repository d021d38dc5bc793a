/*
 * Turns a rectangle into pre-transformed vertices and draws them with a texture found by name
 * through the current host. Create fills m_Vertices and has to run before Draw, which shifts a
 * copy and sends that. Derived shapes fill the same vector through AddPiece and BuildBar, then
 * reuse Draw, which picks the primitive type from the vertex count.
 */
#include "Lum/lumshapesimple.h"

#include "Lum/luhost.h"
#include "framework/CTexManager6.h"

namespace {
constexpr float kDepth = 0.99f;

D3DTLVERTEX Vertex(float x, float y, float rhw, D3DCOLOR colour, float u, float v) {
    return D3DTLVERTEX{x, y, kDepth, rhw, colour, 0, u, v};
}

// Gives null when there is no host or no texture manager; Draw then treats the picture as missing.
IDirect3DTexture2* FindTexture(const std::string& name) {
    LUHost* host = LUHost::Current();
    CTexManager6* textures = host ? host->GetTextureManager() : nullptr;
    return textures ? textures->GetTexture(name.c_str()) : nullptr;
}
}  // namespace

LUMShapeSimple::LUMShapeSimple(const RECT& rect, const std::string& textureName, D3DCOLOR colour)
    : LUMShapeSimple(1, 4, rect, textureName, colour) {}

LUMShapeSimple::LUMShapeSimple(int kind, DWORD count, const RECT& rect, const std::string& textureName,
                               D3DCOLOR colour)
    : LUMShapeBase(kind), m_Vertices(count), m_Work(count), m_dwCount(count), m_Colour(colour), m_Rect(rect),
      m_TextureName(textureName) {}

HRESULT LUMShapeSimple::Create(IDirect3DDevice3*) {
    const float l = float(m_Rect.left), t = float(m_Rect.top), r = float(m_Rect.right), b = float(m_Rect.bottom);
    // The corners run round the rectangle, as a fan needs. SetVertexPosition and the state strips
    // address them by these indices.
    m_Vertices[0] = Vertex(l, b, 1.0f, m_Colour, 0, 1);
    m_Vertices[1] = Vertex(l, t, 1.0f, m_Colour, 0, 0);
    m_Vertices[2] = Vertex(r, t, 1.0f, m_Colour, 1, 0);
    m_Vertices[3] = Vertex(r, b, 1.0f, m_Colour, 1, 1);
    return S_OK;
}

HRESULT LUMShapeSimple::Release() {
    return S_OK;
}

// The colour is stored in each vertex, so the vertices are rebuilt. Corners moved with
// SetVertexPosition go back to the rectangle.
void LUMShapeSimple::SetColor(D3DCOLOR colour) {
    m_Colour = colour;
    Release();
    Create(nullptr);
}

// Writes six vertices and returns the place after them, so calls can be chained; out must have
// room for them.
D3DTLVERTEX* LUMShapeSimple::AddPiece(D3DTLVERTEX* out, float x0, float y0, float x1, float y1, float uL, float uR,
                                      float vT, float vB, float rhw) {
    const D3DCOLOR white = 0xFFFFFFFFu;
    *out++ = Vertex(x0, y1, rhw, white, uL, vB);
    *out++ = Vertex(x0, y0, rhw, white, uL, vT);
    *out++ = Vertex(x1, y1, rhw, white, uR, vB);
    *out++ = Vertex(x1, y0, rhw, white, uR, vT);
    *out++ = Vertex(x1, y1, rhw, white, uR, vB);
    *out++ = Vertex(x0, y0, rhw, white, uL, vT);
    return out;
}

// Fills 18 vertices. A bar from x 100 to 300 with caps of 20 gives pieces 100-120, 120-280 and
// 280-300.
void LUMShapeSimple::BuildBar(const RECT& rect, int leftCap, int rightCap, float leftU, float rightU) {
    const float l = float(rect.left), t = float(rect.top), r = float(rect.right), b = float(rect.bottom);
    const float innerL = l + float(leftCap), innerR = r - float(rightCap);
    D3DTLVERTEX* out = m_Vertices.data();
    out = AddPiece(out, l, t, innerL, b, leftU, 0.5f, 0, 1, 0.5f);
    out = AddPiece(out, innerL, t, innerR, b, 0.5f, 0.5f, 0, 1, 0.5f);
    AddPiece(out, innerR, t, r, b, 0.5f, rightU, 0, 1, 0.5f);
}

HRESULT LUMShapeSimple::Draw(IDirect3DDevice3* device, int dx, int dy, bool) {
    if (m_TextureName.empty() && m_bSkipWithoutTexture) return S_OK;
    IDirect3DTexture2* texture = FindTexture(m_TextureName);
    // A missing skin would otherwise be drawn with whatever texture the previous element left bound.
    if (!texture && m_bSkipWithoutTexture) return S_OK;
    // The offset goes into a copy, so it does not add up from frame to frame.
    m_Work = m_Vertices;
    if (dx != 0 || dy != 0) {
        for (D3DTLVERTEX& v : m_Work) {
            v.sx += float(dx);
            v.sy += float(dy);
        }
    }
    device->SetTexture(0, texture);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // Colour is texture times vertex colour, but alpha comes from the texture alone, so the vertex
    // colour's alpha does not fade the picture.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ADDRESS, D3DTADDRESS_CLAMP);
    // Four vertices are the single quad of Create; the pieces of AddPiece are separate triangles.
    const D3DPRIMITIVETYPE type = m_dwCount == 4 ? D3DPT_TRIANGLEFAN : D3DPT_TRIANGLELIST;
    const HRESULT hr = device->DrawPrimitive(type, D3DFVF_TLVERTEX, m_Work.data(), m_dwCount, D3DDP_WAIT);
    // Blending is left off and addressing on wrap, whatever they were before.
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, FALSE);
    device->SetTextureStageState(0, D3DTSS_ADDRESS, D3DTADDRESS_WRAP);
    return hr;
}
