/*
 * Turns shapes into a growing list of faces with normals and texture coordinates. Spars and boxes
 * are broken down into surfaces and flat faces, surfaces into lattice quads, and all of them end
 * in AddQuad or AddTriangle, the two places that append to the vertices, the face sizes and the
 * triangle count. Those three must grow together, since a reader finds a face's vertices by adding
 * up the sizes before it. The winding of the corners decides which way a computed normal points,
 * so the order of arguments matters throughout.
 */
#include "tools/resgen/MeshBuilder.h"

#include <cmath>

namespace resgen {

float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Length(Vec3 a) { return std::sqrt(Dot(a, a)); }
Vec3 Normalized(Vec3 a) {
    float len = Length(a);
    return len > 0 ? a * (1.0f / len) : a;
}
Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

namespace {

// Below this a triangle is taken as degenerate (a line or a point).
constexpr float kMinDoubleArea = 1e-7f;

// The length is twice the triangle's area, so adding these up unnormalised weights each face by
// its size.
Vec3 FaceNormal(Vec3 a, Vec3 b, Vec3 c) { return Cross(b - a, c - a); }

bool Degenerate(Vec3 a, Vec3 b, Vec3 c) { return Length(FaceNormal(a, b, c)) < kMinDoubleArea; }

}  // namespace

void MeshBuilder::AddTriangle(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c) {
    // Returning before anything is appended keeps vertices, sizes and count in step.
    if (Degenerate(a.pos, b.pos, c.pos)) return;
    vertices_.insert(vertices_.end(), {a, b, c});
    faceSizes_.push_back(3);
    ++triangles_;
}

void MeshBuilder::AddQuad(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c, const MeshVertex& d) {
    // The stored quad must have two real halves. Otherwise AddTriangle sorts them out: one
    // survives as a triangle, or none if both have collapsed.
    if (Degenerate(a.pos, b.pos, c.pos) || Degenerate(a.pos, c.pos, d.pos)) {
        AddTriangle(a, b, c);
        AddTriangle(a, c, d);
        return;
    }
    vertices_.insert(vertices_.end(), {a, b, c, d});
    faceSizes_.push_back(4);
    triangles_ += 2;
}

void MeshBuilder::AddFlatTriangle(Vec3 a, Vec3 b, Vec3 c, float ua, float va, float ub, float vb,
                                  float uc, float vc) {
    Vec3 n = Normalized(FaceNormal(a, b, c));
    AddTriangle({a, n, ua, va}, {b, n, ub, vb}, {c, n, uc, vc});
}

void MeshBuilder::AddFlatQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, const UvRect& uv) {
    // The two halves may not lie in one plane; their sum gives one normal for the whole quad,
    // leaning towards the larger half.
    Vec3 n = Normalized(FaceNormal(a, b, c) + FaceNormal(a, c, d));
    // The edge a-b takes the v1 side of the picture and c-d the v0 side, so with v0 at the top a-b
    // is the lower edge.
    MeshVertex va{a, n, uv.U(0), uv.V(1)}, vb{b, n, uv.U(1), uv.V(1)};
    MeshVertex vc{c, n, uv.U(1), uv.V(0)}, vd{d, n, uv.U(0), uv.V(0)};
    AddQuad(va, vb, vc, vd);
}

void MeshBuilder::AddSurface(int cols, int rows, const Surface& point, const UvRect& uv, bool smooth) {
    AddLattice(cols, rows, point, uv, smooth, false);
}

void MeshBuilder::AddTwoSidedSurface(int cols, int rows, const Surface& point, const UvRect& uv) {
    // The second pass samples the surface again, so point must give the same result for the same s
    // and t, or front and back drift apart.
    AddLattice(cols, rows, point, uv, true, false);
    AddLattice(cols, rows, point, uv, true, true);
}

void MeshBuilder::AddLattice(int cols, int rows, const Surface& point, const UvRect& uv, bool smooth,
                             bool flip) {
    // cols and rows must be at least 1, as both are divisors below. Points are shared here only to
    // gather normals; the faces still get vertices of their own.
    const int w = cols + 1, h = rows + 1;
    std::vector<Vec3> p(static_cast<size_t>(w * h)), n(p.size());
    auto at = [w](int i, int j) { return static_cast<size_t>(j * w + i); };
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            p[at(i, j)] = point(static_cast<float>(i) / cols, static_cast<float>(j) / rows);
    // Area-weighted face normals summed at the lattice points; degenerate corners get the
    // normals of their neighbours only.
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            Vec3 a = p[at(i, j)], b = p[at(i + 1, j)], c = p[at(i + 1, j + 1)], d = p[at(i, j + 1)];
            Vec3 f1 = FaceNormal(a, b, c), f2 = FaceNormal(a, c, d);
            // a and c lie on the diagonal and belong to both triangles; b belongs to the first
            // alone and d to the second.
            n[at(i, j)] = n[at(i, j)] + f1 + f2;
            n[at(i + 1, j)] = n[at(i + 1, j)] + f1;
            n[at(i + 1, j + 1)] = n[at(i + 1, j + 1)] + f1 + f2;
            n[at(i, j + 1)] = n[at(i, j + 1)] + f2;
        }
    const float sign = flip ? -1.0f : 1.0f;
    auto vertex = [&](int i, int j, Vec3 faceNormal) {
        Vec3 normal = smooth ? Normalized(n[at(i, j)]) : faceNormal;
        // The sum can be zero where faces cancel out or have all collapsed; the normal of the quad
        // being built stands in.
        if (Length(normal) == 0) normal = faceNormal;
        return MeshVertex{p[at(i, j)], normal * sign, uv.U(static_cast<float>(i) / cols),
                          uv.V(static_cast<float>(j) / rows)};
    };
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            Vec3 a = p[at(i, j)], b = p[at(i + 1, j)], c = p[at(i + 1, j + 1)], d = p[at(i, j + 1)];
            Vec3 face = Normalized(FaceNormal(a, b, c) + FaceNormal(a, c, d));
            MeshVertex va = vertex(i, j, face), vb = vertex(i + 1, j, face);
            MeshVertex vc = vertex(i + 1, j + 1, face), vd = vertex(i, j + 1, face);
            // Reversing the corners turns the winding to match the negated normal. Starting at a
            // again keeps the diagonal a-c, so both sides are split into the same triangles.
            if (flip)
                AddQuad(va, vd, vc, vb);
            else
                AddQuad(va, vb, vc, vd);
        }
}

void MeshBuilder::AddSpar(const std::vector<Vec3>& path, float radiusStart, float radiusEnd, int sides,
                          const UvRect& uv) {
    if (path.size() < 2) return;
    std::vector<float> along(path.size(), 0.0f);
    for (size_t k = 1; k < path.size(); ++k) along[k] = along[k - 1] + Length(path[k] - path[k - 1]);
    const float total = along.back();
    const float twoPi = 6.2831853f;
    // A frame perpendicular to the spar's overall direction; spars here are nearly straight.
    Vec3 axis = Normalized(path.back() - path.front());
    // The helper must not be parallel to the axis, or the cross product would vanish: an upright
    // mast takes x, a level yard takes y.
    Vec3 helper = std::fabs(axis.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    Vec3 e1 = Normalized(Cross(axis, helper));
    Vec3 e2 = Cross(e1, axis);
    auto centre = [&](float t) {
        // t is a share of the length, not of the points: with segments of 3 and 1, t = 0.5 is d =
        // 2, two thirds along the first.
        float d = t * total;
        size_t k = 1;
        while (k + 1 < path.size() && along[k] < d) ++k;
        float seg = along[k] - along[k - 1];
        return Lerp(path[k - 1], path[k], seg > 0 ? (d - along[k - 1]) / seg : 0.0f);
    };
    auto radius = [&](float t) { return radiusStart + (radiusEnd - radiusStart) * t; };
    // s runs around the spar, t along it: ds x dt points outward.
    int rows = static_cast<int>(path.size()) - 1;
    AddSurface(sides, rows, [&](float s, float t) {
        // e1 x e2 points against the axis, so the angle has to run backwards for the surface to
        // face outward.
        float a = -twoPi * s;
        return centre(t) + (e1 * std::cos(a) + e2 * std::sin(a)) * radius(t);
    }, uv);
    for (int end = 0; end < 2; ++end) {
        float t = static_cast<float>(end);
        float r = radius(t);
        // A spar that tapers to a point is already closed there.
        if (r <= 0) continue;
        Vec3 c = centre(t);
        for (int k = 0; k < sides; ++k) {
            float a0 = twoPi * k / sides, a1 = twoPi * (k + 1) / sides;
            Vec3 p0 = c + (e1 * std::cos(a0) + e2 * std::sin(a0)) * r;
            Vec3 p1 = c + (e1 * std::cos(a1) + e2 * std::sin(a1)) * r;
            // The far cap faces along the axis, the near one against it.
            if (end == 1)
                AddFlatTriangle(c, p1, p0, uv.U(0.5f), uv.V(1), uv.U(1), uv.V(0), uv.U(0), uv.V(0));
            else
                AddFlatTriangle(c, p0, p1, uv.U(0.5f), uv.V(0), uv.U(0), uv.V(1), uv.U(1), uv.V(1));
        }
    }
}

void MeshBuilder::AddBox(Vec3 lo, Vec3 hi, const UvRect& uv, const UvRect& top) {
    Vec3 c[8];
    // The bits of k choose the high side in x, y and z: corner 5 is (hi.x, lo.y, hi.z). The
    // windings below count on lo being less than hi on each axis.
    for (int k = 0; k < 8; ++k)
        c[k] = {(k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z};
    // Each face counter-clockwise seen from outside.
    AddFlatQuad(c[0], c[4], c[6], c[2], uv);  // -x
    AddFlatQuad(c[1], c[3], c[7], c[5], uv);  // +x
    AddFlatQuad(c[0], c[1], c[5], c[4], uv);  // -y
    AddFlatQuad(c[2], c[6], c[7], c[3], top);  // +y
    AddFlatQuad(c[0], c[2], c[3], c[1], uv);  // -z
    AddFlatQuad(c[4], c[5], c[7], c[6], uv);  // +z
}

}  // namespace resgen
