// A DirectDraw driver for the paths the layer's driver never takes: a current mode it cannot tell,
// a cooperative level it refuses.
#pragma once

#include <vector>

#include "platform/ddraw.h"

class FakeDirectDraw4 : public IDirectDraw4 {
public:
    std::vector<DDSURFACEDESC2> modes;  // what EnumDisplayModes lists
    HRESULT cooperativeResult = DDERR_NOEXCLUSIVEMODE;
    int cooperativeCalls = 0;

    HRESULT QueryInterface(REFIID, void** ppvObject) override
    {
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT CreateSurface(LPDDSURFACEDESC2, IDirectDrawSurface4**, IUnknown*) override { return E_NOTIMPL; }
    HRESULT EnumDisplayModes(DWORD, LPDDSURFACEDESC2, LPVOID lpContext, LPDDENUMMODESCALLBACK2 lpCallback) override
    {
        for (DDSURFACEDESC2& mode : modes)
            if (lpCallback(&mode, lpContext) == DDENUMRET_CANCEL)
                break;
        return DD_OK;
    }
    HRESULT GetCaps(LPDDCAPS, LPDDCAPS) override { return E_NOTIMPL; }
    // Fails, leaving in the description the depth of a 32-bit mode, as stale memory might.
    HRESULT GetDisplayMode(LPDDSURFACEDESC2 lpMode) override
    {
        lpMode->ddpfPixelFormat.dwRGBBitCount = 32;
        return DDERR_GENERIC;
    }
    HRESULT RestoreAllSurfaces() override { return DD_OK; }
    HRESULT RestoreDisplayMode() override { return E_NOTIMPL; }
    HRESULT SetCooperativeLevel(HWND, DWORD) override
    {
        ++cooperativeCalls;
        return cooperativeResult;
    }
    HRESULT SetDisplayMode(DWORD, DWORD, DWORD, DWORD, DWORD) override { return E_NOTIMPL; }
    HRESULT TestCooperativeLevel() override { return E_NOTIMPL; }
};
