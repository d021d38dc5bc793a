/*
 * Keeps the display mode, window and cooperative level of one DirectDraw object and uses them to
 * size the surfaces it creates. Modes come from the shared profile in GfxLayerState:
 * SetDisplayMode accepts an exact match from it, and enumeration describes its entries.
 * SetCooperativeLevel ties the GL context to the caller's window, and the destructor undoes that.
 * The object counts its own references and deletes itself when the last one goes.
 */
#include "platform/ddraw_direct_draw.h"

#include <cstring>

#include "platform/d3d_direct3d.h"
#include "platform/ddraw_layer_state.h"
#include "platform/ddraw_surface.h"
#include "platform/gl_context.h"
#include "platform/gl_pixels.h"
#include "platform/sdl_bridge.h"

DirectDrawObject::DirectDrawObject() : mode_(GfxLayerState::Profile().desktop) {}

DirectDrawObject::~DirectDrawObject() {
    // The window may go once DirectDraw is gone: present on the context's own window again.
    GlContext* gl = GlContext::Existing();
    if (gl && window_ && gl->Window() == PlatformGetSdlWindow(window_)) gl->UseWindow(nullptr);
}

HRESULT DirectDrawObject::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (riid == IID_IUnknown || riid == IID_IDirectDraw) {
        *ppv = static_cast<IDirectDraw*>(this);
    } else if (riid == IID_IDirectDraw4) {
        *ppv = static_cast<IDirectDraw4*>(this);
    } else if (riid == IID_IDirect3D3) {
        *ppv = static_cast<IDirect3D3*>(new Direct3DObject(this));
        // Returns ahead of the AddRef below, which would count this object and not the new one.
        return S_OK;
    } else {
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG DirectDrawObject::AddRef() { return ++refs_; }

ULONG DirectDrawObject::Release() {
    // Copied first, because refs_ is gone once the object is deleted.
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT DirectDrawObject::CreateSurface(LPDDSURFACEDESC2 desc, IDirectDrawSurface4** surface, IUnknown* outer) {
    if (!surface) return DDERR_INVALIDPARAMS;
    *surface = nullptr;
    if (!desc || outer) return DDERR_INVALIDPARAMS;
    DirectDrawSurface::ScreenSize screen = {mode_.width, mode_.height, mode_.bits};
    int w = 0;
    int h = 0;
    // Outside full screen the size reported for the window is used, while the depth still comes
    // from mode_. If no size can be had, the mode's own stands.
    if (!(level_ & DDSCL_FULLSCREEN) && window_ && PlatformGetDisplayMode(window_, &w, &h)) {
        screen.width = static_cast<DWORD>(w);
        screen.height = static_cast<DWORD>(h);
    }
    return DirectDrawSurface::Create(*desc, screen, surface);
}

void DirectDrawObject::DescribeMode(const PlatformDisplayModeInfo& mode, DDSURFACEDESC2* desc) {
    std::memset(desc, 0, sizeof *desc);
    desc->dwSize = sizeof *desc;
    desc->dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT | DDSD_REFRESHRATE;
    desc->dwWidth = mode.width;
    desc->dwHeight = mode.height;
    // Bytes per row without padding: 640 pixels at 24 bits give 640 * 3 = 1920.
    desc->lPitch = static_cast<LONG>(mode.width * (mode.bits / 8));
    desc->ddpfPixelFormat = GlDisplayFormat(mode.bits);
}

HRESULT DirectDrawObject::EnumDisplayModes(DWORD, LPDDSURFACEDESC2 filter, LPVOID context,
                                           LPDDENUMMODESCALLBACK2 callback) {
    if (!callback) return DDERR_INVALIDPARAMS;
    for (const PlatformDisplayModeInfo& mode : GfxLayerState::Profile().modes) {
        if (filter && (filter->dwFlags & DDSD_WIDTH) && filter->dwWidth != mode.width) continue;
        if (filter && (filter->dwFlags & DDSD_HEIGHT) && filter->dwHeight != mode.height) continue;
        DDSURFACEDESC2 desc;
        DescribeMode(mode, &desc);
        // The description lives on the stack, so it is valid only during the callback. A cancel
        // ends the walk and still counts as success.
        if (callback(&desc, context) == DDENUMRET_CANCEL) break;
    }
    return DD_OK;
}

HRESULT DirectDrawObject::GetCaps(LPDDCAPS driverCaps, LPDDCAPS emulationCaps) {
    if (!driverCaps && !emulationCaps) return DDERR_INVALIDPARAMS;
    // Both sizes are checked before either structure is written, so a refused call leaves both as
    // they were.
    for (LPDDCAPS caps : {driverCaps, emulationCaps}) {
        if (caps && caps->dwSize != sizeof(DDCAPS)) return DDERR_INVALIDPARAMS;
    }
    for (LPDDCAPS caps : {driverCaps, emulationCaps}) {
        if (!caps) continue;
        std::memset(caps, 0, sizeof *caps);
        caps->dwSize = sizeof *caps;
        caps->dwCaps = DDCAPS_3D | DDCAPS_BLT | DDCAPS_BLTSTRETCH | DDCAPS_BLTCOLORFILL;
        caps->dwCaps2 = DDCAPS2_CANRENDERWINDOWED;
        caps->dwVidMemTotal = 256u << 20;
        caps->dwVidMemFree = 256u << 20;
        // The same limit as kMaxSide in ddraw_surface.cpp, above which Create refuses a surface;
        // change them together.
        caps->dwMaxTextureWidth = 8192;
        caps->dwMaxTextureHeight = 8192;
    }
    return DD_OK;
}

HRESULT DirectDrawObject::GetDisplayMode(LPDDSURFACEDESC2 mode) {
    if (!mode || mode->dwSize != sizeof(DDSURFACEDESC2)) return DDERR_INVALIDPARAMS;
    DescribeMode(mode_, mode);
    return DD_OK;
}

HRESULT DirectDrawObject::RestoreAllSurfaces() { return DD_OK; }

HRESULT DirectDrawObject::RestoreDisplayMode() {
    mode_ = GfxLayerState::Profile().desktop;
    return DD_OK;
}

HRESULT DirectDrawObject::SetCooperativeLevel(HWND window, DWORD flags) {
    const bool exclusive = (flags & DDSCL_EXCLUSIVE) != 0;
    const bool fullScreen = (flags & DDSCL_FULLSCREEN) != 0;
    const bool normal = (flags & DDSCL_NORMAL) != 0;
    // Takes exactly one of normal and exclusive, and full screen only together with exclusive:
    // NORMAL | FULLSCREEN fails the second test, and 0 fails the first. An accepted level is
    // therefore never 0, which TestCooperativeLevel relies on.
    if (normal == exclusive || exclusive != fullScreen) return DDERR_INVALIDPARAMS;
    if (exclusive && !window) return DDERR_INVALIDPARAMS;
    SDL_Window* sdlWindow = window ? PlatformGetSdlWindow(window) : nullptr;
    if (window && !sdlWindow) return DDERR_INVALIDPARAMS;
    if (sdlWindow) {
        GlContext* gl = GlContext::Get();
        if (!gl) return DDERR_NODIRECTDRAWHW;
        gl->UseWindow(sdlWindow);
    }
    // Stored after the last failing return, so a refused call keeps the former window and level.
    window_ = window;
    level_ = flags;
    if (exclusive) PlatformSetDisplayMode(window_, static_cast<int>(mode_.width), static_cast<int>(mode_.height));
    return DD_OK;
}

HRESULT DirectDrawObject::SetDisplayMode(DWORD width, DWORD height, DWORD bits, DWORD, DWORD) {
    for (const PlatformDisplayModeInfo& mode : GfxLayerState::Profile().modes) {
        if (mode.width != width || mode.height != height || mode.bits != bits) continue;
        mode_ = mode;
        // Without a window the mode is only remembered; SetCooperativeLevel applies it once an
        // exclusive level brings one.
        if (window_) PlatformSetDisplayMode(window_, static_cast<int>(width), static_cast<int>(height));
        return DD_OK;
    }
    return DDERR_INVALIDMODE;
}

HRESULT DirectDrawObject::TestCooperativeLevel() { return level_ ? DD_OK : DDERR_NOCOOPERATIVELEVELSET; }
