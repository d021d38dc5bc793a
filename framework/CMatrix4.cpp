/*
 * Builds, splits and combines transforms for row vectors. The constructors that take axes all end
 * in Set, while the D3DMATRIX conversions are plain byte copies. GetRotation and GetPosition take
 * a matrix apart for RotateAboutPoint and ignore column 3, so they suit what Set writes, not a
 * perspective matrix.
 */
#include "framework/CMatrix4.h"

#include <cstring>

CMatrix4::CMatrix4() : CMatrix4(CVector3(1, 0, 0), CVector3(0, 1, 0), CVector3(0, 0, 1), CVector3(0, 0, 0)) {}

CMatrix4::CMatrix4(const CVector3& xAxis, const CVector3& yAxis, const CVector3& zAxis, const CVector3& position)
    : CMatrix4(CMatrix3(xAxis, yAxis, zAxis), position) {}

CMatrix4::CMatrix4(const CMatrix3& axes, const CVector3& position) : m{} { Set(axes, position); }

CMatrix4::CMatrix4(const D3DMATRIX& d) {
    static_assert(sizeof(m) == sizeof(D3DMATRIX), "same layout as D3DMATRIX");
    std::memcpy(m, &d, sizeof(m));
}

D3DMATRIX CMatrix4::ToD3D() const {
    D3DMATRIX d;
    std::memcpy(&d, m, sizeof(m));
    return d;
}

CMatrix4& CMatrix4::Set(const CMatrix3& axes, const CVector3& position) {
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) m[i][j] = axes.m[i][j];
        m[i][3] = 0.0f;
    }
    m[3][0] = position.x;
    m[3][1] = position.y;
    m[3][2] = position.z;
    m[3][3] = 1.0f;
    return *this;
}

CMatrix3 CMatrix4::GetRotation() const {
    return CMatrix3(CVector3(m[0][0], m[0][1], m[0][2]), CVector3(m[1][0], m[1][1], m[1][2]),
                    CVector3(m[2][0], m[2][1], m[2][2]));
}

CVector3 CMatrix4::GetPosition() const { return CVector3(m[3][0], m[3][1], m[3][2]); }

// With row vectors p * (a * b) equals (p * b) * a. The sums go into a separate r, so a matrix can
// be multiplied by itself.
CMatrix4 CMatrix4::operator*(const CMatrix4& other) const {
    CMatrix4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            D3DVALUE s = 0.0f;
            for (int k = 0; k < 4; ++k) s += other.m[i][k] * m[k][j];
            r.m[i][j] = s;
        }
    return r;
}

// The view looks along -z: w becomes -z, and depth after the divide is 0 at z = -zNear and 1 at z
// = -zFar. The two distances must differ.
CMatrix4& CMatrix4::SetPerspective(D3DVALUE width, D3DVALUE height, D3DVALUE zNear, D3DVALUE zFar) {
    std::memset(m, 0, sizeof(m));
    m[0][0] = 2.0f * height / width;
    m[1][1] = 2.0f;
    m[2][2] = -zFar / (zFar - zNear);
    m[2][3] = -1.0f;
    m[3][2] = -zNear * zFar / (zFar - zNear);
    return *this;
}

CMatrix4& CMatrix4::SetView(const CMatrix3& axes, const CVector3& position) {
    for (int i = 0; i < 3; ++i) {
        // The transpose undoes the rotation only for orthonormal axes; row 3 then sends position
        // itself to the origin.
        for (int j = 0; j < 3; ++j) m[i][j] = axes.m[j][i];
        m[i][3] = 0.0f;
        m[3][i] = -axes.Row(i).Dot(position);
    }
    m[3][3] = 1.0f;
    return *this;
}

CMatrix4 CMatrix4::RotateAboutPoint(const CVector3& point, const CVector3& axis, D3DVALUE angle) const {
    const CMatrix3 axes = GetRotation().RotateAround(axis, angle);
    // Position (2, 0, 0) turned 90 degrees about +z through (1, 0, 0) has offset (1, 0, 0), which
    // becomes (0, 1, 0), so the result is (1, 1, 0).
    const CVector3 position = point + (GetPosition() - point).RotateAround(axis, angle);
    return CMatrix4(axes, position);
}
