// One cell of the placement field: its outline, drawn in the field's blue or, for one draw, in a
// ship's or a placement status's colour with the outline doubled. Which ship lies on the cell is
// kept by the field's placement rules.
#pragma once

#include <memory>

#include "Lum/lumshapesimplelinerect.h"

class LUPlayFieldCell {
public:
    static constexpr D3DCOLOR kDefaultTint = 0xFF034FAEu;

    explicit LUPlayFieldCell(const RECT& rect);

    HRESULT Create(IDirect3DDevice3* device);
    void Release();
    void Draw(IDirect3DDevice3* device, int dx, int dy);
    // The doubled outline in that colour; the cell then returns to its own look.
    void DrawTinted(IDirect3DDevice3* device, int dx, int dy, D3DCOLOR colour);

private:
    std::unique_ptr<LUMShapeSimpleLineRect> m_pOutline;
};
