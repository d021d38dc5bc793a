// Masts, yards, sails, rigging lines, stumps and flags, in ship coordinates. Sails are two-sided:
// masts are drawn with back faces culled, and canvas must show from both sides.
#pragma once

#include "tools/resgen/MeshAtlas.h"
#include "tools/resgen/MeshBuilder.h"

namespace resgen {

// A straight mast from its foot on deck to its head.
struct MastLine {
    Vec3 foot, head;
    Vec3 At(float y) const;  // the point of the mast's line at height y
    Vec3 Dir() const { return Normalized(head - foot); }
};

class MeshRig {
public:
    MeshRig(MeshBuilder& out, const ShipUv& uv, float bowSign) : out_(out), uv_(uv), bow_(bowSign) {}

    // The pole from a little below the deck to the head, tapering.
    void Pole(const MastLine& m, float radiusFoot, float radiusHead);
    // A round platform where the lower mast meets the topmast.
    void Top(const MastLine& m, float y, float radius);
    // A square sail hung from a yard across the ship at yTop, bellied towards the bow.
    void SquareSail(const MastLine& m, float yTop, float yBottom, float widthTop, float widthBottom,
                    float belly);
    // A triangular sail along a yard from tack to peak, its clew below; bellied to one side.
    void LateenSail(Vec3 tack, Vec3 peak, Vec3 clew, float belly, float yardRadius);
    // A four-cornered fore-and-aft sail (head along a gaff, foot along a boom).
    void GaffSail(Vec3 throat, Vec3 peak, Vec3 clew, Vec3 tack, float belly);
    // A triangular headsail, no yard.
    void Jib(Vec3 head, Vec3 tack, Vec3 clew, float belly);
    void Spar(Vec3 a, Vec3 b, float radiusA, float radiusB, int sides = 6);
    void Line(Vec3 a, Vec3 b) { Spar(a, b, 0.018f, 0.018f, 3); }

private:
    void Canvas(const MeshBuilder::Surface& f, int cols, int rows);
    MeshBuilder& out_;
    ShipUv uv_;
    float bow_;
};

// What is left of a broken mast: a splintered stub at the foot.
void BuildStump(MeshBuilder& out, const MastLine& m, float radius, const ShipUv& uv);

// One key frame (0..9) of a flag waving from its attachment point along +x, the hoist hanging
// below it. All frames have the same vertices in the same order.
void BuildFlag(MeshBuilder& out, Vec3 attach, float length, float hoist, bool pennant, int frame,
               int frames, const ShipUv& uv);

}  // namespace resgen
