// A horizontal bar: fixed end caps (the texture's left and right halves) and a middle that
// stretches the column u = 0.5.
#pragma once

#include "Lum/lumshapesimple.h"

class LUMShapeWithFixedBorders2Side : public LUMShapeSimple {
public:
    LUMShapeWithFixedBorders2Side(const RECT& rect, const std::string& textureName, int capWidth);

    HRESULT Create(IDirect3DDevice3* device) override;

private:
    int m_nCapWidth;
};
