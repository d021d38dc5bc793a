// A 3 x 3 frame: its rows are the frame's x, y and z axes in the parent's coordinates.
#pragma once

#include "framework/CVector3.h"

class CMatrix3 {
public:
    // The identity frame.
    CMatrix3();
    CMatrix3(const CVector3& row0, const CVector3& row1, const CVector3& row2);

    CVector3 Row(int i) const;
    void SetRow(int i, const CVector3& v);

    // A vector given in this frame's axes, in the parent's: v.x * row0 + v.y * row1 + v.z * row2.
    CVector3 Transform(const CVector3& v) const;
    // A copy with each axis rotated about the axis through the origin.
    CMatrix3 RotateAround(const CVector3& axis, D3DVALUE angle) const;

    D3DVALUE m[3][3];
};
