/*
 * Builds the outer control points B + C and A + D, so the tangent at A is (B - (B + C)) / 2 = -C /
 * 2.
 */
#include "game/GullPathSegment.h"

#include "framework/CVector3.h"
#include "framework/d3dmath.h"

D3DVECTOR GullPathSegment::Point(float t) const {
    const D3DVECTOR controls[4] = {CVector3(B) + CVector3(C), A, B, CVector3(A) + CVector3(D)};
    D3DVECTOR out;
    CatmullRom(out, controls, t);
    return out;
}
