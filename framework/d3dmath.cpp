/*
 * Does small pieces of plane, spline and matrix arithmetic on the Direct3D value types; the
 * functions share no state.
 */
#include "framework/d3dmath.h"

#include <cmath>

#include "framework/CMatrix4.h"

D3DVALUE SquareRoot(D3DVALUE x) { return std::sqrt(x); }

void IntersectLinePlane(D3DVECTOR& out, const D3DVECTOR& point, const D3DVECTOR& direction,
                        const D3DVALUE plane[4]) {
    const CVector3 n(plane[0], plane[1], plane[2]);
    const CVector3 p(point), d(direction);
    // The factor is the plane's value at p over n.Dot(d): plane (0, 1, 0, -2), point (0, 5, 0) and
    // direction (0, -1, 0) give 3 / -1 = -3, so out is (0, 2, 0).
    out = p - d * ((n.Dot(p) + plane[3]) / n.Dot(d));
}

void TransformPlane(const D3DVALUE plane[4], D3DVALUE out[4], const CMatrix3& axes, const D3DVECTOR& position) {
    // A child point x lies at x * axes + position in the parent, so n.(x * axes + position) + d
    // = x.(axes * n) + (n.position + d).
    const CVector3 n(plane[0], plane[1], plane[2]);
    // n and d are taken before out is written, so out may be the same array as plane.
    const D3DVALUE d = plane[3] + n.Dot(CVector3(position));
    for (int i = 0; i < 3; ++i) out[i] = n.Dot(axes.Row(i));
    out[3] = d;
}

void CatmullRom(D3DVECTOR& out, const D3DVECTOR points[4], D3DVALUE t) {
    // The four weights add up to 2, which the factor 0.5 undoes; at t = 0.5 they are -0.125,
    // 1.125, 1.125 and -0.125.
    const D3DVALUE t2 = t * t, t3 = t2 * t;
    const D3DVALUE w0 = -t3 + 2.0f * t2 - t;
    const D3DVALUE w1 = 3.0f * t3 - 5.0f * t2 + 2.0f;
    const D3DVALUE w2 = -3.0f * t3 + 4.0f * t2 + t;
    const D3DVALUE w3 = t3 - t2;
    const CVector3 r = (CVector3(points[0]) * w0 + CVector3(points[1]) * w1 + CVector3(points[2]) * w2 +
                        CVector3(points[3]) * w3) *
                       0.5f;
    out = r;
}

void MatrixMultiply(D3DMATRIX& out, const D3DMATRIX& a, const D3DMATRIX& b) {
    out = (CMatrix4(a) * CMatrix4(b)).ToD3D();
}

HRESULT ProjectPoint(D3DVECTOR& out, const D3DVECTOR& point, const D3DMATRIX& matrix) {
    const CMatrix4 m(matrix);
    D3DVALUE r[4];
    for (int j = 0; j < 4; ++j) r[j] = point.x * m.m[0][j] + point.y * m.m[1][j] + point.z * m.m[2][j] + m.m[3][j];
    if (std::fabs(r[3]) < 1e-5f) return E_INVALIDARG;
    out.x = r[0] / r[3];
    out.y = r[1] / r[3];
    out.z = r[2] / r[3];
    return S_OK;
}

void MatrixRotationZ(D3DMATRIX& out, D3DVALUE angle) {
    CMatrix4 m;
    const D3DVALUE c = std::cos(angle), s = std::sin(angle);
    // With row vectors +x becomes (c, s, 0), so a quarter turn gives +y.
    m.m[0][0] = c;
    m.m[0][1] = s;
    m.m[1][0] = -s;
    m.m[1][1] = c;
    out = m.ToD3D();
}
