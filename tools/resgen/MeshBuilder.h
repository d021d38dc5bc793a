// Collects the faces of one mesh, triangles and quads. Every face gets vertices of its own: the game
// clips hulls, masts and flags at the sea plane into arrays sized from the vertex count, which only
// fits when vertices are not shared between faces. A quad (a, b, c, d) stands for the triangles
// (a, b, c) and (a, c, d), as the loader fans it. Winding: counter-clockwise seen from the side the
// normal points to.
#pragma once

#include <functional>
#include <vector>

namespace resgen {

struct Vec3 {
    float x = 0, y = 0, z = 0;
};
inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float Dot(Vec3 a, Vec3 b);
Vec3 Cross(Vec3 a, Vec3 b);
float Length(Vec3 a);
Vec3 Normalized(Vec3 a);           // the zero vector stays zero
Vec3 Lerp(Vec3 a, Vec3 b, float t);

// A rectangle of the texture; (s, t) in 0..1 map onto it linearly.
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    float U(float s) const { return u0 + (u1 - u0) * s; }
    float V(float t) const { return v0 + (v1 - v0) * t; }
};

struct MeshVertex {
    Vec3 pos;
    Vec3 normal;
    float u = 0, v = 0;
};

class MeshBuilder {
public:
    // A surface sampled on a (cols + 1) x (rows + 1) lattice: point(s, t) with s, t in 0..1, the
    // texture coordinates (s, t) mapped through uv. The front face is where ds x dt points.
    // Smooth normals average the faces around each lattice point; flat ones use each face's own.
    using Surface = std::function<Vec3(float s, float t)>;
    void AddSurface(int cols, int rows, const Surface& point, const UvRect& uv, bool smooth = true);
    // The same surface with a back face too, for cloth seen from both sides under culling.
    void AddTwoSidedSurface(int cols, int rows, const Surface& point, const UvRect& uv);

    // Zero-area triangles are dropped; a quad with a zero-area half becomes its other half.
    void AddTriangle(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c);
    void AddQuad(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c, const MeshVertex& d);
    void AddFlatTriangle(Vec3 a, Vec3 b, Vec3 c, float ua, float va, float ub, float vb, float uc,
                         float vc);
    void AddFlatQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, const UvRect& uv);  // a-b-c-d counter-clockwise

    // A tapered round spar along a polyline (mast, yard, oar), with closed ends.
    void AddSpar(const std::vector<Vec3>& path, float radiusStart, float radiusEnd, int sides,
                 const UvRect& uv);
    // An axis-aligned box, all six faces outward; the top may take a picture of its own.
    void AddBox(Vec3 lo, Vec3 hi, const UvRect& uv) { AddBox(lo, hi, uv, uv); }
    void AddBox(Vec3 lo, Vec3 hi, const UvRect& sides, const UvRect& top);

    const std::vector<MeshVertex>& Vertices() const { return vertices_; }
    const std::vector<unsigned char>& FaceSizes() const { return faceSizes_; }  // 3 or 4, in order
    size_t TriangleCount() const { return triangles_; }

private:
    void AddLattice(int cols, int rows, const Surface& point, const UvRect& uv, bool smooth,
                    bool flip);
    std::vector<MeshVertex> vertices_;
    std::vector<unsigned char> faceSizes_;
    size_t triangles_ = 0;
};

}  // namespace resgen
