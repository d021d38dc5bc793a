/*
 * Passes a cell's building, release and drawing on to one outline shape that the cell owns.
 */
#include "Lum/controls/luplayfieldcell.h"

LUPlayFieldCell::LUPlayFieldCell(const RECT& rect) : m_pOutline(new LUMShapeSimpleLineRect(rect, "")) {
    m_pOutline->SetColor(kDefaultTint);
}

HRESULT LUPlayFieldCell::Create(IDirect3DDevice3* device) {
    return m_pOutline->Create(device);
}

void LUPlayFieldCell::Release() {
    m_pOutline->Release();
}

void LUPlayFieldCell::Draw(IDirect3DDevice3* device, int dx, int dy) {
    m_pOutline->Draw(device, dx, dy, true);
}

void LUPlayFieldCell::DrawTinted(IDirect3DDevice3* device, int dx, int dy, D3DCOLOR colour) {
    m_pOutline->SetColor(colour);
    m_pOutline->SetDouble(true);
    m_pOutline->Draw(device, dx, dy, true);
    // The same outline serves the plain Draw, so colour and doubling are put back or the next
    // plain draw would still show them.
    m_pOutline->SetColor(kDefaultTint);
    m_pOutline->SetDouble(false);
}
