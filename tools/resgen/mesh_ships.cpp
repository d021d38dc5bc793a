// The four ship classes: a small gaff-rigged yacht (bow to -x), a carrack with high castles, a
// bowsprit, two square-rigged masts and a lateen mizzen, a galleon with a beakhead, poop and
// topsails, and a long low galley with oars, a ram and two lateen sails.
#include <cmath>
#include <functional>

#include "tools/resgen/MeshFiles.h"
#include "tools/resgen/MeshHull.h"
#include "tools/resgen/MeshRig.h"

namespace resgen {

namespace {

// One mast as BuildShipMeshes uses it: the pole, whatever the rig callback adds and the shrouds go
// into one mesh, while the stump mesh takes just the line and radiusFoot. The callback receives
// the same line the pole is built from, so points taken from it follow the mast's rake.
struct MastDesign {
    MastLine line;
    float radiusFoot, radiusHead;
    std::function<void(MeshRig&, const MastLine&)> rig;  // yards, sails and lines
    float shroudY = 0;     // where the shrouds leave the mast; 0: none
    // This count, not shroudY, decides whether BuildShipMeshes calls Shrouds.
    int shroudsPerSide = 0;
};

// Only the cloth's size. Where the flag is attached and whether it is a pennant come from the
// class's flag at the same index.
struct FlagSize {
    float length, hoist;
};

// Masts and flags are matched to the class's lists by index alone, and BuildShipMeshes stops at
// the shorter list, so a mast or flag left out here simply gets no files.
struct ShipDesign {
    HullParams hull;
    std::vector<MastDesign> masts;   // in the order of the class's masts
    std::function<void(MeshBuilder&, const MeshHull&)> fittings;  // what else the hull carries
    std::vector<FlagSize> flags;     // in the order of the class's flags
};

// A mast from its foot through a point near its head (a flag's attachment), a little beyond.
MastLine Through(Vec3 foot, Vec3 point, float beyond = 0.1f) {
    // A unit direction makes beyond a plain length: with the default, the head ends 0.1 past the
    // given point on the same straight line, so a flag attached there still touches the pole.
    Vec3 dir = Normalized(point - foot);
    return {foot, point + dir * beyond};
}

// Shrouds from high on the mast down to the rail on both sides, a little aft of the foot.
void Shrouds(MeshRig& rig, const MeshHull& hull, const MastLine& m, float y, int perSide, float aft) {
    // The aft argument is a sign, +1 or -1, pointing to the stern along x. With +1 and three
    // shrouds a side they land 0.35, 0.65 and 0.95 behind the foot.
    for (int k = 0; k < perSide; ++k) {
        float x = m.foot.x + aft * (0.35f + 0.3f * k);
        // Rail height and half breadth are both taken at the s belonging to this x, which keeps
        // the lower end on the edge of the hull as it narrows and rises.
        float s = hull.SOf(x);
        float z = hull.HalfBreadthAtRail(s);
        for (float side : {-1.0f, 1.0f}) rig.Line(m.At(y), {x, hull.Rail(s), side * z});
    }
}

// Reads masts[0] and flags[0], so the class must have at least one of each. The sail and cabin
// positions are literal model coordinates with the stern towards +x, so they depend on the bowSign
// set here.
ShipDesign Yacht(const ShipClassSpec& shipClass) {
    ShipDesign d;
    HullParams& h = d.hull;
    h.length = 3.0f;
    h.beam = 1.15f;
    // Bow to -x: so the mast, whose head leans towards +x, stands forward of the middle and
    // rakes aft as a yacht's does.
    h.bowSign = -1;
    h.keelY = -0.3f;
    h.keelRise = 0.6f;
    h.waistDeck = 0.3f;
    h.sheerBow = 0.2f;
    h.sheerStern = 0.15f;
    h.bulwark = 0.12f;
    h.sternWidth = 0.55f;
    h.bowStart = 0.55f;
    h.bowRake = 0.25f;
    h.tumblehome = 0.05f;
    h.planking = 0.03f;
    h.stations = 20;
    // The fittings run from BuildShipMeshes after this function has returned, so the lambda must
    // hold its own copy of uv; a reference would dangle.
    const ShipUv uv = ShipAtlasLayout();
    d.fittings = [uv](MeshBuilder& out, const MeshHull& hull) {
        // A low cabin aft of the mast, and a short bowsprit.
        out.AddBox({0.35f, 0.25f, -0.32f}, {1.1f, 0.58f, 0.32f}, uv.trim, uv.deck);
        // s runs from 0 at the stern to 1 at the bow. With the bow at -x, adding 0.35 goes inboard
        // and subtracting 0.45 goes outboard, the reverse of the signs the other classes use.
        float sBow = 1.0f;
        out.AddSpar({{hull.X(sBow) + 0.35f, hull.Rail(sBow) - 0.05f, 0}, {hull.X(sBow) - 0.45f, hull.Rail(sBow) + 0.05f, 0}},
                    0.035f, 0.025f, 6, uv.spar);
    };
    // Only x and y of the flag's attachment are used for the head; its z is replaced by 0 so that
    // the mast aims at the centre plane.
    const Vec3 foot = shipClass.masts[0].foot, flag = shipClass.flags[0].attach;
    d.masts.push_back({Through(foot, {flag.x, flag.y, 0}, 0.06f), 0.055f, 0.03f,
                       [](MeshRig& rig, const MastLine& m) {
                           const Vec3 aft{1, 0, 0}, fwd{-1, 0, 0};
                           // Tack and throat are taken from the mast line at two heights, so boom,
                           // gaff and sail follow the rake if the foot or the flag moves.
                           Vec3 tack = m.At(0.6f), throat = m.At(1.85f);
                           // The boom runs 1.35 aft and rises 0.05; the gaff below runs 1.0 aft
                           // and rises 0.22. These ends are shared by the spars and the sail,
                           // which keeps the canvas on the wood.
                           Vec3 clew = tack + aft * 1.35f + Vec3{0, 0.05f, 0};
                           Vec3 peak = throat + aft * 1.0f + Vec3{0, 0.22f, 0};
                           rig.Spar(tack, clew, 0.03f, 0.025f);   // boom
                           rig.Spar(throat, peak, 0.025f, 0.02f); // gaff
                           rig.GaffSail(throat + aft * 0.04f, peak, clew, tack + aft * 0.04f, 0.12f);
                           // A literal that has to match the outer end of the bowsprit built in
                           // the fittings. That spar moves with the hull's length and rail, this
                           // point does not, so change them together.
                           Vec3 bowspritEnd{-1.95f, 0.66f, 0};
                           rig.Jib(m.At(1.7f) + fwd * 0.04f, bowspritEnd + aft * 0.05f,
                                   m.At(0.62f) + fwd * 0.3f, 0.1f);
                           rig.Line(m.At(1.75f), bowspritEnd);
                       }});
    // Shrouds are set afterwards because the braces above end at the rig callback and leave the
    // last two members at their defaults of 0.
    d.masts[0].shroudY = 1.6f;
    d.masts[0].shroudsPerSide = 1;
    d.flags = {{0.5f, 0.22f}};
    return d;
}

// The bowsprit is handled as mast 0, followed by the fore, main and mizzen masts. The design
// indexes masts 0 to 3 and flags up to 5, so the class must supply four masts and six flags in
// that order.
ShipDesign Carrack(const ShipClassSpec& shipClass) {
    ShipDesign d;
    HullParams& h = d.hull;
    h.length = 7.0f;
    h.beam = 2.5f;
    h.keelY = -0.1f;
    h.keelRise = 0.55f;
    h.waistDeck = 1.25f;
    h.sheerBow = 0.25f;
    h.sheerStern = 0.3f;
    h.bulwark = 0.35f;
    h.sternWidth = 0.6f;
    h.bowStart = 0.6f;
    h.bowRake = 0.5f;
    h.tumblehome = 0.12f;
    // The first two numbers are a span of s, so the stern castle covers the after 0.3 of the
    // length and the forecastle the foremost 0.2. The third is a height, well above the waist
    // deck's 1.25.
    h.castles = {{0.0f, 0.3f, 2.26f, 0.35f}, {0.8f, 1.0f, 1.78f, 0.3f}};
    const auto& ft = shipClass.masts;
    const auto& fl = shipClass.flags;
    // The bowsprit ends at a fixed point instead of passing through a flag's attachment, so moving
    // a flag in the class table does not move it.
    d.masts.push_back({{ft[0].foot, {5.0f, 2.7f, 0}}, 0.075f, 0.04f, [](MeshRig& rig, const MastLine& m) {
        // Spritsail under the bowsprit's outer end.
        Vec3 yard = Lerp(m.foot, m.head, 0.75f);
        // SquareSail wants a mast line to hang from, but the bowsprit slopes. An upright line one
        // unit long, ending at the yard, lets the sail drop straight down, from 0.08 to 0.85 below
        // that point.
        MastLine hang{yard - Vec3{0, 1, 0}, yard};
        rig.SquareSail(hang, yard.y - 0.08f, yard.y - 0.85f, 1.2f, 1.4f, 0.15f);
    }});
    // The sail's heights go from head to foot, 4.55 down to 2.45, and its widths grow from 2.5 to
    // 2.9. The top at 4.75 sits just above the sail's head.
    d.masts.push_back({Through(ft[1].foot, fl[1].attach), 0.09f, 0.045f, [](MeshRig& rig, const MastLine& m) {
        rig.Top(m, 4.75f, 0.28f);
        rig.SquareSail(m, 4.55f, 2.45f, 2.5f, 2.9f, 0.35f);
    }});
    d.masts.push_back({Through(ft[2].foot, fl[3].attach), 0.12f, 0.05f, [](MeshRig& rig, const MastLine& m) {
        rig.Top(m, 4.6f, 0.38f);
        rig.SquareSail(m, 4.4f, 1.95f, 3.3f, 3.8f, 0.45f);
        // The upper sail's foot at 4.8 stays above the top at 4.6, and the lower sail's head at
        // 4.4 stays below it, so neither cuts through the platform.
        rig.SquareSail(m, 6.8f, 4.8f, 2.1f, 2.9f, 0.3f);
    }});
    // The yard's end and the flag use the same point, so moving the flag in the class table moves
    // the yard with it. It is captured by value because the callback outlives this function.
    const Vec3 peak = fl[5].attach;
    d.masts.push_back({Through(ft[3].foot, fl[4].attach), 0.08f, 0.04f, [peak](MeshRig& rig, const MastLine&) {
        // The lateen yard's upper end carries the second flag.
        rig.LateenSail({-0.9f, 3.0f, 0.22f}, peak, {-3.7f, 2.95f, 0.3f}, 0.25f, 0.045f);
    }});
    // Index 0 is skipped: it is the bowsprit, which keeps the default of no shrouds.
    d.masts[1].shroudY = 4.6f;
    d.masts[1].shroudsPerSide = 2;
    d.masts[2].shroudY = 4.5f;
    d.masts[2].shroudsPerSide = 3;
    d.masts[3].shroudY = 4.8f;
    d.masts[3].shroudsPerSide = 1;
    d.flags = {{0.9f, 0.38f}, {1.4f, 0.22f}, {1.0f, 0.42f}, {1.5f, 0.24f}, {0.7f, 0.34f}, {1.2f, 0.2f}};
    return d;
}

// Needs four masts and three flags from the class: the bowsprit carries none, and masts 1 to 3
// pass through flags 0 to 2.
ShipDesign Galleon(const ShipClassSpec& shipClass) {
    ShipDesign d;
    HullParams& h = d.hull;
    h.length = 10.6f;
    h.beam = 3.3f;
    h.keelY = 0.0f;
    h.keelRise = 0.5f;
    h.waistDeck = 1.84f;
    h.sheerBow = 0.27f;
    h.sheerStern = 0.3f;
    h.bulwark = 0.4f;
    h.sternWidth = 0.65f;
    h.bowStart = 0.62f;
    h.bowRake = 0.8f;
    h.tumblehome = 0.15f;
    // Two spans start at the stern: the quarterdeck reaches s 0.36 at height 2.95, and the shorter
    // poop reaches 0.15 at 3.55, making two steps up from the waist.
    h.castles = {{0.0f, 0.36f, 2.95f, 0.35f}, {0.0f, 0.15f, 3.55f, 0.3f}, {0.74f, 0.9f, 2.65f, 0.3f}};
    const auto& ft = shipClass.masts;
    const auto& fl = shipClass.flags;
    d.masts.push_back({{ft[0].foot, {7.4f, 3.45f, 0}}, 0.1f, 0.05f, [](MeshRig& rig, const MastLine& m) {
        Vec3 yard = Lerp(m.foot, m.head, 0.72f);
        // An upright line under the sloping bowsprit, as for the carrack's spritsail.
        MastLine hang{yard - Vec3{0, 1, 0}, yard};
        rig.SquareSail(hang, yard.y - 0.1f, yard.y - 1.05f, 1.6f, 1.9f, 0.2f);
    }});
    d.masts.push_back({Through(ft[1].foot, fl[0].attach), 0.13f, 0.06f, [](MeshRig& rig, const MastLine& m) {
        rig.Top(m, 5.75f, 0.42f);
        rig.SquareSail(m, 5.55f, 3.25f, 3.5f, 4.1f, 0.45f);
        rig.SquareSail(m, 8.05f, 5.95f, 2.4f, 3.3f, 0.35f);
    }});
    d.masts.push_back({Through(ft[2].foot, fl[1].attach), 0.16f, 0.07f, [](MeshRig& rig, const MastLine& m) {
        rig.Top(m, 6.2f, 0.5f);
        rig.SquareSail(m, 6.0f, 2.65f, 4.3f, 4.9f, 0.55f);
        rig.SquareSail(m, 9.25f, 6.4f, 2.9f, 4.1f, 0.4f);
    }});
    d.masts.push_back({Through(ft[3].foot, fl[2].attach), 0.1f, 0.05f, [](MeshRig& rig, const MastLine&) {
        // These points do not come from the mast line, so they need moving by hand if the mizzen
        // moves. The z of 0.25 to 0.3 holds yard and sail beside the pole, whose radius is at most
        // 0.1.
        rig.LateenSail({-1.9f, 4.0f, 0.25f}, {-5.6f, 7.0f, 0.3f}, {-5.4f, 4.15f, 0.3f}, 0.3f, 0.05f);
    }});
    const ShipUv uv = ShipAtlasLayout();
    d.masts[1].shroudY = 5.6f;
    d.masts[1].shroudsPerSide = 2;
    d.masts[2].shroudY = 6.0f;
    d.masts[2].shroudsPerSide = 3;
    d.masts[3].shroudY = 6.0f;
    d.masts[3].shroudsPerSide = 2;
    d.fittings = [uv](MeshBuilder& out, const MeshHull& hull) {
        // The beakhead: a pointed platform ahead of the stem under the bowsprit.
        float sBow = 1.0f;
        // The reference point lies 0.6 ahead of the hull's bow end and 0.25 below the deck. The
        // platform's tip is 1.3 further on, so it reaches 1.9 beyond the hull, while its base
        // stays 0.1 ahead of it.
        Vec3 stem{hull.X(sBow) + 0.6f, hull.Deck(sBow) - 0.25f, 0};
        out.AddFlatTriangle(stem + Vec3{-0.5f, 0, 0.45f}, stem + Vec3{1.3f, -0.15f, 0}, stem + Vec3{-0.5f, 0, -0.45f},
                            uv.deck.U(0), uv.deck.V(0), uv.deck.U(1), uv.deck.V(0.5f), uv.deck.U(0), uv.deck.V(1));
        // The same triangle 0.06 lower with its corners in the opposite order, so its normal
        // points down and the platform has an underside. The v coordinates are swapped along with
        // the corners.
        out.AddFlatTriangle(stem + Vec3{-0.5f, -0.06f, -0.45f}, stem + Vec3{1.3f, -0.21f, 0}, stem + Vec3{-0.5f, -0.06f, 0.45f},
                            uv.deck.U(0), uv.deck.V(1), uv.deck.U(1), uv.deck.V(0.5f), uv.deck.U(0), uv.deck.V(0));
        // Stern lanterns.
        for (float z : {-0.7f, 0.7f}) out.AddBox({-5.55f, 3.95f, z - 0.1f}, {-5.35f, 4.25f, z + 0.1f}, uv.trim);
    };
    d.flags = {{1.1f, 0.45f}, {1.2f, 0.5f}, {1.0f, 0.42f}};
    return d;
}

// Reads two masts and two flags from the class. The hull is given mostly by s, while the sails are
// fixed points in model space.
ShipDesign Galley(const ShipClassSpec& shipClass) {
    ShipDesign d;
    HullParams& h = d.hull;
    h.length = 14.4f;
    h.beam = 2.5f;
    h.keelY = 0.0f;
    h.keelRise = 0.4f;
    h.waistDeck = 1.33f;
    h.sheerBow = 0.3f;
    h.sheerStern = 0.5f;
    h.bulwark = 0.25f;
    h.sternWidth = 0.45f;
    h.bowStart = 0.7f;
    h.bowRake = 0.3f;
    h.tumblehome = 0.05f;
    h.castles = {{0.0f, 0.12f, 1.9f, 0.25f}, {0.86f, 0.96f, 1.85f, 0.2f}};
    const auto& ft = shipClass.masts;
    const auto& fl = shipClass.flags;
    // This sail lies at z -0.3 with a depth of -0.45, the other at +0.3 with +0.55: the two signs
    // change together, and the sails are set on opposite sides.
    d.masts.push_back({Through(ft[0].foot, fl[0].attach), 0.11f, 0.05f, [](MeshRig& rig, const MastLine&) {
        rig.LateenSail({7.4f, 2.6f, -0.3f}, {0.8f, 8.2f, -0.3f}, {1.6f, 2.35f, -0.3f}, -0.45f, 0.06f);
    }});
    d.masts.push_back({Through(ft[1].foot, fl[1].attach), 0.13f, 0.06f, [](MeshRig& rig, const MastLine&) {
        rig.LateenSail({4.2f, 3.0f, 0.3f}, {-5.5f, 10.2f, 0.3f}, {-4.8f, 2.5f, 0.3f}, 0.55f, 0.07f);
    }});
    const ShipUv uv = ShipAtlasLayout();
    d.fittings = [uv](MeshBuilder& out, const MeshHull& hull) {
        // The gangway between the rowing benches.
        out.AddBox({hull.X(0.3f), 1.2f, -0.25f}, {hull.X(0.7f), 1.5f, 0.25f}, uv.deck);
        // Fourteen oars a side.
        const int oars = 14;
        for (int k = 0; k < oars; ++k) {
            // Spreads the oars evenly from s 0.2 to 0.82, about 0.048 apart. Multiplying by the
            // float first avoids an integer division, which would give 0 for each oar but the
            // last.
            float s = 0.2f + 0.62f * k / (oars - 1);
            float x = hull.X(s), z = hull.HalfBreadthAtRail(s);
            for (float side : {-1.0f, 1.0f}) {
                // Held high inboard, so that the blade dips just under the water.
                Vec3 loom{x + 0.1f, hull.Deck(s) + 0.55f, side * (z - 0.7f)};
                // The oar pivots on the rail, 0.02 outside it so that it does not sink into the
                // planking.
                Vec3 tholes{x, hull.Rail(s), side * (z + 0.02f)};
                // The blade continues the straight line from loom through tholes for another 3.3.
                // If the rail is the bulwark's 0.25 above the deck, the loom is 0.3 above the rail
                // and 0.72 inboard, so the blade ends about 1.26 below the rail.
                Vec3 blade = tholes + Normalized(tholes - loom) * 3.3f;
                out.AddSpar({loom, tholes, blade}, 0.035f, 0.03f, 4, uv.spar);
                Vec3 along = Normalized(blade - tholes);
                // The Lerp gives a point 0.25 back from the oar's tip, and the box spans 0.2 by
                // 0.06 by 0.5 around it. The box is aligned to the axes, not turned with the oar.
                out.AddBox(Lerp(blade, blade - along * 0.5f, 0.5f) - Vec3{0.1f, 0.03f, 0.25f},
                           Lerp(blade, blade - along * 0.5f, 0.5f) + Vec3{0.1f, 0.03f, 0.25f}, uv.spar);
            }
        }
        // The ram, low at the bow.
        out.AddSpar({{hull.X(1.0f) - 0.2f, 0.95f, 0}, {hull.X(1.0f) + 1.8f, 1.05f, 0}}, 0.16f, 0.02f, 6, uv.spar);
        // The awning over the stern platform, on four posts.
        float x0 = hull.X(0.01f), x1 = hull.X(0.11f);
        // The after posts stand 0.1 inside the awning's edge and the forward ones right under it.
        for (float x : {x0 + 0.1f, x1})
            for (float z : {-0.8f, 0.8f}) out.AddSpar({{x, 1.9f, z}, {x, 2.75f, z}}, 0.04f, 0.04f, 4, uv.spar);
        // s runs aft from x1 to x0 and t runs across from z -0.95 to 0.95. The height is a
        // parabola: 3.05 over the centre line, falling to about 2.75 at the sides, where z * z is
        // close to 0.9.
        out.AddTwoSidedSurface(4, 4, [=](float s, float t) {
            float z = -0.95f + 1.9f * t;
            return Vec3{x1 + (x0 - x1) * s, 2.75f + 0.3f * (1 - z * z / 0.9f), z};
        }, uv.sail);
    };
    // Both masts take the same shrouds, so one loop sets them after the list is filled.
    for (auto& m : d.masts) {
        m.shroudY = 5.5f;
        m.shroudsPerSide = 1;
    }
    d.flags = {{1.0f, 0.4f}, {1.2f, 0.5f}};
    return d;
}

// The class's cell count picks the design. Values other than 1 to 3 end in the galley, so a new
// class size needs its own case here.
ShipDesign DesignFor(const ShipClassSpec& shipClass) {
    switch (shipClass.cells) {
        case 1: return Yacht(shipClass);
        case 2: return Carrack(shipClass);
        case 3: return Galleon(shipClass);
        default: return Galley(shipClass);
    }
}

// The mesh is taken by value so that callers can move theirs in; their builder must not be used
// afterwards.
MeshFile File(const std::string& name, MeshBuilder mesh, const std::string& texture) {
    MeshFile f;
    f.name = name;
    f.frame = FrameNameOf(name);
    f.mesh = std::move(mesh);
    f.material.texture = texture;
    return f;
}

}  // namespace

std::string FrameNameOf(const std::string& fileName) {
    // Directories go first, so a dot in a folder name cannot be mistaken for the extension:
    // "a.b/mast.x" gives "mast", and "a.b/mast" gives "mast" too. Only a forward slash counts as a
    // separator.
    size_t slash = fileName.rfind('/');
    std::string base = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    // Only the last extension is cut, so "hull.low.x" becomes "hull.low".
    size_t dot = base.rfind('.');
    return dot == std::string::npos ? base : base.substr(0, dot);
}

// Returns the hull first, then each mast followed by its stump, then the flags frame by frame. All
// of them name the same texture, since the class's meshes share one atlas layout.
std::vector<MeshFile> BuildShipMeshes(const ShipClassSpec& shipClass) {
    const ShipDesign d = DesignFor(shipClass);
    const ShipUv uv = ShipAtlasLayout();
    const std::string texture = shipClass.folder + "0";
    std::vector<MeshFile> files;

    MeshBuilder hullMesh;
    MeshHull hull(d.hull, uv);
    hull.Build(hullMesh);
    // Fittings are added to the hull's own builder, so they end up in the hull file. They must run
    // before the move below.
    if (d.fittings) d.fittings(hullMesh, hull);
    files.push_back(File(shipClass.Hull(), std::move(hullMesh), texture));

    // Both sizes are checked because the class table and the design are written separately and are
    // joined only by index.
    for (size_t i = 0; i < shipClass.masts.size() && i < d.masts.size(); ++i) {
        const MastDesign& m = d.masts[i];
        MeshBuilder mast;
        // The rig writes into this mast's builder, so pole, sails and shrouds must be finished
        // before the builder is moved into the file.
        MeshRig rig(mast, uv, d.hull.bowSign);
        rig.Pole(m.line, m.radiusFoot, m.radiusHead);
        if (m.rig) m.rig(rig, m.line);
        // Aft is opposite the bow: for the yacht bowSign is -1, so the shrouds go towards +x.
        if (m.shroudsPerSide) Shrouds(rig, hull, m.line, m.shroudY, m.shroudsPerSide, -d.hull.bowSign);
        files.push_back(File(shipClass.masts[i].mast, std::move(mast), texture));
        MeshBuilder stump;
        // Built from the same line and foot radius as the mast, so the stump stands exactly where
        // the mast stood.
        BuildStump(stump, m.line, m.radiusFoot, uv);
        files.push_back(File(shipClass.masts[i].stump, std::move(stump), texture));
    }
    for (size_t i = 0; i < shipClass.flags.size() && i < d.flags.size(); ++i)
        for (int frame = 0; frame < kFlagFrames; ++frame) {
            // Each frame is a complete mesh of its own and starts from an empty builder.
            MeshBuilder flag;
            BuildFlag(flag, shipClass.flags[i].attach, d.flags[i].length, d.flags[i].hoist, shipClass.flags[i].pennant,
                      frame, kFlagFrames, uv);
            files.push_back(File(FlagFrameName(shipClass.flags[i], frame), std::move(flag), texture));
        }
    return files;
}

}  // namespace resgen
