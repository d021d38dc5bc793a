// Where each part of a ship samples its class atlas. The six nation pictures of a class and its
// burnt picture share one layout, so one set of texture coordinates serves them all.
#pragma once

#include "tools/resgen/MeshBuilder.h"
#include "tools/resgen/ship_atlas.h"

namespace resgen {

struct ShipUv {
    UvRect hull;   // planking, as surfaces from keel (t 0) to rail (t 1) take it
    UvRect deck;   // deck planks, running along u
    UvRect trim;   // painted and carved stern, castle fronts
    UvRect spar;   // masts, yards, oars: wood grain along v
    UvRect sail;   // canvas, the head at v0
    UvRect flag;   // the nation's colours, the hoist at u0, the fly at u1, top at v0
};

inline UvRect FromAtlas(const ship_atlas::Rect& r) { return {r.u0, r.v0, r.u1, r.v1}; }

inline ShipUv ShipAtlasLayout() {
    ShipUv uv;
    // Hull surfaces run from keel (t 0) up to the rail (t 1): turned upside down in v.
    uv.hull = {ship_atlas::kHull.u0, ship_atlas::kHull.v1, ship_atlas::kHull.u1, ship_atlas::kHull.v0};
    uv.deck = FromAtlas(ship_atlas::kDeck);
    uv.spar = FromAtlas(ship_atlas::kSpar);
    uv.trim = FromAtlas(ship_atlas::kTrim);
    uv.sail = FromAtlas(ship_atlas::kSail);
    uv.flag = FromAtlas(ship_atlas::kFlag);
    return uv;
}

}  // namespace resgen
