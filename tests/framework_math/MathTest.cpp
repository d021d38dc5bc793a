/*
 * Checks vector, matrix, plane, spline and projection arithmetic against values worked out by
 * hand. Points are row vectors, with translation in the fourth row, and most matrix results are
 * read back by sending a point through ProjectPoint, which divides by w. The helpers at the top
 * compare by component; a tolerance of 0 demands equal values. The tests share no state and can
 * run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/CMatrix4.h"
#include "framework/d3dmath.h"

namespace {

const float kPi = 3.14159265f;

// A NaN component fails here, because no comparison with NaN holds, so a broken result cannot slip
// through a wide eps.
void ExpectNear(const D3DVECTOR& v, float x, float y, float z, float eps = 1e-5f) {
    EXPECT_NEAR(v.x, x, eps);
    EXPECT_NEAR(v.y, y, eps);
    EXPECT_NEAR(v.z, z, eps);
}

void ExpectMatrixNear(const CMatrix4& a, const CMatrix4& b, float eps = 1e-5f) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(a.m[i][j], b.m[i][j], eps) << "element " << i << j;
}

// For the affine matrices used here w is 1, so the division in ProjectPoint changes nothing. The
// check is EXPECT rather than ASSERT because ASSERT macros need a function that returns void.
CVector3 TransformPoint(const CMatrix4& m, const CVector3& p) {
    D3DVECTOR out{};
    EXPECT_EQ(ProjectPoint(out, p, m.ToD3D()), S_OK);
    return out;
}

CMatrix4 Translation(float x, float y, float z) { return CMatrix4(CMatrix3(), CVector3(x, y, z)); }

// Division by zero must give infinities that carry the sign of the component. No component of the
// second vector is 0, since that would give NaN instead.
TEST(Vector, DivisionUsesReciprocalAndZeroGivesInfinity) {
    const CVector3 v = CVector3(2, -4, 6) / 2.0f;
    ExpectNear(v, 1, -2, 3, 0.0f);
    const CVector3 inf = CVector3(1, -1, 1) / 0.0f;
    EXPECT_TRUE(std::isinf(inf.x) && inf.x > 0);
    EXPECT_TRUE(std::isinf(inf.y) && inf.y < 0);
}

// Angles are in radians, and a positive angle about +z turns +x towards +y. The last row turns by
// a third of a circle about the diagonal, which carries x to y, y to z and z to x.
TEST(Vector, RotateAroundTable) {
    struct Case {
        CVector3 v, axis;
        float angle;
        CVector3 expected;
    } cases[] = {
        {{1, 0, 0}, {0, 0, 2}, kPi / 2, {0, 1, 0}},    // axis length does not matter
        {{1, 0, 0}, {0, 0, 1}, kPi, {-1, 0, 0}},
        {{0, 1, 0}, {1, 0, 0}, kPi / 2, {0, 0, 1}},
        {{2, 3, 5}, {0, 7, 0}, 0.0f, {2, 3, 5}},
        {{0, 0, 4}, {0, 0, 1}, 1.234f, {0, 0, 4}},    // on the axis: unchanged
        {{1, 1, 0}, {1, 1, 0}, kPi / 3, {1, 1, 0}},
        {{1, 0, 0}, {1, 1, 1}, 2 * kPi / 3, {0, 1, 0}},  // cyclic permutation of the axes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v.x << "," << c.v.y << "," << c.v.z << " angle " << c.angle);
        ExpectNear(c.v.RotateAround(c.axis, c.angle), c.expected.x, c.expected.y, c.expected.z);
    }
}

// Two separate routes must turn the same way: the matrix from MatrixRotationZ and the direct
// RotateAround. If one sense were flipped, y would differ for this off-axis point.
TEST(Vector, RotationSenseMatchesMatrixRotationZ) {
    D3DMATRIX rz;
    MatrixRotationZ(rz, 0.7f);
    D3DVECTOR viaMatrix{};
    ASSERT_EQ(ProjectPoint(viaMatrix, CVector3(3, 1, 2), rz), S_OK);
    const CVector3 viaVector = CVector3(3, 1, 2).RotateAround(CVector3(0, 0, 1), 0.7f);
    ExpectNear(viaMatrix, viaVector.x, viaVector.y, viaVector.z);
    EXPECT_EQ(rz._33, 1.0f);
    EXPECT_EQ(rz._44, 1.0f);
    EXPECT_EQ(rz._13, 0.0f);
    EXPECT_EQ(rz._41, 0.0f);
}

TEST(Matrix3, TransformAndRotateRows) {
    const CMatrix3 axes(CVector3(0, 1, 0), CVector3(-2, 0, 0), CVector3(0, 0, 3));
    // The components weight the rows: 1 * (0, 1, 0) + 2 * (-2, 0, 0) + 3 * (0, 0, 3) = (-4, 1, 9).
    ExpectNear(axes.Transform(CVector3(1, 2, 3)), -4, 1, 9);
    // Rotating a matrix rotates each of its rows as a vector, so from the identity the rows show
    // where the axes end up.
    const CMatrix3 r = CMatrix3().RotateAround(CVector3(0, 0, 1), kPi / 2);
    ExpectNear(r.Row(0), 0, 1, 0);
    ExpectNear(r.Row(1), -1, 0, 0);
    ExpectNear(r.Row(2), 0, 0, 1);
}

TEST(Matrix4, ConstructionLayout) {
    const CMatrix4 id;
    const D3DMATRIX d = id.ToD3D();
    EXPECT_EQ(d._11, 1.0f);
    EXPECT_EQ(d._22, 1.0f);
    EXPECT_EQ(d._33, 1.0f);
    EXPECT_EQ(d._44, 1.0f);
    EXPECT_EQ(d._12, 0.0f);
    // The four vectors become rows, and the constructor fills the fourth column with 0, 0, 0, 1.
    // Distinct numbers make a transposed layout show up: _12 would be 4 instead of 2.
    const CMatrix4 m(CVector3(1, 2, 3), CVector3(4, 5, 6), CVector3(7, 8, 9), CVector3(10, 11, 12));
    const D3DMATRIX md = m.ToD3D();
    EXPECT_EQ(md._12, 2.0f);
    EXPECT_EQ(md._21, 4.0f);
    EXPECT_EQ(md._14, 0.0f);
    EXPECT_EQ(md._34, 0.0f);
    EXPECT_EQ(md._41, 10.0f);
    EXPECT_EQ(md._43, 12.0f);
    EXPECT_EQ(md._44, 1.0f);
    const CMatrix3 rot = m.GetRotation();
    ExpectNear(rot.Row(1), 4, 5, 6, 0.0f);
    ExpectMatrixNear(CMatrix4(D3DMATRIX(md)), m, 0.0f);
}

TEST(Matrix4, ProductOrderAndMatrixMultiplyAgree) {
    const CMatrix4 t = Translation(1, 0, 0);
    const CMatrix4 r(CMatrix3().RotateAround(CVector3(0, 0, 1), kPi / 2), CVector3());
    // R * T: first moved by T to (1, 0, 0), then rotated to (0, 1, 0).
    ExpectNear(TransformPoint(r * t, CVector3(0, 0, 0)), 0, 1, 0);
    // With the factors swapped the point is rotated first, from (1, 0, 0) to (0, 1, 0), and then
    // moved to (1, 1, 0). The right-hand factor acts first.
    ExpectNear(TransformPoint(t * r, CVector3(1, 0, 0)), 1, 1, 0);
    D3DMATRIX out;
    MatrixMultiply(out, r.ToD3D(), t.ToD3D());
    ExpectMatrixNear(CMatrix4(out), r * t, 0.0f);
}

// The destination may be the same matrix as the left or the right operand. Writing elements
// straight into it would corrupt values still needed for later sums, so both aliased calls are
// compared with a product written to separate storage.
TEST(Matrix4, MatrixMultiplyMayWriteIntoAnOperand) {
    const CMatrix4 a(CMatrix3().RotateAround(CVector3(1, 2, 3), 0.4f), CVector3(1, 2, 3));
    const CMatrix4 b(CMatrix3().RotateAround(CVector3(0, 1, 0), 1.1f), CVector3(-4, 0, 5));
    D3DMATRIX expected;
    MatrixMultiply(expected, a.ToD3D(), b.ToD3D());
    D3DMATRIX x = a.ToD3D();
    MatrixMultiply(x, x, b.ToD3D());
    ExpectMatrixNear(CMatrix4(x), CMatrix4(expected), 0.0f);
    D3DMATRIX y = b.ToD3D();
    MatrixMultiply(y, a.ToD3D(), y);
    ExpectMatrixNear(CMatrix4(y), CMatrix4(expected), 0.0f);
}

TEST(Matrix4, PerspectiveElements) {
    // Filling the matrix with 9 beforehand proves that SetPerspective writes the zero elements
    // too, instead of relying on an identity start.
    CMatrix4 p(CVector3(9, 9, 9), CVector3(9, 9, 9), CVector3(9, 9, 9), CVector3(9, 9, 9));
    p.SetPerspective(800, 600, 1, 1000);
    CMatrix4 expected;
    for (auto& row : expected.m)
        for (float& e : row) e = 0.0f;
    // The x scale is the y scale corrected for the aspect ratio: 2 * 600 / 800 = 1.5.
    expected.m[0][0] = 1.5f;
    expected.m[1][1] = 2.0f;
    expected.m[2][2] = -1000.0f / 999.0f;
    expected.m[2][3] = -1.0f;
    // With near 1 and far 1000 this is -near * far / (far - near). Since w is -z, a point at z =
    // -1000 gets (1000000 - 1000) / 999 / 1000 = 1.
    expected.m[3][2] = -1000.0f / 999.0f;
    ExpectMatrixNear(p, expected, 1e-6f);
    EXPECT_EQ(p.m[3][3], 0.0f);
    // A point on the near plane in front of the camera (-z) lands at depth 0, on the far plane at 1.
    D3DVECTOR out{};
    ASSERT_EQ(ProjectPoint(out, CVector3(0, 0, -1), p.ToD3D()), S_OK);
    EXPECT_NEAR(out.z, 0.0f, 1e-5f);
    ASSERT_EQ(ProjectPoint(out, CVector3(0, 0, -1000), p.ToD3D()), S_OK);
    EXPECT_NEAR(out.z, 1.0f, 1e-5f);
}

TEST(Matrix4, ViewInvertsTheRigidTransform) {
    const CMatrix3 axes = CMatrix3().RotateAround(CVector3(1, -2, 0.5f), 0.9f);
    const CVector3 pos(3, -7, 11);
    CMatrix4 view;
    view.SetView(axes, pos);
    // The right-hand factor acts first, so a local point goes out to the world and the view brings
    // it back; the product must be the identity.
    ExpectMatrixNear(view * CMatrix4(axes, pos), CMatrix4(), 1e-5f);
    ExpectNear(TransformPoint(view, pos), 0, 0, 0, 1e-5f);
}

TEST(Matrix4, RotateAboutPointKeepsThePointAndLeavesTheSource) {
    const CMatrix4 m(CMatrix3(), CVector3(2, 1, 0));
    const CMatrix4 r = m.RotateAboutPoint(CVector3(1, 1, 0), CVector3(0, 0, 5), kPi / 2);
    // The offset from the pivot is (2, 1, 0) - (1, 1, 0) = (1, 0, 0). A quarter turn makes it (0,
    // 1, 0), and adding the pivot back gives (1, 2, 0). The axis length of 5 has no effect.
    ExpectNear(r.GetPosition(), 1, 2, 0);
    ExpectNear(r.GetRotation().Row(0), 0, 1, 0);
    EXPECT_EQ(r.m[0][3], 0.0f);
    EXPECT_EQ(r.m[3][3], 1.0f);
    ExpectNear(m.GetPosition(), 2, 1, 0, 0.0f);
    // A point on the rotation line stays put under the rotated transform's change.
    const CMatrix4 onLine = Translation(1, 1, 7).RotateAboutPoint(CVector3(1, 1, 0), CVector3(0, 0, 1), 1.3f);
    ExpectNear(onLine.GetPosition(), 1, 1, 7);
}

TEST(Plane, IntersectLine) {
    const float plane[4] = {0, 0, 2, -4};  // z = 2
    D3DVECTOR out{};
    // The third argument is a direction, not a second point: (1, 1, 0) + 0.5 * (2, 0, 4) = (2, 1,
    // 2), while a line to the point (2, 0, 4) would cross at (1.5, 0.5, 2).
    IntersectLinePlane(out, CVector3(1, 1, 0), CVector3(2, 0, 4), plane);
    ExpectNear(out, 2, 1, 2);
}

TEST(Plane, TransformWithIdentityAxesChangesOnlyD) {
    const float plane[4] = {0.6f, 0.0f, 0.8f, -1.0f};
    float out[4];
    TransformPlane(plane, out, CMatrix3(), CVector3(1, 2, 3));
    EXPECT_FLOAT_EQ(out[0], 0.6f);
    EXPECT_FLOAT_EQ(out[1], 0.0f);
    EXPECT_FLOAT_EQ(out[2], 0.8f);
    // The new d is the old one plus normal · position: -1 + 0.6 * 1 + 0 * 2 + 0.8 * 3 = 2.
    EXPECT_FLOAT_EQ(out[3], -1.0f + 0.6f + 2.4f);
}

TEST(Plane, TransformIsExactForScaledAndShearedFrames) {
    // A child point x sits at x * axes + position in the parent: it must lie on the child plane
    // exactly when its parent point lies on the parent plane.
    const float plane[4] = {1.0f, 2.0f, -3.0f, 4.0f};  // not a unit normal
    const CMatrix3 axes(CVector3(3, 0, 0), CVector3(1, 0.5f, 0), CVector3(0, 2, -2));
    const CVector3 pos(5, -1, 2);
    float out[4];
    // Each new normal component is the old normal dotted with one row of axes, giving (3, 2, 10)
    // and d = 1. Sample (1, 2, 3) maps to (10, 6, -4), and both sides give 38. Comparing values,
    // not just signs, also rules out rescaling the plane.
    TransformPlane(plane, out, axes, pos);
    const CVector3 samples[] = {{0, 0, 0}, {1, 2, 3}, {-4, 0.5f, 2}, {10, -3, -1}};
    for (const CVector3& x : samples) {
        const CVector3 p = axes.Transform(x) + pos;
        const float parent = plane[0] * p.x + plane[1] * p.y + plane[2] * p.z + plane[3];
        const float child = out[0] * x.x + out[1] * x.y + out[2] * x.z + out[3];
        EXPECT_NEAR(child, parent, 1e-4f);
    }
}

// The curve runs from the second control point at 0 to the third at 1; the outer two only shape
// it. Evenly spaced points on a line must give the plain midpoint.
TEST(Spline, CatmullRomEndsAndMidpoint) {
    const D3DVECTOR bent[4] = {{-3, 7, 1}, {1, 2, 3}, {4, -5, 6}, {9, 9, -9}};
    D3DVECTOR out{};
    CatmullRom(out, bent, 0.0f);
    ExpectNear(out, 1, 2, 3);
    CatmullRom(out, bent, 1.0f);
    ExpectNear(out, 4, -5, 6);
    const D3DVECTOR line[4] = {{0, 0, 0}, {1, 2, -1}, {2, 4, -2}, {3, 6, -3}};
    CatmullRom(out, line, 0.5f);
    ExpectNear(out, 1.5f, 3, -1.5f);
}

TEST(Projection, WThresholdPair) {
    // w = point.z * m33 + m43 with the rest identity-like: choose m44 for w directly.
    D3DMATRIX m = CMatrix4().ToD3D();
    // A refused projection must leave the output as it was, so it starts from values that no
    // successful case produces.
    const D3DVECTOR keep{-1, -2, -3};
    struct Case {
        float w;
        HRESULT hr;
    } cases[] = {{0.000009f, E_INVALIDARG}, {-0.000009f, E_INVALIDARG}, {0.0f, E_INVALIDARG},
                 {0.00001f, S_OK}, {-0.5f, S_OK}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        // The other fourth-column elements are 0 and the point's own w is 1, so _44 alone becomes
        // the divisor. Magnitudes below 0.00001 are refused; the limit itself is accepted, as are
        // negative values beyond it.
        m._44 = c.w;
        D3DVECTOR out = keep;
        EXPECT_EQ(ProjectPoint(out, CVector3(1, 2, 4), m), c.hr);
        if (c.hr == S_OK)
            ExpectNear(out, 1 / c.w, 2 / c.w, 4 / c.w, std::fabs(4 / c.w) * 1e-6f);
        else
            ExpectNear(out, keep.x, keep.y, keep.z, 0.0f);
    }
    // NaN is not below the limit in any comparison, so the call succeeds and the NaN reaches the
    // output. Rewriting the check as "not large enough" would change this result.
    m._44 = std::numeric_limits<float>::quiet_NaN();
    D3DVECTOR out = keep;
    EXPECT_EQ(ProjectPoint(out, CVector3(1, 2, 4), m), S_OK);
    EXPECT_TRUE(std::isnan(out.x));
}

TEST(Math, SquareRoot) {
    EXPECT_EQ(SquareRoot(16.0f), 4.0f);
    EXPECT_EQ(SquareRoot(0.0f), 0.0f);
    EXPECT_TRUE(std::isnan(SquareRoot(-1.0f)));
}

}  // namespace
