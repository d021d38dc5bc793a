/*
 * Turns a picture's corners about a pivot and moves its angle toward the target a little on each
 * Update. SetAngle starts from the unturned rect each time, so rounding does not build up over
 * many frames.
 */
#include "Lum/controls/luradialstatic.h"

#include <cmath>

#include "Lum/lumshapesimple.h"
#include "framework/d3dmath.h"

namespace {
constexpr float kNear = 0.17453294f;  // 10 degrees: within it the speed only falls
constexpr float kStill = 0.01f;
}  // namespace

LURadialStatic::LURadialStatic(int32_t id, const std::string& texture, const RECT& rect, int32_t pivotX,
                               int32_t pivotY, LUObject* parent)
    : LUStatic(id, texture, rect, parent), m_nPivotX(pivotX), m_nPivotY(pivotY) {}

HRESULT LURadialStatic::Create(IDirect3DDevice3* device) {
    const HRESULT hr = LUStatic::Create(device);
    // Building the picture again puts its corners back on the rect; turn them again.
    SetAngle(m_fAngle);
    return hr;
}

void LURadialStatic::SetAngle(float angle) {
    m_fAngle = angle;
    auto* shape = static_cast<LUMShapeSimple*>(m_pShape);
    D3DMATRIX turn;
    MatrixRotationZ(turn, angle);
    const float l = float(m_Rect.left), t = float(m_Rect.top), r = float(m_Rect.right), b = float(m_Rect.bottom);
    // Corner i is written to vertex i, so this order must match the skin's vertices.
    const float corners[4][2] = {{l, b}, {l, t}, {r, t}, {r, b}};
    for (size_t i = 0; i < 4; ++i) {
        const D3DVECTOR corner = {corners[i][0] - float(m_nPivotX), corners[i][1] - float(m_nPivotY), 0.0f};
        D3DVECTOR turned = corner;
        ProjectPoint(turned, corner, turn);
        shape->SetVertexPosition(i, turned.x + float(m_nPivotX), turned.y + float(m_nPivotY));
    }
}

void LURadialStatic::Update(float, float dtSec) {
    const float d = std::fabs(m_fTargetAngle - m_fAngle);
    if (d > kNear) {
        if (m_fSpeed < 2.0f) m_fSpeed += 1.5f * dtSec;
    } else if (5.0f * d < m_fSpeed) {
        m_fSpeed = 5.0f * d + 0.1f;
    }
    if (d > kStill) SetAngle(m_fTargetAngle > m_fAngle ? m_fAngle + dtSec * m_fSpeed : m_fAngle - dtSec * m_fSpeed);
}
