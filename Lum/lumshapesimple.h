// A picture stretched over a rectangle: four pre-transformed vertices drawn as a fan. The base of
// the state strips, the frames and the bars, which reuse its drawing.
#pragma once

#include <string>
#include <vector>

#include "Lum/lumshapebase.h"

class LUMShapeSimple : public LUMShapeBase {
public:
    LUMShapeSimple(const RECT& rect, const std::string& textureName, D3DCOLOR colour);

    HRESULT Draw(IDirect3DDevice3* device, int dx, int dy, bool active) override;
    HRESULT Create(IDirect3DDevice3* device) override;
    HRESULT Release() override;

    // Builds the vertices again with the new colour.
    void SetColor(D3DCOLOR colour);

    const std::vector<D3DTLVERTEX>& Vertices() const { return m_Vertices; }
    // Turned pictures place their corners themselves after Create.
    void SetVertexPosition(size_t index, float x, float y) {
        m_Vertices[index].sx = x;
        m_Vertices[index].sy = y;
    }
    const RECT& GetRect() const { return m_Rect; }
    // An untextured shape is skipped unless asked to draw in its plain vertex colour.
    void SetDrawWithoutTexture(bool draw) { m_bSkipWithoutTexture = !draw; }

protected:
    LUMShapeSimple(int kind, DWORD count, const RECT& rect, const std::string& textureName, D3DCOLOR colour);

    // Two triangles of white vertices for the piece (x0, y0)-(x1, y1); uL, uR at its left and
    // right edges, vT, vB at its top and bottom.
    static D3DTLVERTEX* AddPiece(D3DTLVERTEX* out, float x0, float y0, float x1, float y1, float uL, float uR, float vT,
                                 float vB, float rhw);
    // Three full-height pieces: the caps and the stretched middle column u = 0.5.
    void BuildBar(const RECT& rect, int leftCap, int rightCap, float leftU, float rightU);

    std::vector<D3DTLVERTEX> m_Vertices;
    std::vector<D3DTLVERTEX> m_Work;
    DWORD m_dwCount;
    D3DCOLOR m_Colour;
    bool m_bSkipWithoutTexture = true;
    RECT m_Rect;
    std::string m_TextureName;
};
