/*
 * Keeps a viewport's rectangle and lights, and passes clears to the device it is attached to.
 * Accepted changes to the rectangle or the light list raise the version number; a light's own
 * SetLight does not, as lights have their own counter. Each listed light is held by one reference
 * and points back here, and both ties must be made and undone together.
 */
#include "platform/d3d_viewport.h"

#include <algorithm>
#include <cstring>

#include "platform/d3d_device.h"
#include "platform/d3d_light.h"

Direct3DViewport::Direct3DViewport() {
    std::memset(&data_, 0, sizeof data_);
    data_.dwSize = sizeof data_;
}

Direct3DViewport::~Direct3DViewport() {
    for (Direct3DLight* light : lights_) {
        // The light may outlive this viewport, so its back pointer is cleared first; Release may
        // also destroy the light.
        light->SetViewport(nullptr);
        light->Release();
    }
}

HRESULT Direct3DViewport::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (riid != IID_IUnknown && riid != IID_IDirect3DViewport3) return E_NOINTERFACE;
    *ppv = static_cast<IDirect3DViewport3*>(this);
    AddRef();
    return S_OK;
}

ULONG Direct3DViewport::AddRef() { return ++refs_; }

ULONG Direct3DViewport::Release() {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT Direct3DViewport::GetViewport2(LPD3DVIEWPORT2 data) {
    if (!data || data->dwSize != sizeof(D3DVIEWPORT2)) return DDERR_INVALIDPARAMS;
    // Until SetViewport2 has succeeded once, data_ is only zeros and is not handed out.
    if (!hasData_) return D3DERR_VIEWPORTDATANOTSET;
    *data = data_;
    return D3D_OK;
}

HRESULT Direct3DViewport::SetViewport2(LPD3DVIEWPORT2 data) {
    if (!data || data->dwSize != sizeof(D3DVIEWPORT2)) return DDERR_INVALIDPARAMS;
    // Equal dvMinZ and dvMaxZ pass; only a reversed range is refused.
    if (data->dwWidth == 0 || data->dwHeight == 0 || data->dvClipWidth <= 0 || data->dvClipHeight <= 0 ||
        data->dvMinZ > data->dvMaxZ)
        return DDERR_INVALIDPARAMS;
    data_ = *data;
    hasData_ = true;
    ++version_;
    return D3D_OK;
}

HRESULT Direct3DViewport::AddLight(IDirect3DLight* light) {
    Direct3DLight* ours = dynamic_cast<Direct3DLight*>(light);
    if (!ours) return DDERR_INVALIDPARAMS;
    // This also refuses a light already in this viewport, so the list holds no duplicates.
    if (ours->Viewport()) return D3DERR_LIGHTHASVIEWPORT;
    ours->AddRef();
    ours->SetViewport(this);
    lights_.push_back(ours);
    ++version_;
    return D3D_OK;
}

HRESULT Direct3DViewport::DeleteLight(IDirect3DLight* light) {
    auto it = std::find(lights_.begin(), lights_.end(), dynamic_cast<Direct3DLight*>(light));
    // A light of another class casts to null, which is not in the list, so it gets the same error
    // as a stranger.
    if (!light || it == lights_.end()) return D3DERR_LIGHTNOTINTHISVIEWPORT;
    (*it)->SetViewport(nullptr);
    (*it)->Release();
    lights_.erase(it);
    ++version_;
    return D3D_OK;
}

HRESULT Direct3DViewport::Clear2(DWORD count, LPD3DRECT rects, DWORD flags, D3DCOLOR colour, D3DVALUE z,
                                 DWORD stencil) {
    if (!device_) return D3DERR_VIEWPORTHASNODEVICE;
    if (count > 0 && !rects) return DDERR_INVALIDPARAMS;
    if (flags & ~(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) return DDERR_INVALIDPARAMS;
    return device_->ClearViewport(*this, count, rects, flags, colour, z, stencil);
}
