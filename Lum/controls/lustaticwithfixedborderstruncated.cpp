/*
 * Gives a static picture a bar skin that also takes a mode, a texture offset and a cut, with the
 * cut and the caps scaled by the host if there is one.
 */
#include "Lum/controls/lustaticwithfixedborderstruncated.h"

#include "Lum/luhost.h"
#include "Lum/lumshapewithfixedborders2sidetruncated.h"

LUStaticWithFixedBordersTruncated::LUStaticWithFixedBordersTruncated(int32_t id, const std::string& texture,
                                                                     const RECT& rect, LUObject* parent, int32_t mode,
                                                                     float uOffset, int32_t cut)
    : LUStatic(id, texture, rect, parent, nullptr), m_nMode(mode), m_fUOffset(uOffset), m_nCut(cut) {
    LUHost* host = LUHost::Current();
    // Only the skin gets the scaled cut; m_nCut keeps the design value.
    const int cutPixels = host ? host->ScaleX(cut) : cut;
    const int cap = host ? host->ScaleX(70) : 70;
    SetShape(new LUMShapeWithFixedBorders2SideTruncated(m_Rect, texture, mode, uOffset, cutPixels, cap));
}

void LUStaticWithFixedBordersTruncated::Draw(IDirect3DDevice3* device, int dx, int dy, bool active) {
    // Goes past LUStatic's Draw, so no caption is drawn.
    LUObject::Draw(device, dx, dy, active);
}
