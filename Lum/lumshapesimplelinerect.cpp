/*
 * Draws a rectangle's outline as lines in the vertex colour. Create builds the outer and inner
 * outlines together, and Draw sends one or both, so SetDouble needs no rebuild. The outline is
 * drawn even when no texture is found.
 */
#include "Lum/lumshapesimplelinerect.h"

#include "Lum/luhost.h"
#include "framework/CTexManager6.h"

LUMShapeSimpleLineRect::LUMShapeSimpleLineRect(const RECT& rect, const std::string& textureName)
    : LUMShapeBase(2), m_Vertices(16), m_Work(16), m_Rect(rect), m_TextureName(textureName) {}

HRESULT LUMShapeSimpleLineRect::Create(IDirect3DDevice3*) {
    // Ring 0 lies on the rectangle and ring 1 is 2 pixels inside: left 10 and right 110 become 12
    // and 108.
    for (int ring = 0; ring < 2; ++ring) {
        const float inset = float(ring * 2);
        const float l = float(m_Rect.left) + inset, t = float(m_Rect.top) + inset;
        const float r = float(m_Rect.right) - inset, b = float(m_Rect.bottom) - inset;
        // A line list takes vertices in pairs, so each corner appears twice: left, top, right,
        // then bottom edge.
        const float xy[8][2] = {{l, b}, {l, t}, {l, t}, {r, t}, {r, t}, {r, b}, {r, b}, {l, b}};
        const float uv[8][2] = {{0, 1}, {0, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}};
        for (int i = 0; i < 8; ++i)
            m_Vertices[size_t(ring * 8 + i)] = D3DTLVERTEX{xy[i][0], xy[i][1], 0.99f, 1.0f, m_Colour, 0, uv[i][0], uv[i][1]};
    }
    return S_OK;
}

HRESULT LUMShapeSimpleLineRect::Release() {
    return S_OK;
}

// Create copies the colour into the vertices, so they must be built again for it to show.
void LUMShapeSimpleLineRect::SetColor(D3DCOLOR colour) {
    m_Colour = colour;
    Release();
    Create(nullptr);
}

HRESULT LUMShapeSimpleLineRect::Draw(IDirect3DDevice3* device, int dx, int dy, bool) {
    m_Work = m_Vertices;
    if (dx != 0 || dy != 0) {
        for (D3DTLVERTEX& v : m_Work) {
            v.sx += float(dx);
            v.sy += float(dy);
        }
    }
    LUHost* host = LUHost::Current();
    CTexManager6* textures = host ? host->GetTextureManager() : nullptr;
    device->SetTexture(0, textures ? textures->GetTexture(m_TextureName.c_str()) : nullptr);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // Colour and alpha both come from the vertices, so the bound texture does not affect the look.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ADDRESS, D3DTADDRESS_CLAMP);
    // The count is in vertices, not lines: 8 send the outer ring alone, which is stored first, and
    // 16 send both.
    const HRESULT hr = device->DrawPrimitive(D3DPT_LINELIST, D3DFVF_TLVERTEX, m_Work.data(), m_bDouble ? m_dwCount : m_dwCount / 2, D3DDP_WAIT);
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, FALSE);
    device->SetTextureStageState(0, D3DTSS_ADDRESS, D3DTADDRESS_WRAP);
    return hr;
}
