// A 3D vector of single-precision floats; usable wherever a D3DVECTOR is expected.
#pragma once

#include "platform/d3dtypes.h"

class CVector3 : public D3DVECTOR {
public:
    CVector3() : D3DVECTOR{0.0f, 0.0f, 0.0f} {}
    CVector3(D3DVALUE fx, D3DVALUE fy, D3DVALUE fz) : D3DVECTOR{fx, fy, fz} {}
    CVector3(const D3DVECTOR& v) : D3DVECTOR(v) {}

    CVector3 operator+(const CVector3& v) const;
    CVector3 operator-(const CVector3& v) const;
    CVector3 operator*(D3DVALUE s) const;
    // Multiplies by the reciprocal, computed once: a zero divisor gives infinities.
    CVector3 operator/(D3DVALUE s) const;

    D3DVALUE Dot(const CVector3& v) const;
    CVector3 Cross(const CVector3& v) const;
    D3DVALUE Length() const;

    // This vector rotated by angle (radians) about the axis through the origin; the axis need not be
    // unit length but must not be zero. About +z, +x turns towards +y.
    CVector3 RotateAround(const CVector3& axis, D3DVALUE angle) const;
};
