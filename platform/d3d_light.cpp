/*
 * Stores one light description per object and counts accepted changes across the whole process. A
 * new light is directional, pointing along +z, with zero colour. The viewport link is set by the
 * viewport, not here.
 */
#include "platform/d3d_light.h"

#include <cstring>

namespace {
// One counter serves all lights, so a change to one light also makes the others look changed.
unsigned g_version = 1;
}  // namespace

Direct3DLight::Direct3DLight() {
    std::memset(&light_, 0, sizeof light_);
    light_.dwSize = sizeof light_;
    light_.dltType = D3DLIGHT_DIRECTIONAL;
    light_.dvDirection = {0, 0, 1};
}

HRESULT Direct3DLight::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (riid != IID_IUnknown && riid != IID_IDirect3DLight) return E_NOINTERFACE;
    *ppv = static_cast<IDirect3DLight*>(this);
    AddRef();
    return S_OK;
}

ULONG Direct3DLight::AddRef() { return ++refs_; }

ULONG Direct3DLight::Release() {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT Direct3DLight::SetLight(LPD3DLIGHT2 light) {
    if (!light || light->dwSize != sizeof(D3DLIGHT2)) return DDERR_INVALIDPARAMS;
    if (light->dltType < D3DLIGHT_POINT || light->dltType > D3DLIGHT_PARALLELPOINT) return DDERR_INVALIDPARAMS;
    light_ = *light;
    // Rejected input returns earlier, leaving both the data and the counter as they were.
    ++g_version;
    return D3D_OK;
}

HRESULT Direct3DLight::GetLight(LPD3DLIGHT2 light) {
    if (!light || light->dwSize != sizeof(D3DLIGHT2)) return DDERR_INVALIDPARAMS;
    *light = light_;
    return D3D_OK;
}

unsigned Direct3DLight::Version() { return g_version; }
