// The outline of a rectangle as a line list, optionally doubled by a second outline 2 pixels
// inside; drawn in its vertex colour.
#pragma once

#include <string>
#include <vector>

#include "Lum/lumshapebase.h"

class LUMShapeSimpleLineRect : public LUMShapeBase {
public:
    LUMShapeSimpleLineRect(const RECT& rect, const std::string& textureName);

    HRESULT Draw(IDirect3DDevice3* device, int dx, int dy, bool active) override;
    HRESULT Create(IDirect3DDevice3* device) override;
    HRESULT Release() override;

    // The placement field recolours its cell outlines.
    void SetColor(D3DCOLOR colour);
    // Owners set it around a Draw to get both outlines.
    void SetDouble(bool both) { m_bDouble = both; }

    const std::vector<D3DTLVERTEX>& Vertices() const { return m_Vertices; }

private:
    std::vector<D3DTLVERTEX> m_Vertices;
    std::vector<D3DTLVERTEX> m_Work;
    DWORD m_dwCount = 16;
    D3DCOLOR m_Colour = 0xFFFFFFFFu;
    bool m_bDouble = false;
    RECT m_Rect;
    std::string m_TextureName;
};
