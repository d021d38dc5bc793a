// Saves one render state of a device when constructed and puts it back when destroyed, so a
// drawing routine can change the state freely.
#pragma once

#include "platform/d3d.h"

class CRenderStateGuard {
public:
    CRenderStateGuard(IDirect3DDevice3* pDevice, D3DRENDERSTATETYPE state);
    ~CRenderStateGuard();
    CRenderStateGuard(const CRenderStateGuard&) = delete;
    CRenderStateGuard& operator=(const CRenderStateGuard&) = delete;

    void Set(DWORD dwValue);

private:
    DWORD m_dwSaved;
    bool m_bSaved;  // false when the state could not be read: nothing to put back
    D3DRENDERSTATETYPE m_State;
    IDirect3DDevice3* m_pDevice;
};
