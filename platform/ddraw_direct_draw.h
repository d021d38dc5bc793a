// The DirectDraw object: one driver, the profile's display modes, the cooperative level with
// the window the GL context presents on, and surface creation. Queried for IDirect3D3 it makes
// a Direct3D object over itself.
#pragma once

#include "platform/ddraw.h"
#include "platform/gfx_testing.h"

class DirectDrawObject : public IDirectDraw, public IDirectDraw4 {
public:
    DirectDrawObject();

    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT CreateSurface(LPDDSURFACEDESC2 desc, IDirectDrawSurface4** surface, IUnknown* outer) override;
    HRESULT EnumDisplayModes(DWORD flags, LPDDSURFACEDESC2 filter, LPVOID context,
                             LPDDENUMMODESCALLBACK2 callback) override;
    HRESULT GetCaps(LPDDCAPS driverCaps, LPDDCAPS emulationCaps) override;
    HRESULT GetDisplayMode(LPDDSURFACEDESC2 mode) override;
    HRESULT RestoreAllSurfaces() override;
    HRESULT RestoreDisplayMode() override;
    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override;
    HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bits, DWORD refreshRate, DWORD flags) override;
    HRESULT TestCooperativeLevel() override;

private:
    ~DirectDrawObject();
    static void DescribeMode(const PlatformDisplayModeInfo& mode, DDSURFACEDESC2* desc);

    ULONG refs_ = 1;
    HWND window_ = nullptr;
    DWORD level_ = 0;
    PlatformDisplayModeInfo mode_;
};
