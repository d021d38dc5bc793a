/*
 * Selects one picture of a vertical strip by rewriting the v coordinates before each draw.
 */
#include "Lum/lumshapesimplewithstates.h"

LUMShapeSimpleWithStates::LUMShapeSimpleWithStates(const RECT& rect, const std::string& textureName, DWORD states)
    : LUMShapeSimple(3, 4, rect, textureName, 0xFFFFFFFFu), m_dwStates(states) {}

HRESULT LUMShapeSimpleWithStates::Draw(IDirect3DDevice3* device, int dx, int dy, bool active) {
    // With 4 states, state 1 spans v 0.25 to 0.5. The state must stay below the count.
    const float top = float(m_dwState) / float(m_dwStates);
    const float bottom = float(m_dwState + 1) / float(m_dwStates);
    m_Vertices[0].tv = bottom;
    m_Vertices[1].tv = top;
    m_Vertices[2].tv = top;
    m_Vertices[3].tv = bottom;
    return LUMShapeSimple::Draw(device, dx, dy, active);
}
