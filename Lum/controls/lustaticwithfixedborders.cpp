/*
 * Gives a static picture a bar skin whose caps are scaled by the host, or left at 70 pixels
 * without one.
 */
#include "Lum/controls/lustaticwithfixedborders.h"

#include "Lum/luhost.h"
#include "Lum/lumshapewithfixedborders2side.h"

namespace {
int Design(int pixels) {
    LUHost* host = LUHost::Current();
    return host ? host->ScaleX(pixels) : pixels;
}
}  // namespace

LUStaticWithFixedBorders::LUStaticWithFixedBorders(int32_t id, const std::string& texture, const RECT& rect,
                                                   LUObject* parent)
    : LUStatic(id, texture, rect, parent, nullptr) {
    // Set here because the skin needs m_Rect, ready only after the base is built.
    SetShape(new LUMShapeWithFixedBorders2Side(m_Rect, texture, Design(70)));
}
