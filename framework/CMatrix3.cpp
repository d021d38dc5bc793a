/*
 * Keeps a 3x3 matrix as three row vectors, identity by default, which transforming and rotating
 * work on.
 */
#include "framework/CMatrix3.h"

CMatrix3::CMatrix3() : CMatrix3(CVector3(1, 0, 0), CVector3(0, 1, 0), CVector3(0, 0, 1)) {}

CMatrix3::CMatrix3(const CVector3& row0, const CVector3& row1, const CVector3& row2) : m{} {
    SetRow(0, row0);
    SetRow(1, row1);
    SetRow(2, row2);
}

CVector3 CMatrix3::Row(int i) const { return CVector3(m[i][0], m[i][1], m[i][2]); }

void CMatrix3::SetRow(int i, const CVector3& v) {
    m[i][0] = v.x;
    m[i][1] = v.y;
    m[i][2] = v.z;
}

// Treats v as a row vector, weighting the rows by its components: (2, 0, 0) gives twice row 0.
CVector3 CMatrix3::Transform(const CVector3& v) const { return Row(0) * v.x + Row(1) * v.y + Row(2) * v.z; }

CMatrix3 CMatrix3::RotateAround(const CVector3& axis, D3DVALUE angle) const {
    return CMatrix3(Row(0).RotateAround(axis, angle), Row(1).RotateAround(axis, angle),
                    Row(2).RotateAround(axis, angle));
}
