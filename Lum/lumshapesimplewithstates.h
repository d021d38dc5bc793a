// A picture cut from a vertical strip of equal states; the owner picks the state before drawing.
#pragma once

#include "Lum/lumshapesimple.h"

class LUMShapeSimpleWithStates : public LUMShapeSimple {
public:
    LUMShapeSimpleWithStates(const RECT& rect, const std::string& textureName, DWORD states);

    HRESULT Draw(IDirect3DDevice3* device, int dx, int dy, bool active) override;

    void SetState(DWORD state) { m_dwState = state; }
    DWORD GetState() const { return m_dwState; }

private:
    DWORD m_dwStates;
    DWORD m_dwState = 0;
};
