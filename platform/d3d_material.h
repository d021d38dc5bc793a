// A material, named on devices by a small integer handle from a process-wide table (0 is never
// a material).
#pragma once

#include "platform/d3d.h"

class Direct3DMaterial : public IDirect3DMaterial3 {
public:
    Direct3DMaterial();

    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT SetMaterial(LPD3DMATERIAL material) override;
    HRESULT GetMaterial(LPD3DMATERIAL material) override;
    HRESULT GetHandle(IDirect3DDevice3* device, D3DMATERIALHANDLE* handle) override;

    // The material a handle names, or null for 0, an unknown or a released material's handle.
    static const D3DMATERIAL* FromHandle(D3DMATERIALHANDLE handle);
    // Bumped by every SetMaterial, so a device knows when to load a material again.
    static unsigned Version();

private:
    ~Direct3DMaterial();

    ULONG refs_ = 1;
    D3DMATERIAL material_;
    D3DMATERIALHANDLE handle_ = 0;
};
