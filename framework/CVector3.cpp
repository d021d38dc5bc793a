/*
 * Component-wise arithmetic that returns new vectors, with RotateAround built on top of it.
 */
#include "framework/CVector3.h"

#include <cmath>

#include "framework/d3dmath.h"

CVector3 CVector3::operator+(const CVector3& v) const { return CVector3(x + v.x, y + v.y, z + v.z); }

CVector3 CVector3::operator-(const CVector3& v) const { return CVector3(x - v.x, y - v.y, z - v.z); }

CVector3 CVector3::operator*(D3DVALUE s) const { return CVector3(x * s, y * s, z * s); }

CVector3 CVector3::operator/(D3DVALUE s) const {
    const D3DVALUE r = 1.0f / s;
    return CVector3(x * r, y * r, z * r);
}

D3DVALUE CVector3::Dot(const CVector3& v) const { return x * v.x + y * v.y + z * v.z; }

CVector3 CVector3::Cross(const CVector3& v) const {
    return CVector3(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
}

D3DVALUE CVector3::Length() const { return SquareRoot(Dot(*this)); }

CVector3 CVector3::RotateAround(const CVector3& axis, D3DVALUE angle) const {
    // Dividing by the length is why a zero axis is not allowed.
    const CVector3 n = axis * (1.0f / SquareRoot(axis.Dot(axis)));
    const CVector3 par = n * n.Dot(*this);
    const CVector3 perp = *this - par;
    // Only the part across the axis turns. For (1, 0, 5) about +z by 90 degrees, par is (0, 0, 5),
    // perp is (1, 0, 0), and the result is (0, 1, 5).
    return par + perp * std::cos(angle) + n.Cross(perp) * std::sin(angle);
}
