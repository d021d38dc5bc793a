// A frame: an inner picture over the whole rectangle, then eight border pieces whose corners keep
// their size while the edges stretch. The border texture holds one top-left corner (u, v 0 to
// 0.6), mirrored for the other corners.
#pragma once

#include "Lum/lumshapesimple.h"

class LUMShapeWithFixedBorders : public LUMShapeSimple {
public:
    LUMShapeWithFixedBorders(const RECT& rect, const std::string& borderTexture, const std::string& innerTexture,
                             int bx, int by);

    HRESULT Draw(IDirect3DDevice3* device, int dx, int dy, bool active) override;
    HRESULT Create(IDirect3DDevice3* device) override;
    HRESULT Release() override;

    const LUMShapeSimple& Inner() const { return m_Inner; }

protected:
    // uL, uR, vT, vB of each piece: top-left, top, top-right, right, bottom-right, bottom,
    // bottom-left, left.
    using PieceUVs = float[8][4];

    LUMShapeWithFixedBorders(int kind, const PieceUVs& uvs, const RECT& rect, const std::string& borderTexture,
                             const std::string& innerTexture, int bx, int by);

private:
    const PieceUVs& m_UVs;
    LUMShapeSimple m_Inner;
    int m_nBorderX;
    int m_nBorderY;
};
