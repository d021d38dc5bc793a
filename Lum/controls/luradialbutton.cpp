/*
 * Turns the button's four corners onto a wheel when the picture is built, and tests the pointer by
 * its distance and angle from the wheel centre. The drawn place comes from the distance and the
 * two turning angles, the hit area from the angle limits and radii. Nothing ties the two together,
 * so a change to one needs a matching change to the other.
 */
#include "Lum/controls/luradialbutton.h"

#include <cmath>

#include "Lum/lumshapesimple.h"
#include "framework/d3dmath.h"

LURadialButton::LURadialButton(int32_t id, const std::string& texture, const RECT& rect, float distance,
                               float wheelAngle, float ownAngle, float minAngle, float maxAngle, float innerRadius,
                               float outerRadius, int32_t centreX, int32_t centreY, LUObject* parent,
                               const std::string& clickCue)
    : LUButton(id, texture, rect, parent, clickCue), m_fDistance(distance), m_fWheelAngle(wheelAngle),
      m_fOwnAngle(ownAngle), m_nCentreX(centreX), m_nCentreY(centreY), m_fMinAngle(minAngle), m_fMaxAngle(maxAngle),
      m_fInnerRadius(innerRadius), m_fOuterRadius(outerRadius) {}

bool LURadialButton::HitTest(const POINT* point) {
    const int dx = point->x - m_nCentreX, dy = point->y - m_nCentreY;
    const float d2 = float(dx * dx + dy * dy);
    // Squared lengths are compared to spare a root. The centre itself is refused even with an
    // inner radius of 0, as the next step divides by the length.
    if (d2 < m_fInnerRadius * m_fInnerRadius || d2 > m_fOuterRadius * m_fOuterRadius || d2 == 0.0f) return false;
    const float a = std::acos(-float(dy) / std::sqrt(d2));
    // The arc cosine gives only 0 to pi, so the side comes from dx: 10 pixels right gives pi/2, 10
    // pixels left -pi/2, straight below -pi. One minimum and maximum therefore cannot span the
    // line straight below.
    const float angle = dx > 0 ? a : -a;
    return angle >= m_fMinAngle && angle <= m_fMaxAngle;
}

HRESULT LURadialButton::Create(IDirect3DDevice3* device) {
    LUButton::Create(device);
    auto* shape = static_cast<LUMShapeSimple*>(m_pShape);
    if (!shape) return S_OK;
    D3DMATRIX own, move, wheel, ownThenMove, all;
    MatrixRotationZ(own, m_fOwnAngle);
    MatrixRotationZ(wheel, m_fWheelAngle);
    move = D3DMATRIX{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, m_fDistance, 0, 1};
    // The product of these row-vector matrices is taken as (second x first): own, move, wheel.
    MatrixMultiply(ownThenMove, move, own);
    MatrixMultiply(all, wheel, ownThenMove);
    for (size_t i = 0; i < 4; ++i) {
        const D3DTLVERTEX& v = shape->Vertices()[i];
        // The matrices turn about the origin, so corners are taken relative to the wheel centre
        // and moved back afterwards.
        const D3DVECTOR corner = {v.sx - float(m_nCentreX), v.sy - float(m_nCentreY), 0.0f};
        D3DVECTOR turned = corner;
        ProjectPoint(turned, corner, all);
        shape->SetVertexPosition(i, turned.x + float(m_nCentreX), turned.y + float(m_nCentreY));
    }
    return S_OK;
}
