// A light: its D3DLIGHT2 and the viewport it belongs to (a light serves one viewport).
#pragma once

#include "platform/d3d.h"

class Direct3DViewport;

class Direct3DLight : public IDirect3DLight {
public:
    Direct3DLight();

    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT SetLight(LPD3DLIGHT2 light) override;
    HRESULT GetLight(LPD3DLIGHT2 light) override;

    const D3DLIGHT2& Data() const { return light_; }
    Direct3DViewport* Viewport() const { return viewport_; }
    void SetViewport(Direct3DViewport* viewport) { viewport_ = viewport; }
    // Bumped by every SetLight, so a device knows when to load its lights again.
    static unsigned Version();

private:
    ~Direct3DLight() = default;

    ULONG refs_ = 1;
    D3DLIGHT2 light_;
    Direct3DViewport* viewport_ = nullptr;
};
