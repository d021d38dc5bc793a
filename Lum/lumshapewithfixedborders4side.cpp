/*
 * Supplies the frame's drawing code with a table that gives each corner its own quarter of the
 * border texture.
 */
#include "Lum/lumshapewithfixedborders4side.h"

namespace {
// Nothing is mirrored here; the edges repeat the line at 0.5, where the quadrants meet.
const float kQuadrants[8][4] = {
    {0.0f, 0.5f, 0.0f, 0.5f}, {0.5f, 0.5f, 0.0f, 0.5f}, {0.5f, 1.0f, 0.0f, 0.5f}, {0.5f, 1.0f, 0.5f, 0.5f},
    {0.5f, 1.0f, 0.5f, 1.0f}, {0.5f, 0.5f, 0.5f, 1.0f}, {0.0f, 0.5f, 0.5f, 1.0f}, {0.0f, 0.5f, 0.5f, 0.5f},
};
}  // namespace

LUMShapeWithFixedBorders4Side::LUMShapeWithFixedBorders4Side(const RECT& rect, const std::string& borderTexture,
                                                             const std::string& innerTexture, int bx, int by)
    : LUMShapeWithFixedBorders(6, kQuadrants, rect, borderTexture, innerTexture, bx, by) {}
