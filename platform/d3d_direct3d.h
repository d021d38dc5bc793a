// IDirect3D3 over a DirectDraw object: devices null, software and hardware (all but the null
// device draw with the same GL pipeline), depth formats, lights, materials, viewports.
#pragma once

#include "platform/d3d.h"

class Direct3DObject : public IDirect3D3 {
public:
    explicit Direct3DObject(IDirectDraw* directDraw);

    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT EnumDevices(LPD3DENUMDEVICESCALLBACK callback, LPVOID context) override;
    HRESULT CreateLight(IDirect3DLight** light, IUnknown* outer) override;
    HRESULT CreateMaterial(IDirect3DMaterial3** material, IUnknown* outer) override;
    HRESULT CreateViewport(IDirect3DViewport3** viewport, IUnknown* outer) override;
    HRESULT FindDevice(LPD3DFINDDEVICESEARCH search, LPD3DFINDDEVICERESULT result) override;
    HRESULT CreateDevice(REFCLSID rclsid, IDirectDrawSurface4* target, IDirect3DDevice3** device,
                         IUnknown* outer) override;
    HRESULT CreateVertexBuffer(LPD3DVERTEXBUFFERDESC desc, IDirect3DVertexBuffer** buffer, DWORD flags,
                               IUnknown* outer) override;
    HRESULT EnumZBufferFormats(REFCLSID device, LPD3DENUMPIXELFORMATSCALLBACK callback, LPVOID context) override;
    HRESULT EvictManagedTextures() override;

    // What a drawing device can do (the hardware description of the HAL device).
    static D3DDEVICEDESC DrawingDeviceDesc();

private:
    ~Direct3DObject();

    ULONG refs_ = 1;
    IDirectDraw* directDraw_;
};
