// Saves one texture-stage state of a device when constructed and puts it back when destroyed.
#pragma once

#include "platform/d3d.h"

class CTextureStageStateGuard {
public:
    CTextureStageStateGuard(IDirect3DDevice3* pDevice, DWORD dwStage, D3DTEXTURESTAGESTATETYPE type);
    ~CTextureStageStateGuard();
    CTextureStageStateGuard(const CTextureStageStateGuard&) = delete;
    CTextureStageStateGuard& operator=(const CTextureStageStateGuard&) = delete;

    void Set(DWORD dwValue);

private:
    DWORD m_dwSaved;
    bool m_bSaved;  // false when the state could not be read: nothing to put back
    D3DTEXTURESTAGESTATETYPE m_Type;
    DWORD m_dwStage;
    IDirect3DDevice3* m_pDevice;
};
