/*
 * Answers device enumeration, search and creation from one small table, and makes the lights,
 * materials and viewports that devices use. The table's flags decide whether an entry can draw and
 * whether its capabilities are reported as hardware or as emulation. Both drawing entries report
 * the same capabilities, and CreateDevice takes the same path for either. New objects start with
 * one reference, which passes to the caller. The DirectDraw object is held from construction to
 * destruction and answers interface queries this object does not know.
 */
#include "platform/d3d_direct3d.h"

#include <cstring>

#include "platform/d3d_device.h"
#include "platform/d3d_light.h"
#include "platform/d3d_material.h"
#include "platform/d3d_viewport.h"
#include "platform/ddraw_layer_state.h"
#include "platform/ddraw_surface.h"

namespace {

// The strings are writable arrays because EnumDevices passes them to a callback as non-const text.
// An initialiser that does not fit its array, terminator included, fails to compile.
struct DeviceEntry {
    const IID* guid;
    char description[40];
    char name[24];
    bool draws;
    bool hardware;
};

// Order matters: FindDevice returns the first drawing row that matches. With no search flags it
// skips the null device and returns the software one; asking for hardware skips that too and
// returns the HAL row.
DeviceEntry g_devices[] = {
    {&IID_IDirect3DNullDevice, "Null device", "Null", false, false},
    {&IID_IDirect3DRGBDevice, "Software rasteriser", "RGB Emulation", true, false},
    {&IID_IDirect3DHALDevice, "OpenGL hardware device", "Direct3D HAL", true, true},
};

// Compares GUID values, not addresses, so a caller's own copy of an identifier matches. An unknown
// GUID gives null, which CreateDevice and EnumZBufferFormats turn into different errors.
const DeviceEntry* FindEntry(REFCLSID guid) {
    for (const DeviceEntry& e : g_devices)
        if (*e.guid == guid) return &e;
    return nullptr;
}

// Even an empty description carries its size, so a reader that checks dwSize accepts it and sees
// no capabilities.
D3DDEVICEDESC EmptyDesc() {
    D3DDEVICEDESC d;
    std::memset(&d, 0, sizeof d);
    d.dwSize = sizeof d;
    return d;
}

}  // namespace

Direct3DObject::Direct3DObject(IDirectDraw* directDraw) : directDraw_(directDraw) { directDraw_->AddRef(); }

Direct3DObject::~Direct3DObject() { directDraw_->Release(); }

HRESULT Direct3DObject::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (riid == IID_IUnknown || riid == IID_IDirect3D3) {
        *ppv = static_cast<IDirect3D3*>(this);
        AddRef();
        return S_OK;
    }
    // A reference gained here belongs to whatever the DirectDraw object returns, not to refs_.
    return directDraw_->QueryInterface(riid, ppv);
}

ULONG Direct3DObject::AddRef() { return ++refs_; }

ULONG Direct3DObject::Release() {
    // The count is copied first because refs_ no longer exists after the delete.
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

D3DDEVICEDESC Direct3DObject::DrawingDeviceDesc() {
    D3DDEVICEDESC d = EmptyDesc();
    d.dwFlags = D3DDD_COLORMODEL | D3DDD_DEVCAPS | D3DDD_TRANSFORMCAPS | D3DDD_LIGHTINGCAPS |
                D3DDD_DEVICERENDERBITDEPTH | D3DDD_DEVICEZBUFFERBITDEPTH | D3DDD_MAXVERTEXCOUNT;
    d.dwDevCaps = D3DDEVCAPS_FLOATTLVERTEX | D3DDEVCAPS_DRAWPRIMTLVERTEX | D3DDEVCAPS_DRAWPRIMITIVES2 |
                  D3DDEVCAPS_TEXTUREVIDEOMEMORY | D3DDEVCAPS_HWTRANSFORMANDLIGHT;
    d.dwDeviceRenderBitDepth = DDBD_16 | DDBD_24 | DDBD_32;
    d.dwDeviceZBufferBitDepth = DDBD_16 | DDBD_24 | DDBD_32;
    d.dwMaxVertexCount = 65535;
    d.dwMinTextureWidth = 1;
    d.dwMinTextureHeight = 1;
    d.dwMaxTextureWidth = 8192;
    d.dwMaxTextureHeight = 8192;
    d.dwMaxTextureRepeat = 8192;
    d.dwMaxTextureAspectRatio = 8192;
    d.dwMaxAnisotropy = 1;
    // The same constant sizes the device's texture slots and stage states, so the reported limit
    // follows the storage.
    d.wMaxTextureBlendStages = D3DTEXTURESTAGES;
    d.wMaxSimultaneousTextures = D3DTEXTURESTAGES;
    d.dwMaxActiveLights = 8;
    return d;
}

HRESULT Direct3DObject::EnumDevices(LPD3DENUMDEVICESCALLBACK callback, LPVOID context) {
    if (!callback) return DDERR_INVALIDPARAMS;
    for (DeviceEntry& e : g_devices) {
        // The table points at constant identifiers, so the callback gets a local copy it may write
        // to.
        GUID guid = *e.guid;
        // The software device has no hardware description; its description is the emulation one.
        D3DDEVICEDESC hal = e.hardware ? DrawingDeviceDesc() : EmptyDesc();
        D3DDEVICEDESC hel = e.draws && !e.hardware ? DrawingDeviceDesc() : EmptyDesc();
        // Cancelling ends the loop early but still counts as success.
        if (callback(&guid, e.description, e.name, &hal, &hel, context) == D3DENUMRET_CANCEL) break;
    }
    return D3D_OK;
}

HRESULT Direct3DObject::CreateLight(IDirect3DLight** light, IUnknown* outer) {
    if (!light) return DDERR_INVALIDPARAMS;
    *light = nullptr;
    // Aggregation is refused, here and in the other create methods, after the result has been
    // nulled, so a failed call leaves no stale pointer behind.
    if (outer) return DDERR_INVALIDPARAMS;
    *light = new Direct3DLight();
    return D3D_OK;
}

HRESULT Direct3DObject::CreateMaterial(IDirect3DMaterial3** material, IUnknown* outer) {
    if (!material) return DDERR_INVALIDPARAMS;
    *material = nullptr;
    if (outer) return DDERR_INVALIDPARAMS;
    *material = new Direct3DMaterial();
    return D3D_OK;
}

HRESULT Direct3DObject::CreateViewport(IDirect3DViewport3** viewport, IUnknown* outer) {
    if (!viewport) return DDERR_INVALIDPARAMS;
    *viewport = nullptr;
    if (outer) return DDERR_INVALIDPARAMS;
    *viewport = new Direct3DViewport();
    return D3D_OK;
}

HRESULT Direct3DObject::FindDevice(LPD3DFINDDEVICESEARCH search, LPD3DFINDDEVICERESULT result) {
    if (!search || !result || search->dwSize != sizeof(D3DFINDDEVICESEARCH) ||
        result->dwSize != sizeof(D3DFINDDEVICERESULT))
        return DDERR_INVALIDPARAMS;
    for (const DeviceEntry& e : g_devices) {
        if (!e.draws) continue;
        if ((search->dwFlags & D3DFDS_GUID) && *e.guid != search->guid) continue;
        // Comparing with zero first turns any nonzero BOOL into true; a bHardware of 2 would
        // otherwise not equal the flag.
        if ((search->dwFlags & D3DFDS_HARDWARE) && (search->bHardware != 0) != e.hardware) continue;
        result->guid = *e.guid;
        result->ddHwDesc = e.hardware ? DrawingDeviceDesc() : EmptyDesc();
        result->ddSwDesc = e.hardware ? EmptyDesc() : DrawingDeviceDesc();
        return D3D_OK;
    }
    return DDERR_NOTFOUND;
}

HRESULT Direct3DObject::CreateDevice(REFCLSID rclsid, IDirectDrawSurface4* target, IDirect3DDevice3** device,
                                     IUnknown* outer) {
    if (!device) return DDERR_INVALIDPARAMS;
    *device = nullptr;
    if (outer) return DDERR_INVALIDPARAMS;
    const DeviceEntry* entry = FindEntry(rclsid);
    if (!entry || !entry->draws) return D3DERR_INVALID_DEVICE;
    // The cast gives null both for a null target and for a surface of another class, so one test
    // covers both.
    DirectDrawSurface* surface = dynamic_cast<DirectDrawSurface*>(target);
    if (!surface) return DDERR_INVALIDPARAMS;
    if (!surface->CanRender()) return DDERR_INVALIDCAPS;
    Direct3DDevice* created = nullptr;
    HRESULT hr = Direct3DDevice::Create(this, surface, &created);
    if (FAILED(hr)) return hr;
    *device = created;
    return D3D_OK;
}

HRESULT Direct3DObject::CreateVertexBuffer(LPD3DVERTEXBUFFERDESC, IDirect3DVertexBuffer** buffer, DWORD,
                                           IUnknown*) {
    // Drawing takes vertices from client memory only.
    if (buffer) *buffer = nullptr;
    return DDERR_UNSUPPORTED;
}

HRESULT Direct3DObject::EnumZBufferFormats(REFCLSID device, LPD3DENUMPIXELFORMATSCALLBACK callback,
                                           LPVOID context) {
    if (!callback) return DDERR_INVALIDPARAMS;
    const DeviceEntry* entry = FindEntry(device);
    if (!entry) return DDERR_INVALIDPARAMS;
    // The null device is known but has no depth formats, so this succeeds without calling back.
    if (!entry->draws) return D3D_OK;
    for (const DDPIXELFORMAT& f : GfxLayerState::Profile().depthFormats) {
        // The callback gets a copy, so writing to it cannot change the shared profile.
        DDPIXELFORMAT copy = f;
        if (callback(&copy, context) == D3DENUMRET_CANCEL) break;
    }
    return D3D_OK;
}

HRESULT Direct3DObject::EvictManagedTextures() { return D3D_OK; }
