// Surface colours shared by the painters: planked and grained wood, parchment, brass, stone and
// canvas, each a function of the position and a noise source, and the nation flags.
#pragma once

#include <string>

#include "tools/resgen/TextureImage.h"
#include "tools/resgen/TextureNoise.h"

namespace resgen {

// Wood seen along its grain: x along the grain, y across, in pixels; tone 0..1 picks light to dark.
Rgba WoodGrain(const TextureNoise& n, float x, float y, float tone);
// Planks laid along x, each plankHeight pixels high, butt joints staggered; seams dark.
Rgba Planking(const TextureNoise& n, float x, float y, float plankHeight, float plankLength, float tone);
// Aged paper; (u, v) in 0..1 of the sheet, darker towards the rim.
Rgba Parchment(const TextureNoise& n, float u, float v);
// Polished brass; shine 0..1 from the light's direction.
Rgba Brass(float shine);
// Canvas with its cloths running down (along y), cloth pixels wide.
Rgba Canvas(const TextureNoise& n, float x, float y, float cloth);
// Dressed stone in courses; pixel coordinates, block size in pixels.
Rgba Stonework(const TextureNoise& n, float x, float y, float blockW, float blockH, int periodX, int periodY);

// Nation by index: 0 Spain, 1 Portugal, 2 Holland, 3 England, 4 France, 5 neutral.
constexpr int kNations = 6;
const char* NationFileWord(int nation);  // "spain" .. "neutral"
Rgba NationColour(int nation);           // the colour its hull trim is painted in
// The nation's flag over the rectangle, hoist at the left.
void PaintFlag(TextureImage& img, float x, float y, float w, float h, int nation);

}  // namespace resgen
