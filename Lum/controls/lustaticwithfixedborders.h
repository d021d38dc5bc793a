// A frame on a bar skin with end caps of 70 design pixels.
#pragma once

#include "Lum/controls/lustatic.h"

class LUStaticWithFixedBorders : public LUStatic {
public:
    LUStaticWithFixedBorders(int32_t id, const std::string& texture, const RECT& rect, LUObject* parent);
};
