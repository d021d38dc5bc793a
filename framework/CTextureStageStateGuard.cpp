/*
 * Works like CRenderStateGuard, but for one state of one texture stage. The destructor writes back
 * only a value that was really read, and the device, held without a reference, must outlive the
 * guard.
 */
#include "framework/CTextureStageStateGuard.h"

CTextureStageStateGuard::CTextureStageStateGuard(
    IDirect3DDevice3* pDevice, DWORD dwStage, D3DTEXTURESTAGESTATETYPE type)
    : m_dwSaved(0), m_bSaved(false), m_Type(type), m_dwStage(dwStage), m_pDevice(pDevice)
{
    if (m_pDevice != nullptr)
        m_bSaved = m_pDevice->GetTextureStageState(m_dwStage, m_Type, &m_dwSaved) >= 0;
}

CTextureStageStateGuard::~CTextureStageStateGuard()
{
    if (m_bSaved)
        m_pDevice->SetTextureStageState(m_dwStage, m_Type, m_dwSaved);
}

void CTextureStageStateGuard::Set(DWORD dwValue)
{
    if (m_pDevice != nullptr)
        m_pDevice->SetTextureStageState(m_dwStage, m_Type, dwValue);
}
