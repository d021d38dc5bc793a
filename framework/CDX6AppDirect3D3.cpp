/*
 * Passes a Direct3D interface through to a wrapped object and steps in only when a material is
 * created. The reference received at construction is held until the last Release deletes the
 * proxy, whose destructor gives it back. Results and failures of the forwarded calls reach the
 * caller unchanged.
 */
#include "framework/CDX6AppDirect3D3.h"

#include "framework/CDX6AppDirect3DMaterial3.h"

CDX6AppDirect3D3::CDX6AppDirect3D3(IDirect3D3* pDirect3D) : m_pDirect3D(pDirect3D), m_nRefs(1) { }

CDX6AppDirect3D3::~CDX6AppDirect3D3() { m_pDirect3D->Release(); }

HRESULT CDX6AppDirect3D3::QueryInterface(REFIID riid, void** ppvObject)
{
    // The wrapped object answers, so the interface obtained and its reference belong to that
    // object and m_nRefs does not change.
    return m_pDirect3D->QueryInterface(riid, ppvObject);
}

// The proxy counts its own references, so an AddRef and Release pair never frees it under its
// owner; the wrapped object is released with the last reference.
ULONG CDX6AppDirect3D3::AddRef() { return ++m_nRefs; }

ULONG CDX6AppDirect3D3::Release()
{
    // The count is kept in a local because m_nRefs is gone once the object has deleted itself.
    const ULONG refs = --m_nRefs;
    if (refs == 0)
        delete this;
    return refs;
}

HRESULT CDX6AppDirect3D3::EnumDevices(LPD3DENUMDEVICESCALLBACK lpCallback, LPVOID lpContext)
{
    return m_pDirect3D->EnumDevices(lpCallback, lpContext);
}

HRESULT CDX6AppDirect3D3::CreateLight(IDirect3DLight** lplpLight, IUnknown* pUnkOuter)
{
    return m_pDirect3D->CreateLight(lplpLight, pUnkOuter);
}

HRESULT CDX6AppDirect3D3::CreateMaterial(IDirect3DMaterial3** lplpMaterial, IUnknown* pUnkOuter)
{
    if (lplpMaterial == nullptr)
        return DDERR_INVALIDPARAMS;
    // Received in a local first, so the caller never sees the bare material. The proxy then takes
    // over this reference, which is why no Release follows here.
    IDirect3DMaterial3* pMaterial = nullptr;
    HRESULT hr = m_pDirect3D->CreateMaterial(&pMaterial, pUnkOuter);
    if (hr < 0 || pMaterial == nullptr) {
        // Nothing to wrap: the caller gets no object rather than a proxy around nothing.
        *lplpMaterial = nullptr;
        // A success code that came with a null material is turned into E_FAIL, so success means
        // there is an object.
        return hr < 0 ? hr : E_FAIL;
    }
    *lplpMaterial = new CDX6AppDirect3DMaterial3(pMaterial);
    return hr;
}

HRESULT CDX6AppDirect3D3::CreateViewport(IDirect3DViewport3** lplpViewport, IUnknown* pUnkOuter)
{
    return m_pDirect3D->CreateViewport(lplpViewport, pUnkOuter);
}

HRESULT CDX6AppDirect3D3::FindDevice(LPD3DFINDDEVICESEARCH lpSearch, LPD3DFINDDEVICERESULT lpResult)
{
    return m_pDirect3D->FindDevice(lpSearch, lpResult);
}

HRESULT CDX6AppDirect3D3::CreateDevice(
    REFCLSID rclsid, IDirectDrawSurface4* lpRenderTarget, IDirect3DDevice3** lplpDevice, IUnknown* pUnkOuter)
{
    return m_pDirect3D->CreateDevice(rclsid, lpRenderTarget, lplpDevice, pUnkOuter);
}

HRESULT CDX6AppDirect3D3::CreateVertexBuffer(
    LPD3DVERTEXBUFFERDESC lpDesc, IDirect3DVertexBuffer** lplpBuffer, DWORD dwFlags, IUnknown* pUnkOuter)
{
    return m_pDirect3D->CreateVertexBuffer(lpDesc, lplpBuffer, dwFlags, pUnkOuter);
}

HRESULT CDX6AppDirect3D3::EnumZBufferFormats(
    REFCLSID riidDevice, LPD3DENUMPIXELFORMATSCALLBACK lpCallback, LPVOID lpContext)
{
    return m_pDirect3D->EnumZBufferFormats(riidDevice, lpCallback, lpContext);
}

HRESULT CDX6AppDirect3D3::EvictManagedTextures() { return m_pDirect3D->EvictManagedTextures(); }
