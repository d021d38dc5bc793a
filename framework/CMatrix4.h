// A 4 x 4 row-major transform in the D3DMATRIX layout: rows 0-2 the axes, row 3 the position;
// a point is the row (x, y, z, 1) times the matrix.
#pragma once

#include "framework/CMatrix3.h"

class CMatrix4 {
public:
    // The identity.
    CMatrix4();
    CMatrix4(const CVector3& xAxis, const CVector3& yAxis, const CVector3& zAxis, const CVector3& position);
    CMatrix4(const CMatrix3& axes, const CVector3& position);
    explicit CMatrix4(const D3DMATRIX& d);

    D3DMATRIX ToD3D() const;

    // Rows 0-2 from the axes, row 3 from the position, column 3 = (0, 0, 0, 1).
    CMatrix4& Set(const CMatrix3& axes, const CVector3& position);
    CMatrix3 GetRotation() const;
    CVector3 GetPosition() const;

    // other x this: the result applies this matrix first, then other, so a * b applies b then a.
    CMatrix4 operator*(const CMatrix4& other) const;

    // Vertical scale 2, horizontal 2 / (width / height), depth mapped for zNear..zFar.
    CMatrix4& SetPerspective(D3DVALUE width, D3DVALUE height, D3DVALUE zNear, D3DVALUE zFar);
    // The inverse of the rigid transform given by orthonormal axes and a position.
    CMatrix4& SetView(const CMatrix3& axes, const CVector3& position);
    // A copy rotated about the line through point along axis; this matrix is unchanged.
    CMatrix4 RotateAboutPoint(const CVector3& point, const CVector3& axis, D3DVALUE angle) const;

    D3DVALUE m[4][4];
};
