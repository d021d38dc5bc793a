// The application's IDirect3D3: forwards everything to the real object, but wraps each material
// it creates, so that materials take the application object as their device.
#pragma once

#include "platform/d3d.h"

class CDX6AppDirect3D3 : public IDirect3D3 {
public:
    // Takes over the caller's reference to pDirect3D.
    explicit CDX6AppDirect3D3(IDirect3D3* pDirect3D);

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT EnumDevices(LPD3DENUMDEVICESCALLBACK lpCallback, LPVOID lpContext) override;
    HRESULT CreateLight(IDirect3DLight** lplpLight, IUnknown* pUnkOuter) override;
    HRESULT CreateMaterial(IDirect3DMaterial3** lplpMaterial, IUnknown* pUnkOuter) override;
    HRESULT CreateViewport(IDirect3DViewport3** lplpViewport, IUnknown* pUnkOuter) override;
    HRESULT FindDevice(LPD3DFINDDEVICESEARCH lpSearch, LPD3DFINDDEVICERESULT lpResult) override;
    HRESULT CreateDevice(REFCLSID rclsid, IDirectDrawSurface4* lpRenderTarget, IDirect3DDevice3** lplpDevice,
        IUnknown* pUnkOuter) override;
    HRESULT CreateVertexBuffer(
        LPD3DVERTEXBUFFERDESC lpDesc, IDirect3DVertexBuffer** lplpBuffer, DWORD dwFlags, IUnknown* pUnkOuter) override;
    HRESULT EnumZBufferFormats(
        REFCLSID riidDevice, LPD3DENUMPIXELFORMATSCALLBACK lpCallback, LPVOID lpContext) override;
    HRESULT EvictManagedTextures() override;

private:
    ~CDX6AppDirect3D3() override;

    IDirect3D3* m_pDirect3D;
    ULONG m_nRefs;
};
