/*
 * Turns masts, sails, stumps and flags into spars and surfaces added to a MeshBuilder. MeshRig
 * holds that builder by reference, so it must outlive the rig; poles and yards go through Spar and
 * sails through Canvas, while the stump and flag functions take the builder directly. A sail is a
 * function of s and t over 0 to 1 that blends its corners and then adds a belly made of sines.
 */
#include "tools/resgen/MeshRig.h"

#include <cmath>

namespace resgen {

namespace {
constexpr float kPi = 3.14159265f;
}

Vec3 MastLine::At(float y) const {
    float span = head.y - foot.y;
    // A mast whose foot and head share one height yields the foot instead of dividing by zero.
    return Lerp(foot, head, span != 0 ? (y - foot.y) / span : 0.0f);
}

void MeshRig::Spar(Vec3 a, Vec3 b, float radiusA, float radiusB, int sides) {
    out_.AddSpar({a, b}, radiusA, radiusB, sides, uv_.spar);
}

void MeshRig::Pole(const MastLine& m, float radiusFoot, float radiusHead) {
    // The heel sits in the hull so no gap shows at the deck while the ship rolls.
    Spar(m.foot - m.Dir() * 0.3f, m.head, radiusFoot, radiusHead, 8);
}

void MeshRig::Top(const MastLine& m, float y, float radius) {
    Vec3 c = m.At(y);
    out_.AddSpar({c - Vec3{0, 0.05f, 0}, c + Vec3{0, 0.05f, 0}}, radius, radius, 10, uv_.spar);
}

void MeshRig::Canvas(const MeshBuilder::Surface& f, int cols, int rows) {
    out_.AddTwoSidedSurface(cols, rows, f, uv_.sail);
}

void MeshRig::SquareSail(const MastLine& m, float yTop, float yBottom, float widthTop,
                         float widthBottom, float belly) {
    const Vec3 fwd{bow_, 0, 0};
    const float offset = 0.12f;  // ahead of the mast, where the yard hangs
    Vec3 yardCentre = m.At(yTop) + fwd * offset;
    // The yard reaches past the sail by a tenth: for widthTop 2 it spans z -1.1 to 1.1, the canvas
    // -1 to 1.
    Spar(yardCentre + Vec3{0, 0, -0.55f * widthTop}, yardCentre + Vec3{0, 0, 0.55f * widthTop}, 0.04f,
         0.04f, 6);
    Canvas([&](float s, float t) {
        float y = yTop + (yBottom - yTop) * t;
        float w = widthTop + (widthBottom - widthTop) * t;
        // The belly vanishes at the side edges but not at head and foot, where the sine still
        // gives about 0.45 of it.
        float bulge = belly * std::sin(kPi * s) * std::sin(kPi * (0.15f + 0.7f * t));
        return m.At(y) + fwd * (offset + bulge) + Vec3{0, 0, (s - 0.5f) * w};
    }, 6, 4);
}

void MeshRig::LateenSail(Vec3 tack, Vec3 peak, Vec3 clew, float belly, float yardRadius) {
    Vec3 along = Normalized(peak - tack);
    Spar(tack - along * 0.3f, peak, yardRadius, yardRadius * 0.6f, 6);
    Canvas([&](float s, float t) {
        // At t = 1 every s lands on the clew, so the grid closes to a triangle.
        Vec3 p = Lerp(Lerp(tack, peak, s), clew, t);
        return p + Vec3{0, 0, belly * std::sin(kPi * s) * std::sin(kPi * t)};
    }, 6, 4);
}

void MeshRig::GaffSail(Vec3 throat, Vec3 peak, Vec3 clew, Vec3 tack, float belly) {
    Canvas([&](float s, float t) {
        Vec3 p = Lerp(Lerp(throat, peak, s), Lerp(tack, clew, s), t);
        return p + Vec3{0, 0, belly * std::sin(kPi * s) * std::sin(kPi * t)};
    }, 5, 4);
}

void MeshRig::Jib(Vec3 head, Vec3 tack, Vec3 clew, float belly) {
    Canvas([&](float s, float t) {
        // Here s = 0 is the point that collapses, at the head.
        Vec3 p = Lerp(head, Lerp(tack, clew, t), s);
        return p + Vec3{0, 0, belly * std::sin(kPi * s) * std::sin(kPi * t)};
    }, 4, 3);
}

void BuildStump(MeshBuilder& out, const MastLine& m, float radius, const ShipUv& uv) {
    Vec3 dir = m.Dir();
    Vec3 base = m.foot - dir * 0.3f, top = m.foot + dir * 0.45f;
    out.AddSpar({base, top}, radius * 1.08f, radius, 8, uv.spar);
    // Splinters standing up from the break, of uneven heights.
    const float heights[5] = {0.35f, 0.18f, 0.28f, 0.12f, 0.22f};
    for (int k = 0; k < 5; ++k) {
        float a = 2 * kPi * k / 5;
        // Offset 0.55 plus splinter radius 0.4 stays within the stub's rim of 1, in units of
        // radius.
        Vec3 p = top + Vec3{std::cos(a) * radius * 0.55f, 0, std::sin(a) * radius * 0.55f};
        out.AddSpar({p - dir * 0.02f, p + dir * heights[k]}, radius * 0.4f, 0.0f, 4, uv.spar);
    }
}

void BuildFlag(MeshBuilder& out, Vec3 attach, float length, float hoist, bool pennant, int frame,
               int frames, const ShipUv& uv) {
    // Frame number `frames` would repeat frame 0, so the cycle loops without a doubled pose;
    // `frames` must not be zero.
    const float phase = 2 * kPi * static_cast<float>(frame) / static_cast<float>(frames);
    // One travelling wave along the fly, its swing growing from the hoist, which stays still.
    out.AddSurface(8, 2, [&](float s, float t) {
        float taper = pennant ? 1 - 0.8f * s : 1.0f;
        float swing = 0.12f * length * s * std::sin(phase - 2 * kPi * s);
        float ripple = 0.04f * length * s * std::sin(phase - 2 * kPi * s + 1.3f);
        float x = s * length * (1 - 0.03f * std::fabs(std::sin(phase - 2 * kPi * s)));
        // A pennant narrows about its middle line: at s = 1 taper is 0.2, so before sag and ripple
        // y runs from -0.4 to -0.6 of the hoist.
        float y = -hoist * (0.5f - 0.5f * taper + taper * t) - 0.05f * length * s * s + ripple;
        return attach + Vec3{x, y, swing};
    }, uv.flag, true);
}

}  // namespace resgen
