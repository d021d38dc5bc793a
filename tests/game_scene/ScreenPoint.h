// Where a camera puts a world point on the screen, in pixels of its viewport.
#pragma once

#include "framework/d3dmath.h"
#include "game/Camera.h"
#include "platform/wintypes.h"

inline POINT ScreenOf(const Camera& cam, const CVector3& p) {
    const CMatrix4 viewProjection = CMatrix4(cam.m_Projection) * cam.GetView();
    D3DVECTOR n{};
    ProjectPoint(n, p, viewProjection.ToD3D());
    return POINT{static_cast<LONG>((n.x + 1) / 2 * cam.m_fViewportWidth),
                 static_cast<LONG>((1 - n.y) / 2 * cam.m_fViewportHeight)};
}
