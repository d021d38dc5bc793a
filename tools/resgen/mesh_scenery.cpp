// The scenery: hilly coasts in a ring around the battle (beyond the camera's reach, inside the
// sky), a castle on a headland facing the fields, and the cannon ball.
#include <algorithm>
#include <cmath>

#include "tools/resgen/MeshFiles.h"
#include "tools/resgen/MeshHull.h"
#include "tools/resgen/TextureNoise.h"

namespace resgen {

namespace {

constexpr float kTwoPi = 6.2831853f;

// Octaves of the painter's value noise, 0..1, repeatable from the seed.
class Noise {
public:
    explicit Noise(uint32_t seed) : noise_(seed) {}
    float Octaves(float x, float y, int octaves) const {
        float sum = 0, amp = 0.5f, norm = 0;
        for (int k = 0; k < octaves; ++k) {
            sum += amp * noise_.Value(x, y);
            norm += amp;
            x *= 2.03f;
            y *= 2.03f;
            amp *= 0.5f;
        }
        return sum / norm;
    }

private:
    TextureNoise noise_;
};

// The land lies in a ring of radius kInner..kOuter: the camera orbits within 100 units of the
// centre, and the sky's wall stands at 300.
constexpr float kInner = 115, kOuter = 290;

class Terrain {
public:
    explicit Terrain(uint32_t seed) : noise_(seed) {}
    // Where the shore lies at angle a: close in some directions, beyond the sky in others.
    float Coast(float a) const {
        float wobble = noise_.Octaves(2.5f * std::cos(a) + 5, 2.5f * std::sin(a) + 5, 3);
        float open = std::cos(a - 0.9f);  // open sea towards one side
        return kInner + 15 + 200 * std::clamp(wobble * 1.6f - 0.6f + 0.8f * open, 0.0f, 1.0f);
    }
    float Height(float x, float z) const {
        float r = std::sqrt(x * x + z * z);
        float a = std::atan2(z, x);
        if (a < 0) a += kTwoPi;
        float inland = r - Coast(a);
        if (inland < 0) return std::max(-2.0f, inland * 0.25f);
        // Low coastal hills: a few mast heights at most, so the ships keep their size against them.
        float hills = 4 + 18 * noise_.Octaves(x / 60 + 11, z / 60 - 4, 4);
        float rise = 1 - std::exp(-inland / 25);
        float h = 1 + rise * hills;
        if (plateauRadius_ > 0) {
            // Level ground for the castle, blending into the hills around it.
            float d = Length(Vec3{x - plateau_.x, 0, z - plateau_.z}) / plateauRadius_;
            float w = std::clamp(2 - d, 0.0f, 1.0f);
            h += (plateau_.y - h) * w * w * (3 - 2 * w);
        }
        return h;
    }
    void SetPlateau(Vec3 centre, float radius) {
        plateau_ = centre;
        plateauRadius_ = radius;
    }
    Vec3 Normal(float x, float z) const {
        const float e = 1.5f;
        float dx = (Height(x + e, z) - Height(x - e, z)) / (2 * e);
        float dz = (Height(x, z + e) - Height(x, z - e)) / (2 * e);
        return Normalized({-dx, 1, -dz});
    }

private:
    Noise noise_;
    Vec3 plateau_;
    float plateauRadius_ = 0;
};

MeshBuilder BuildLand(const Terrain& terrain) {
    MeshBuilder out;
    const int around = 128, out_steps = 24;
    auto point = [&](int i, int j, MeshVertex& v) {
        float a = kTwoPi * i / around;
        float r = kInner + (kOuter - kInner) * j / out_steps;
        float x = r * std::cos(a), z = r * std::sin(a);
        float h = terrain.Height(x, z);
        // The texture tiles around the ring; down its height it runs from rock (top) to shore.
        v = {{x, h, z}, terrain.Normal(x, z), 24.0f * i / around, 1 - std::clamp((h + 2) / 24, 0.0f, 1.0f)};
    };
    for (int j = 0; j < out_steps; ++j)
        for (int i = 0; i < around; ++i) {
            MeshVertex a, b, c, d;
            point(i, j, a);
            point(i + 1, j, b);
            point(i + 1, j + 1, c);
            point(i, j + 1, d);
            // Only what rises near or above the sea: drowned ground would show in the reflection.
            if (std::max({a.pos.y, b.pos.y, c.pos.y, d.pos.y}) < -0.5f) continue;
            // Counter-clockwise seen from above: the ring's angle grows from +x towards +z.
            out.AddQuad(a, b, c, d);
        }
    return out;
}

// The stone picture repeats every kTile units along a face.
constexpr float kTile = 4.4f;

// The castle is drawn with its picture added to a nearly black material, so the scene's light
// hardly touches it. Its picture holds four bands of stone instead, from sunlit (top) to shadowed
// (bottom), and every face samples the band that the light would give it: the castle is then lit
// like the land and the ships around it, from the same side.
class CastleLight {
public:
    // toLight: the unit direction towards the light in the castle's own frame.
    explicit CastleLight(Vec3 toLight) : toLight_(Normalized(toLight)) {}
    // The rectangle of a face turned towards `outward`, running u0..u1 along it; v runs over the
    // band from the face's foot (t = 0) to its top, inset from the band's edges against bleeding.
    UvRect Band(Vec3 outward, float u0, float u1) const {
        const float shade = 0.45f + 0.55f * std::max(0.0f, Dot(Normalized(outward), toLight_));
        const int band = std::clamp(static_cast<int>((1 - shade) / 0.55f * 4), 0, 3);
        return {u0, (band + 0.94f) / 4, u1, (band + 0.06f) / 4};
    }

private:
    Vec3 toLight_;
};

// A quad face a - b (its foot) - c - d (its top), turned towards `outward` and lit by its band.
void Face(MeshBuilder& out, const CastleLight& light, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward) {
    const float along = Length(b - a) / kTile;
    AddFacing(out, 1, 1, [&](float s, float t) { return Lerp(Lerp(a, b, s), Lerp(d, c, s), t); },
              light.Band(outward, 0, along), outward, false);
}

// An axis-aligned block standing on its foot, its four sides and its top each lit by its band.
void Block(MeshBuilder& out, const CastleLight& light, Vec3 lo, Vec3 hi) {
    Vec3 c[8];
    for (int k = 0; k < 8; ++k) c[k] = {(k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z};
    Face(out, light, c[4], c[0], c[2], c[6], {-1, 0, 0});
    Face(out, light, c[1], c[5], c[7], c[3], {1, 0, 0});
    Face(out, light, c[0], c[1], c[3], c[2], {0, 0, -1});
    Face(out, light, c[5], c[4], c[6], c[7], {0, 0, 1});
    Face(out, light, c[2], c[3], c[7], c[6], {0, 1, 0});
}

// A round tower with a conical roof, standing on the ground at its base; side by side, each
// facet takes its own band.
void Tower(MeshBuilder& out, const CastleLight& light, Vec3 base, float radius, float height, float roof) {
    const int sides = 12;
    const float facet = kTwoPi * radius / sides / kTile;
    Vec3 top = base + Vec3{0, height, 0};
    for (int k = 0; k < sides; ++k) {
        const float a0 = kTwoPi * k / sides, a1 = kTwoPi * (k + 1) / sides, mid = (a0 + a1) / 2;
        auto rim = [&](float a, float r) { return Vec3{r * std::cos(a), 0, r * std::sin(a)}; };
        Vec3 side{std::cos(mid), 0, std::sin(mid)};
        AddFacing(out, 1, 3, [&](float s, float t) {
            return base + rim(a0 + (a1 - a0) * s, radius) + Vec3{0, height * t, 0};
        }, light.Band(side, 0, facet), side);
        Vec3 slope = Normalized(side * roof + Vec3{0, radius, 0});
        AddFacing(out, 1, 2, [&](float s, float t) {
            return top + rim(a0 + (a1 - a0) * s, radius * 1.15f * (1 - t)) + Vec3{0, roof * t, 0};
        }, light.Band(slope, 0, facet), slope);
        // The underside of the roof's eaves.
        AddFacing(out, 1, 1, [&](float s, float t) {
            return top + rim(a0 + (a1 - a0) * s, radius * 1.15f * t + radius * (1 - t) * 0.98f);
        }, light.Band({0, -1, 0}, 0, facet), {0, -1, 0});
    }
}

// A straight curtain wall from a to b (on the ground), with merlons along its top.
void Wall(MeshBuilder& out, const CastleLight& light, Vec3 a, Vec3 b, float height, float thick) {
    Vec3 along = b - a;
    float len = Length(along);
    Vec3 dir = along * (1 / len);
    Vec3 side = Normalized(Cross({0, 1, 0}, dir)) * (thick / 2);
    Vec3 up{0, height, 0};
    Face(out, light, a + side, b + side, b + side + up, a + side + up, side);
    Face(out, light, b - side, a - side, a - side + up, b - side + up, side * -1);
    Face(out, light, a - side + up, b - side + up, b + side + up, a + side + up, {0, 1, 0});
    // Merlons in proportion to the wall's thickness.
    const float merlon = 0.3f * thick, gap = 1.2f * thick;
    const int merlons = static_cast<int>(len / gap);
    for (int m = 0; m < merlons; ++m) {
        Vec3 c = a + dir * ((m + 0.5f) * len / merlons) + up;
        // Merlons stand along the axis of the wall; blocks are axis-aligned, walls here run along x or z.
        Vec3 half = std::fabs(dir.x) > 0.5f ? Vec3{merlon, 0, thick / 2} : Vec3{thick / 2, 0, merlon};
        Block(out, light, c - Vec3{half.x, 0, half.z}, c + Vec3{half.x, 2 * merlon, half.z});
    }
}

// A small coastal fort in the scale of the ships: its curtain wall about as long as the largest
// hull, its walls half a mast high.
MeshBuilder BuildCastle(const CastleLight& light) {
    MeshBuilder out;
    const float half = 8.5f, wallH = 5, sink = 5;  // walls reach below the ground on sloping land
    Vec3 corners[4] = {{-half, -sink, -half}, {half, -sink, -half}, {half, -sink, half}, {-half, -sink, half}};
    for (int k = 0; k < 4; ++k) {
        Wall(out, light, corners[k], corners[(k + 1) % 4], wallH + sink, 1.1f);
        Tower(out, light, corners[k], 2.2f, wallH + sink + 2.8f, 3.3f);
    }
    // The keep and its turret, a gatehouse in the front wall (local +z faces the sea).
    Block(out, light, {-3.3f, -sink, -4.4f}, {3.3f, 11, 1.1f});
    Tower(out, light, {2.5f, 11, -3.6f}, 1.1f, 2.8f, 2.2f);
    Block(out, light, {-2.2f, -sink, half - 1.1f}, {2.2f, wallH + 1.7f, half + 1.4f});
    return out;
}

MeshBuilder BuildShot() {
    MeshBuilder out;
    const float r = 0.5f, halfPi = 1.5707963f;
    AddFacing(out, 12, 8, [&](float s, float t) {
        float a = kTwoPi * s, p = -halfPi + 2 * halfPi * t;
        return Vec3{r * std::cos(p) * std::cos(a), r * std::sin(p), r * std::cos(p) * std::sin(a)};
    }, {}, {-1, 0, 0});
    return out;
}

}  // namespace

std::vector<MeshFile> BuildSceneryMeshes(uint32_t seed) {
    std::vector<MeshFile> files(3);
    Terrain terrain(seed);
    // The castle stands a little inland on the nearest stretch of coast, facing the battle.
    float best = 0, bestR = 1e9f;
    for (int k = 0; k < 64; ++k) {
        float a = kTwoPi * k / 64;
        if (terrain.Coast(a) < bestR) bestR = terrain.Coast(a), best = a;
    }
    float r = bestR + 20;
    Vec3 at{r * std::cos(best), 0, r * std::sin(best)};
    at.y = terrain.Height(at.x, at.z);
    terrain.SetPlateau(at, 14);
    files[0].name = "land.x";
    files[0].mesh = BuildLand(terrain);
    files[0].material.texture = "land";
    Vec3 front = Normalized(Vec3{-at.x, 0, -at.z});
    Vec3 up{0, 1, 0}, side = Cross(up, front);
    // The scene's light shines along (0, -1, -1).
    const Vec3 toLight{0, 1, 1};
    files[1].name = "castle.x";
    files[1].transform = FrameMatrix::FromAxes(side, up, front, at);
    files[1].mesh = BuildCastle(CastleLight({Dot(toLight, side), Dot(toLight, up), Dot(toLight, front)}));
    files[1].material.texture = "castle";

    files[2].name = "shot.x";
    files[2].mesh = BuildShot();
    files[2].material = {0.15f, 0.15f, 0.15f, 1, 8, ""};
    for (auto& f : files) f.frame = FrameNameOf(f.name);
    return files;
}

}  // namespace resgen
