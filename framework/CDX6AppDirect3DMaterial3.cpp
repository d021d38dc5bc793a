#include "framework/CDX6AppDirect3DMaterial3.h"

#include "framework/CDX6App.h"

CDX6AppDirect3DMaterial3::CDX6AppDirect3DMaterial3(IDirect3DMaterial3* pMaterial) : m_pMaterial(pMaterial), m_nRefs(1)
{
}

CDX6AppDirect3DMaterial3::~CDX6AppDirect3DMaterial3() { m_pMaterial->Release(); }

HRESULT CDX6AppDirect3DMaterial3::QueryInterface(REFIID riid, void** ppvObject)
{
    return m_pMaterial->QueryInterface(riid, ppvObject);
}

// Counted like the Direct3D proxy: the last Release frees the proxy and the wrapped material.
ULONG CDX6AppDirect3DMaterial3::AddRef() { return ++m_nRefs; }

ULONG CDX6AppDirect3DMaterial3::Release()
{
    const ULONG refs = --m_nRefs;
    if (refs == 0)
        delete this;
    return refs;
}

HRESULT CDX6AppDirect3DMaterial3::SetMaterial(LPD3DMATERIAL lpMaterial) { return m_pMaterial->SetMaterial(lpMaterial); }

HRESULT CDX6AppDirect3DMaterial3::GetMaterial(LPD3DMATERIAL lpMaterial) { return m_pMaterial->GetMaterial(lpMaterial); }

HRESULT CDX6AppDirect3DMaterial3::GetHandle(IDirect3DDevice3* lpDevice, D3DMATERIALHANDLE* lpHandle)
{
    // Callers hold the application object as their device; the real material knows only the real
    // device behind it. Any other device is passed on as it is.
    if (CDX6App* app = dynamic_cast<CDX6App*>(lpDevice))
        lpDevice = app->m_pRealDevice;
    return m_pMaterial->GetHandle(lpDevice, lpHandle);
}
