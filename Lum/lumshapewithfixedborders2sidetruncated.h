// A bar cut short by a number of pixels on its left (mode 0), right (1) or both ends (2); a cut
// cap shows only the inner part of its half of the texture.
#pragma once

#include "Lum/lumshapesimple.h"

class LUMShapeWithFixedBorders2SideTruncated : public LUMShapeSimple {
public:
    LUMShapeWithFixedBorders2SideTruncated(const RECT& rect, const std::string& textureName, int mode, float uOffset,
                                           int cut, int capWidth);

    HRESULT Create(IDirect3DDevice3* device) override;

private:
    // The rectangle as given: every Create cuts from it, so building again never shrinks the bar.
    RECT m_Uncut;
    int m_nCapWidth;
    int m_nCut;
    float m_fUOffset;
    int m_nMode;
};
