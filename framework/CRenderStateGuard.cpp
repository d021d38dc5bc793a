/*
 * Restores the state only if the constructor managed to read it; with a null device nothing is
 * called. No reference is taken, so the device must outlive the guard.
 */
#include "framework/CRenderStateGuard.h"

CRenderStateGuard::CRenderStateGuard(IDirect3DDevice3* pDevice, D3DRENDERSTATETYPE state)
    : m_dwSaved(0), m_bSaved(false), m_State(state), m_pDevice(pDevice)
{
    if (m_pDevice != nullptr)
        m_bSaved = m_pDevice->GetRenderState(m_State, &m_dwSaved) >= 0;
}

CRenderStateGuard::~CRenderStateGuard()
{
    if (m_bSaved)
        m_pDevice->SetRenderState(m_State, m_dwSaved);
}

void CRenderStateGuard::Set(DWORD dwValue)
{
    if (m_pDevice != nullptr)
        m_pDevice->SetRenderState(m_State, dwValue);
}
