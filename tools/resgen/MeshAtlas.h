// Where each part of a ship samples its class atlas. The six nation pictures of a class and its
// burnt picture share one layout, so one set of texture coordinates serves them all.
#pragma once

#include "tools/resgen/MeshBuilder.h"

namespace resgen {

struct ShipUv {
    UvRect hull;   // outer planking; planks run along u, the keel at v1, the rail at v0
    UvRect deck;   // deck planks, running along u
    UvRect trim;   // painted and carved stern, castle fronts
    UvRect spar;   // masts, yards, oars: wood grain along v
    UvRect sail;   // canvas, the head at v0
    UvRect flag;   // the nation's colours, the hoist at u0, the fly at u1, top at v0
};

// The layout every class atlas follows (square pictures): the top three eighths are planking, the
// middle quarter holds deck, spar wood and stern trim side by side, the bottom three eighths canvas
// (left) and the flag (right).
inline ShipUv ShipAtlasLayout() {
    ShipUv uv;
    uv.hull = {0.0f, 0.375f, 1.0f, 0.0f};
    uv.deck = {0.0f, 0.375f, 0.5f, 0.625f};
    uv.spar = {0.5f, 0.375f, 0.75f, 0.625f};
    uv.trim = {0.75f, 0.375f, 1.0f, 0.625f};
    uv.sail = {0.0f, 0.625f, 0.5f, 1.0f};
    uv.flag = {0.5f, 0.625f, 1.0f, 1.0f};
    return uv;
}

}  // namespace resgen
