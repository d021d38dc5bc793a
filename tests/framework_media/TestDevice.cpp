/*
 * Builds a window, the DirectDraw surfaces and a Direct3D device for a test to draw with, and
 * reads surfaces back as plain numbers. The constructor works in a fixed order in which each step
 * uses the objects of earlier ones. The first step that fails ends it through `Fail`, which
 * records the step and leaves no device, so `Ok()` is false. The destructor then releases as much
 * as was made. `ReadPixels` copies a surface under one lock, and `ReadPixel` picks a single value
 * from such a copy.
 */
#include "TestDevice.h"

#include <cstdio>
#include <cstring>

namespace testing_device {

namespace {

const char kClassName[] = "BrinewarMediaTest";

// The enumeration goes on while this returns D3DENUMRET_OK, so the first format with 16 or more
// depth bits wins: offered 15, 16 and 24 it takes 16. If none fits, the caller's struct keeps the
// zeroes it started with.
HRESULT CALLBACK TakeDepthFormat(LPDDPIXELFORMAT format, LPVOID context) {
    auto* chosen = static_cast<DDPIXELFORMAT*>(context);
    if (format->dwZBufferBitDepth < 16) return D3DENUMRET_OK;
    *chosen = *format;
    return D3DENUMRET_CANCEL;
}

}  // namespace

// `Ok()` looks at the device alone, so dropping the device here makes even a failure after
// CreateDevice, such as a viewport step, show as not ok. The other members stay set for the
// destructor.
bool Display::Fail(const char* step, HRESULT hr) {
    char text[96];
    std::snprintf(text, sizeof text, "%s failed (0x%08X)", step, static_cast<unsigned>(hr));
    m_Error = text;
    if (m_pDevice) m_pDevice->Release();
    m_pDevice = nullptr;
    return false;
}

Display::Display(DWORD width, DWORD height) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kClassName;
    // The result is ignored: a second Display in the same process finds the class name already
    // registered, and the window needs just that the class exists.
    RegisterClassA(&wc);
    m_hWnd = CreateWindowExA(0, kClassName, "media test", WS_POPUP | WS_VISIBLE, 0, 0, int(width), int(height),
                             nullptr, nullptr, wc.hInstance, nullptr);
    if (!m_hWnd) {
        Fail("CreateWindowExA", E_FAIL);
        return;
    }
    HRESULT hr;
    if ((hr = DirectDrawCreate(nullptr, &m_pDD1, nullptr)) < 0) {
        Fail("DirectDrawCreate", hr);
        return;
    }
    // The `||` stops at the first failing call, so `m_pDD` is used only once it was obtained, and
    // `hr` holds the result of the call that failed.
    if ((hr = m_pDD1->QueryInterface(IID_IDirectDraw4, reinterpret_cast<void**>(&m_pDD))) < 0 ||
        (hr = m_pDD->SetCooperativeLevel(m_hWnd, DDSCL_NORMAL)) < 0) {
        Fail("IDirectDraw4", hr);
        return;
    }
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    if ((hr = m_pDD->CreateSurface(&desc, &m_pPrimary, nullptr)) < 0) {
        Fail("primary surface", hr);
        return;
    }
    // Starts from zeroes again so that nothing of the previous description carries over.
    // DDSCAPS_3DDEVICE is what allows the surface to be a render target.
    desc = DDSURFACEDESC2{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = width;
    desc.dwHeight = height;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY;
    if ((hr = m_pDD->CreateSurface(&desc, &m_pBack, nullptr)) < 0) {
        Fail("back buffer", hr);
        return;
    }
    if ((hr = m_pDD->QueryInterface(IID_IDirect3D3, reinterpret_cast<void**>(&m_pD3D))) < 0) {
        Fail("IDirect3D3", hr);
        return;
    }
    DDPIXELFORMAT depth{};
    m_pD3D->EnumZBufferFormats(IID_IDirect3DHALDevice, TakeDepthFormat, &depth);
    // The z-buffer has the size of the back buffer and is attached before CreateDevice, since the
    // device takes its depth buffer from the render target.
    desc = DDSURFACEDESC2{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.dwWidth = width;
    desc.dwHeight = height;
    desc.ddsCaps.dwCaps = DDSCAPS_ZBUFFER | DDSCAPS_VIDEOMEMORY;
    desc.ddpfPixelFormat = depth;
    if ((hr = m_pDD->CreateSurface(&desc, &m_pZ, nullptr)) < 0 || (hr = m_pBack->AddAttachedSurface(m_pZ)) < 0) {
        Fail("z-buffer", hr);
        return;
    }
    if ((hr = m_pD3D->CreateDevice(IID_IDirect3DHALDevice, m_pBack, &m_pDevice, nullptr)) < 0) {
        Fail("CreateDevice", hr);
        return;
    }
    // The clip rectangle starts at its top left corner (-1, 1) and is 2 by 2, so x and y both
    // cover -1 to 1; depth covers 0 to 1.
    D3DVIEWPORT2 vp{};
    vp.dwSize = sizeof vp;
    vp.dwWidth = width;
    vp.dwHeight = height;
    vp.dvClipX = -1.0f;
    vp.dvClipY = 1.0f;
    vp.dvClipWidth = 2.0f;
    vp.dvClipHeight = 2.0f;
    vp.dvMaxZ = 1.0f;
    // A viewport must be added to the device before it can be made the current one.
    if ((hr = m_pD3D->CreateViewport(&m_pViewport, nullptr)) < 0 || (hr = m_pDevice->AddViewport(m_pViewport)) < 0 ||
        (hr = m_pViewport->SetViewport2(&vp)) < 0 || (hr = m_pDevice->SetCurrentViewport(m_pViewport)) < 0) {
        Fail("viewport", hr);
        return;
    }
}

// Each pointer is tested because construction may have stopped at any step. The window goes last,
// after the DirectDraw objects that were bound to it.
Display::~Display() {
    if (m_pViewport) m_pViewport->Release();
    if (m_pDevice) m_pDevice->Release();
    if (m_pD3D) m_pD3D->Release();
    if (m_pZ) m_pZ->Release();
    if (m_pBack) m_pBack->Release();
    if (m_pPrimary) m_pPrimary->Release();
    if (m_pDD) m_pDD->Release();
    if (m_pDD1) m_pDD1->Release();
    if (m_hWnd) DestroyWindow(m_hWnd);
}

bool ReadPixels(IDirectDrawSurface4* surface, std::vector<DWORD>& pixels, DWORD& width, DWORD& height) {
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    if (surface->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr) < 0) return false;
    width = desc.dwWidth;
    height = desc.dwHeight;
    const DWORD bytes = desc.ddpfPixelFormat.dwRGBBitCount / 8;
    pixels.assign(size_t(width) * height, 0);
    for (DWORD y = 0; y < height; ++y) {
        // Rows are `lPitch` bytes apart, which may be more than width times pixel size.
        const BYTE* row = static_cast<const BYTE*>(desc.lpSurface) + ptrdiff_t(y) * desc.lPitch;
        for (DWORD x = 0; x < width; ++x) {
            // The lowest byte comes first: the bytes 00 F8 of a 16-bit pixel give 0xF800, with the
            // upper half left zero.
            for (DWORD i = 0; i < bytes; ++i) pixels[size_t(y) * width + x] |= DWORD(row[x * bytes + i]) << (8 * i);
        }
    }
    surface->Unlock(nullptr);
    return true;
}

bool ReadPixel(IDirectDrawSurface4* surface, DWORD x, DWORD y, DWORD& value) {
    std::vector<DWORD> pixels;
    DWORD width = 0, height = 0;
    // The size is compared after the read has filled it in. On failure `value` is left as it was.
    if (!ReadPixels(surface, pixels, width, height) || x >= width || y >= height) return false;
    value = pixels[size_t(y) * width + x];
    return true;
}

void FilterAsTheGame(IDirect3DDevice3* device) {
    device->SetRenderState(D3DRENDERSTATE_TEXTUREMAG, D3DFILTER_LINEAR);
    device->SetRenderState(D3DRENDERSTATE_TEXTUREMIN, D3DFILTER_LINEAR);
    for (DWORD stage = 0; stage < 2; ++stage) {
        device->SetTextureStageState(stage, D3DTSS_MAGFILTER, D3DTFG_LINEAR);
        device->SetTextureStageState(stage, D3DTSS_MINFILTER, D3DTFN_LINEAR);
        device->SetTextureStageState(stage, D3DTSS_MIPFILTER, D3DTFP_LINEAR);
    }
}

}  // namespace testing_device
