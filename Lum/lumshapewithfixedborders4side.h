// A frame whose four corners are the four quadrants of the border texture; the edges stretch its
// middle lines.
#pragma once

#include "Lum/lumshapewithfixedborders.h"

class LUMShapeWithFixedBorders4Side : public LUMShapeWithFixedBorders {
public:
    LUMShapeWithFixedBorders4Side(const RECT& rect, const std::string& borderTexture, const std::string& innerTexture,
                                  int bx, int by);
};
