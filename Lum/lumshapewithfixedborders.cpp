/*
 * Draws a frame as an inner picture with eight border pieces over it. The inner picture is a shape
 * of its own, created, drawn and released along with the frame. A table of texture coordinates
 * decides how the border texture is cut, so a derived frame only supplies another table.
 */
#include "Lum/lumshapewithfixedborders.h"

namespace {
// A swapped pair mirrors the corner: top-right runs u from 0.6 to 0. An equal pair stretches one
// texture line along an edge.
const float kMirroredCorner[8][4] = {
    {0.0f, 0.6f, 0.0f, 0.6f}, {0.6f, 0.6f, 0.0f, 0.6f}, {0.6f, 0.0f, 0.0f, 0.6f}, {0.6f, 0.0f, 0.6f, 0.6f},
    {0.6f, 0.0f, 0.6f, 0.0f}, {0.6f, 0.6f, 0.6f, 0.0f}, {0.0f, 0.6f, 0.6f, 0.0f}, {0.0f, 0.6f, 0.6f, 0.6f},
};
}  // namespace

LUMShapeWithFixedBorders::LUMShapeWithFixedBorders(const RECT& rect, const std::string& borderTexture,
                                                   const std::string& innerTexture, int bx, int by)
    : LUMShapeWithFixedBorders(4, kMirroredCorner, rect, borderTexture, innerTexture, bx, by) {}

// The table is kept by reference, so it must outlive the shape. The 48 vertices are eight pieces
// of six.
LUMShapeWithFixedBorders::LUMShapeWithFixedBorders(int kind, const PieceUVs& uvs, const RECT& rect,
                                                   const std::string& borderTexture,
                                                   const std::string& innerTexture, int bx, int by)
    : LUMShapeSimple(kind, 48, rect, borderTexture, 0xFFFFFFFFu), m_UVs(uvs),
      m_Inner(rect, innerTexture, 0xFFFFFFFFu), m_nBorderX(bx), m_nBorderY(by) {}

HRESULT LUMShapeWithFixedBorders::Create(IDirect3DDevice3* device) {
    const HRESULT inner = m_Inner.Create(device);
    if (FAILED(inner)) return inner;
    const float l = float(m_Rect.left), t = float(m_Rect.top), r = float(m_Rect.right), b = float(m_Rect.bottom);
    const float bx = float(m_nBorderX), by = float(m_nBorderY);
    // Same order as the table rows. A frame 100 wide with bx 16 has its top edge from 16 to 84.
    const float corners[8][4] = {
        {l, t, l + bx, t + by},          {l + bx, t, r - bx, t + by},      {r - bx, t, r, t + by},
        {r - bx, t + by, r, b - by},     {r - bx, b - by, r, b},           {l + bx, b - by, r - bx, b},
        {l, b - by, l + bx, b},          {l, t + by, l + bx, b - by},
    };
    D3DTLVERTEX* out = m_Vertices.data();
    for (int i = 0; i < 8; ++i)
        out = AddPiece(out, corners[i][0], corners[i][1], corners[i][2], corners[i][3], m_UVs[i][0], m_UVs[i][1],
                       m_UVs[i][2], m_UVs[i][3], 1.0f);
    return inner;
}

HRESULT LUMShapeWithFixedBorders::Draw(IDirect3DDevice3* device, int dx, int dy, bool active) {
    // The inner picture goes first because it covers the whole rectangle and would hide the
    // border.
    const HRESULT inner = m_Inner.Draw(device, dx, dy, active);
    if (FAILED(inner)) return inner;
    return LUMShapeSimple::Draw(device, dx, dy, active);
}

HRESULT LUMShapeWithFixedBorders::Release() {
    m_Inner.Release();
    return S_OK;
}
