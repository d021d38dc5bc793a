// Free 3D helpers on the Direct3D value types: square root, line/plane cut, plane change of frame,
// spline point, matrix product, projection and the z rotation. A plane is (a, b, c, d): the points p
// with a*p.x + b*p.y + c*p.z + d = 0.
#pragma once

#include "framework/CMatrix3.h"
#include "platform/d3dtypes.h"

D3DVALUE SquareRoot(D3DVALUE x);

// The point where the line through point along direction meets the plane. The line must not be
// parallel to the plane (callers cut segments whose ends lie on different sides).
void IntersectLinePlane(D3DVECTOR& out, const D3DVECTOR& point, const D3DVECTOR& direction,
                        const D3DVALUE plane[4]);

// The plane, given in the parent's coordinates, expressed in a child frame whose axes and position
// (in the parent) are given. Exact for any affine frame, scaled or sheared too.
void TransformPlane(const D3DVALUE plane[4], D3DVALUE out[4], const CMatrix3& axes, const D3DVECTOR& position);

// The Catmull-Rom segment from points[1] (t = 0) to points[2] (t = 1).
void CatmullRom(D3DVECTOR& out, const D3DVECTOR points[4], D3DVALUE t);

// out = b x a: a row vector is moved by b first, then by a. out may be a or b.
void MatrixMultiply(D3DMATRIX& out, const D3DMATRIX& a, const D3DMATRIX& b);

// (point, 1) x matrix divided by w. With |w| < 1e-5 returns E_INVALIDARG and leaves out unchanged.
HRESULT ProjectPoint(D3DVECTOR& out, const D3DVECTOR& point, const D3DMATRIX& matrix);

// A rotation about z: +x turns towards +y.
void MatrixRotationZ(D3DMATRIX& out, D3DVALUE angle);
