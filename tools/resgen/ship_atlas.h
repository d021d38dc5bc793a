// The picture layout every ship class atlas follows: the six nation pictures of a class and its
// burnt picture ("<class>/broken.dds") share it, so one set of texture coordinates in the class's
// meshes serves all seven. Rectangles are fractions of the (square) picture, u to the right and v
// downwards from the top-left corner.
//
//   v 0     .. 0.375  hull planking, full width: planks run along u, the rail at v 0, the keel at
//                     v 0.375 (the waterline band is painted a little above the bottom)
//   v 0.375 .. 0.625  deck planks (u 0 .. 0.5), spar wood with its grain along v (u 0.5 .. 0.75),
//                     painted stern and castle fronts (u 0.75 .. 1)
//   v 0.625 .. 1      sail canvas, its head at the top (u 0 .. 0.5), and the nation's flag, hoist
//                     at the left, fly at the right, top at v 0.625 (u 0.5 .. 1)
#pragma once

namespace resgen {
namespace ship_atlas {

struct Rect {
    float u0, v0, u1, v1;
};

constexpr Rect kHull = {0.0f, 0.0f, 1.0f, 0.375f};
constexpr Rect kDeck = {0.0f, 0.375f, 0.5f, 0.625f};
constexpr Rect kSpar = {0.5f, 0.375f, 0.75f, 0.625f};
constexpr Rect kTrim = {0.75f, 0.375f, 1.0f, 0.625f};
constexpr Rect kSail = {0.0f, 0.625f, 0.5f, 1.0f};
constexpr Rect kFlag = {0.5f, 0.625f, 1.0f, 1.0f};

// Picture side in pixels per class, smallest first (tinyship, smallship, mediumship, largeship):
// larger ships get more texels for their longer planks.
constexpr int kSide[4] = {256, 256, 512, 512};

}  // namespace ship_atlas
}  // namespace resgen
