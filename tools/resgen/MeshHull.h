// A wooden hull from a handful of numbers: a rounded planked skin from keel to rail, a transom,
// decks with bulwarks, and raised castles flush with the sides. s runs from stern (0) to bow (1),
// t from keel (0) to rail (1); the bow points to +x or -x.
#pragma once

#include <vector>

#include "tools/resgen/MeshAtlas.h"
#include "tools/resgen/MeshBuilder.h"

namespace resgen {

struct HullCastle {
    float s0, s1;     // stretch of the hull it covers
    float deckY;      // its deck
    float bulwark;    // rail height above that deck
};

struct HullParams {
    float length = 4, beam = 1.5f;
    float centreX = 0;
    float bowSign = 1;           // +1: bow at +x
    float keelY = 0;             // bottom amidships
    float keelRise = 0.5f;       // how far the bottom rises at the ends, as a fraction of the depth
    float waistDeck = 1;         // deck amidships
    float sheerBow = 0.2f, sheerStern = 0.3f;  // deck rise at the ends
    float bulwark = 0.3f;
    float sternWidth = 0.6f;     // transom breadth as a fraction of the beam
    float bowStart = 0.6f;       // where the bow taper begins
    float bowRake = 0.3f;        // the stem leans forward this much at the rail
    float tumblehome = 0.08f;    // the sides draw in above the widest point
    float planking = 0.04f;      // bulwark thickness
    int stations = 32;           // lattice columns from stern to stem
    std::vector<HullCastle> castles;
};

class MeshHull {
public:
    MeshHull(const HullParams& p, const ShipUv& uv) : p_(p), uv_(uv) {}

    void Build(MeshBuilder& out) const;

    // Hull geometry, for placing fittings.
    float X(float s) const;                 // x of station s at the keel
    float Deck(float s) const;              // waist deck height
    float Rail(float s) const { return Deck(s) + p_.bulwark; }
    float HalfBreadthAtRail(float s) const;
    float SOf(float x) const;               // the station at a given x

private:
    float Plan(float s, float t) const;      // half-breadth fraction of the beam, 0 at the stem
    float Section(float t) const;            // cross-section shape, 0 at the keel
    float Bottom(float s) const;
    Vec3 Skin(float s, float t, float side) const;
    void AddDeck(MeshBuilder& out, float s0, float s1, float deckY, float bulwark, bool waist) const;
    void AddCastle(MeshBuilder& out, const HullCastle& c) const;
    UvRect RailPlanks() const;

    HullParams p_;
    ShipUv uv_;
};

// Adds a surface so that its front faces the given direction: flips the s direction when the
// parametrisation comes out the other way round.
void AddFacing(MeshBuilder& out, int cols, int rows, const MeshBuilder::Surface& f, UvRect uv,
               Vec3 outward, bool smooth = true);

}  // namespace resgen
