/*
 * Builds a ship's hull from one formula, Skin, which maps s (stern 0, bow 1), t (keel 0, rail 1)
 * and a side to a point. Build lays the two sides and the transom, then the waist deck, then the
 * castles; decks, rails and bulkheads take their edges from Skin as well, so a change of shape
 * carries through to them. Every surface passes through AddFacing, which turns it to a wanted
 * direction, so callers needn't care about the order of their parameters.
 */
#include "tools/resgen/MeshHull.h"

#include <algorithm>
#include <cmath>

namespace resgen {

namespace {

constexpr float kHalfPi = 1.5707963f;

Vec3 Inward(Vec3 p, float by) {
    // Stops at the centreline, so narrow places near the stem don't cross over to the other side.
    float z = std::max(0.0f, std::fabs(p.z) - by);
    return {p.x, p.y, p.z < 0 ? -z : z};
}

int Columns(float s0, float s1, int stations) {
    // Keeps the spacing of the full hull on a part of it: with 24 stations, s from 0.8 to 1 gets 5
    // columns.
    return std::max(2, static_cast<int>(std::ceil((s1 - s0) * stations)));
}

}  // namespace

void AddFacing(MeshBuilder& out, int cols, int rows, const MeshBuilder::Surface& f, UvRect uv,
               Vec3 outward, bool smooth) {
    // The direction is judged at the middle of the surface alone, so outward need only be roughly
    // right, but the middle must not be collapsed.
    const float e = 0.02f;
    Vec3 ds = f(0.5f + e, 0.5f) - f(0.5f - e, 0.5f);
    Vec3 dt = f(0.5f, 0.5f + e) - f(0.5f, 0.5f - e);
    if (Dot(Cross(ds, dt), outward) >= 0) {
        out.AddSurface(cols, rows, f, uv, smooth);
        return;
    }
    // Mirroring s turns the front face round. Swapping u along with it leaves each point with the
    // texture coordinate it had.
    std::swap(uv.u0, uv.u1);
    out.AddSurface(cols, rows, [&f](float s, float t) { return f(1 - s, t); }, uv, smooth);
}

float MeshHull::X(float s) const { return p_.centreX + p_.bowSign * (s - 0.5f) * p_.length; }

// Inverts X, which holds only while bowSign is 1 or -1. The bow's rake, added in Skin, is not
// taken into account.
float MeshHull::SOf(float x) const { return (x - p_.centreX) * p_.bowSign / p_.length + 0.5f; }

float MeshHull::Deck(float s) const {
    // Each sheer starts amidships and grows with the square: at s = 0.75 the deck has risen by a
    // quarter of sheerBow.
    float bow = std::max(0.0f, 2 * s - 1), stern = std::max(0.0f, 1 - 2 * s);
    return p_.waistDeck + p_.sheerBow * bow * bow + p_.sheerStern * stern * stern;
}

float MeshHull::Plan(float s, float t) const {
    if (s > p_.bowStart) {
        // The bow follows a quarter ellipse: at f = 0.6 the breadth is 0.8, and at the stem it is
        // 0, where the two sides meet.
        float f = std::min(1.0f, (s - p_.bowStart) / (1 - p_.bowStart));
        return std::sqrt(std::max(0.0f, 1 - f * f));
    }
    const float sternStart = 0.3f;
    if (s < sternStart) {
        // The run narrows towards the sternpost below, the transom stays broad above.
        float g = (sternStart - s) / sternStart;
        // At s = 0 this comes to sternWidth at the rail and 0 at the keel, and it joins the full
        // breadth smoothly at sternStart.
        return 1 - (1 - p_.sternWidth * std::pow(t, 1.5f)) * g * g;
    }
    return 1;
}

float MeshHull::Section(float t) const {
    const float widest = 0.75f;
    // Gives 0 at the keel, so both sides meet on the centreline, and 1 at the widest point, where
    // the tumblehome takes over without a step.
    if (t <= widest) return std::pow(std::sin(kHalfPi * t / widest), 0.6f);
    float f = (t - widest) / (1 - widest);
    return 1 - p_.tumblehome * f * f;
}

float MeshHull::Bottom(float s) const {
    // The keel is level for s from 0.25 to 0.75. At s = 0.125 end is 0.5, so a quarter of the full
    // rise applies.
    float end = std::max(0.0f, (std::fabs(2 * s - 1) - 0.5f) / 0.5f);
    return p_.keelY + (p_.waistDeck - p_.keelY) * p_.keelRise * end * end;
}

Vec3 MeshHull::Skin(float s, float t, float side) const {
    float bottom = Bottom(s);
    float y = bottom + (Rail(s) - bottom) * t;
    float bowPart = std::max(0.0f, (s - p_.bowStart) / (1 - p_.bowStart));
    // The rake grows with height and towards the stem, so the keel and everything aft of bowStart
    // stay in place.
    float x = X(s) + p_.bowSign * p_.bowRake * t * t * bowPart * bowPart;
    return {x, y, side * 0.5f * p_.beam * Plan(s, t) * Section(t)};
}

float MeshHull::HalfBreadthAtRail(float s) const { return std::fabs(Skin(s, 1, 1).z); }

UvRect MeshHull::RailPlanks() const {
    // The inside of a bulwark shows only the top strakes of the planking.
    return {uv_.hull.u0, uv_.hull.v1, uv_.hull.u1, uv_.hull.v1 + 0.2f * (uv_.hull.v0 - uv_.hull.v1)};
}

void MeshHull::AddDeck(MeshBuilder& out, float s0, float s1, float deckY, float bulwark,
                       bool waist) const {
    // Near the stem the sides come closer than the bulwarks are thick: a solid breasthook there.
    const float stem = s1;
    while (s1 > s0 && HalfBreadthAtRail(s1) < 3 * p_.planking) s1 -= 0.005f;
    const int cols = Columns(s0, s1, p_.stations);
    auto station = [&](float a) { return s0 + (s1 - s0) * a; };
    // The deck edge follows the skin at deck height (the waist) or stands straight under the rail.
    auto edge = [&](float s, float side, float y) {
        if (waist) {
            float bottom = Bottom(s);
            // Solves Skin's height formula for t, to find where the side passes deck height.
            float t = std::clamp((y - bottom) / (Rail(s) - bottom), 0.0f, 1.0f);
            Vec3 p = Inward(Skin(s, t, side), p_.planking);
            return Vec3{p.x, y, p.z};
        }
        Vec3 p = Inward(Skin(s, 1, side), p_.planking);
        return Vec3{p.x, y, p.z};
    };
    // The waist deck follows the sheer and ignores deckY; a castle's deck is level.
    auto deckAt = [&](float s) { return waist ? Deck(s) : deckY; };
    auto railAt = [&](float s) { return deckAt(s) + bulwark; };
    AddFacing(out, cols, 2, [&](float a, float t) {
        float s = station(a);
        return Lerp(edge(s, -1, deckAt(s)), edge(s, 1, deckAt(s)), t);
    }, uv_.deck, {0, 1, 0});
    for (float side : {-1.0f, 1.0f}) {
        // Inner face of the bulwark, then the cap of the rail.
        AddFacing(out, cols, 1, [&](float a, float t) {
            float s = station(a);
            return Lerp(edge(s, side, railAt(s)), edge(s, side, deckAt(s)), t);
        }, RailPlanks(), {0, 0, -side}, false);
        AddFacing(out, cols, 1, [&](float a, float t) {
            float s = station(a);
            // The waist's cap starts on the skin itself; a castle's rail stands above the skin, so
            // just x and z are taken from there.
            Vec3 outer = waist ? Skin(s, 1, side) : Vec3{Skin(s, 1, side).x, railAt(s), Skin(s, 1, side).z};
            return Lerp(outer, edge(s, side, railAt(s)), t);
        }, uv_.spar, {0, 1, 0}, false);
    }
    if (s1 >= stem) return;
    auto outer = [&](float s, float side) {
        Vec3 p = Skin(s, 1, side);
        return Vec3{p.x, railAt(s), p.z};
    };
    // Covers the gap up to the stem at rail height; the next surface closes it with a wall from
    // the rail down to the deck.
    AddFacing(out, 2, 1, [&](float a, float t) {
        float s = s1 + (stem - s1) * a;
        return Lerp(outer(s, -1), outer(s, 1), t);
    }, uv_.deck, {0, 1, 0}, false);
    AddFacing(out, 2, 1, [&](float a, float t) {
        Vec3 p = Lerp(edge(s1, -1, railAt(s1)), edge(s1, 1, railAt(s1)), a);
        return Vec3{p.x, railAt(s1) + (deckAt(s1) - railAt(s1)) * t, p.z};
    }, RailPlanks(), {-p_.bowSign, 0, 0}, false);
}

void MeshHull::AddCastle(MeshBuilder& out, const HullCastle& c) const {
    const float rail = c.deckY + c.bulwark;
    // A castle on top of another starts at that one's rail; else at the waist rail.
    auto base = [&](float s, bool wall) {
        // The small margin lets castles that end at the same s count as stacked despite rounding.
        // The first match in the list wins.
        for (const auto& lower : p_.castles)
            if (&lower != &c && lower.deckY < c.deckY && lower.s0 <= s + 1e-4f && s <= lower.s1 + 1e-4f)
                return wall ? lower.deckY : lower.deckY + lower.bulwark;
        return wall ? Deck(s) : Rail(s);
    };
    const int cols = Columns(c.s0, c.s1, p_.stations);
    auto station = [&](float a) { return c.s0 + (c.s1 - c.s0) * a; };
    for (float side : {-1.0f, 1.0f}) {
        AddFacing(out, cols, 1, [&](float a, float t) {
            float s = station(a);
            Vec3 p = Skin(s, 1, side);
            return Vec3{p.x, base(s, false) + (rail - base(s, false)) * t, p.z};
        }, UvRect{uv_.trim.u0, uv_.trim.v1, uv_.trim.u1, uv_.trim.v0}, {0, 0, side}, false);
    }
    AddDeck(out, c.s0, c.s1, c.deckY, c.bulwark, false);
    // Bulkheads across the ship where the castle ends short of the stem or stern.
    for (float s : {c.s0, c.s1}) {
        // At the stem the sides meet, so there is no width left for a bulkhead.
        if (s >= 0.999f) continue;
        float facing = (s == c.s1 ? 1.0f : -1.0f) * p_.bowSign;
        if (s <= 0.001f) facing = -p_.bowSign;
        // At the stern the transom already closes the ship up to the rail. Elsewhere the wall is
        // seen from the deck in front and must reach down to it.
        float bottom = s <= 0.001f ? base(s, false) : base(s, true);
        Vec3 l = Skin(s, 1, -1), r = Skin(s, 1, 1);
        AddFacing(out, 4, 2, [&](float a, float t) {
            Vec3 p = Lerp(l, r, a);
            return Vec3{p.x, rail + (bottom - rail) * t, p.z};
        }, uv_.trim, {facing, 0, 0}, false);
        // Its breastwork above the castle's deck: the inside face and the cap.
        Vec3 in{-facing * p_.planking, 0, 0};
        Vec3 li = Inward(l, p_.planking) + in, ri = Inward(r, p_.planking) + in;
        AddFacing(out, 4, 1, [&](float a, float t) {
            Vec3 p = Lerp(li, ri, a);
            return Vec3{p.x, rail + (c.deckY - rail) * t, p.z};
        }, RailPlanks(), {-facing, 0, 0}, false);
        AddFacing(out, 4, 1, [&](float a, float t) {
            Vec3 p = Lerp(Lerp(l, r, a), Lerp(li, ri, a), t);
            return Vec3{p.x, rail, p.z};
        }, uv_.spar, {0, 1, 0}, false);
    }
}

void MeshHull::Build(MeshBuilder& out) const {
    for (float side : {-1.0f, 1.0f})
        AddFacing(out, p_.stations, 8, [&](float s, float t) { return Skin(s, t, side); }, uv_.hull,
                  {0, 0, side});
    // Transom: the flat stern between the two sides.
    AddFacing(out, 4, 8, [&](float a, float t) {
        // Uses the same eight steps in t as the sides, so their edges meet point for point.
        Vec3 p = Skin(0, t, 1);
        return Vec3{p.x, p.y, (2 * a - 1) * p.z};
    }, UvRect{uv_.trim.u0, uv_.trim.v1, uv_.trim.u1, uv_.trim.v0}, {-p_.bowSign, 0, 0}, false);
    AddDeck(out, 0, 1, 0, p_.bulwark, true);
    for (const auto& c : p_.castles) AddCastle(out, c);
}

}  // namespace resgen
