// A viewport: its rectangle on the render target, its lights, and the device it was added to
// (for Clear2).
#pragma once

#include <vector>

#include "platform/d3d.h"

class Direct3DDevice;
class Direct3DLight;

class Direct3DViewport : public IDirect3DViewport3 {
public:
    Direct3DViewport();

    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT GetViewport2(LPD3DVIEWPORT2 data) override;
    HRESULT SetViewport2(LPD3DVIEWPORT2 data) override;
    HRESULT AddLight(IDirect3DLight* light) override;
    HRESULT DeleteLight(IDirect3DLight* light) override;
    HRESULT Clear2(DWORD count, LPD3DRECT rects, DWORD flags, D3DCOLOR colour, D3DVALUE z, DWORD stencil) override;

    const D3DVIEWPORT2& Data() const { return data_; }
    bool HasData() const { return hasData_; }
    const std::vector<Direct3DLight*>& Lights() const { return lights_; }
    void SetDevice(Direct3DDevice* device) { device_ = device; }
    Direct3DDevice* Device() const { return device_; }
    // Bumped when the rectangle or the lights change.
    unsigned Version() const { return version_; }

private:
    ~Direct3DViewport();

    ULONG refs_ = 1;
    D3DVIEWPORT2 data_;
    bool hasData_ = false;
    std::vector<Direct3DLight*> lights_;
    Direct3DDevice* device_ = nullptr;
    unsigned version_ = 1;
};
