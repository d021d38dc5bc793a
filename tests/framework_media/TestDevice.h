// A headless display for the tests and the load benchmark: a window, DirectDraw, a back buffer
// with a z-buffer, the Direct3D device and a full-size viewport, as the application builds them.
#pragma once

#include <string>
#include <vector>

#include "platform/d3d.h"
#include "platform/ddraw.h"
#include "platform/win32.h"

namespace testing_device {

class Display {
public:
    explicit Display(DWORD width = 64, DWORD height = 64);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    bool Ok() const { return m_pDevice != nullptr; }
    // Which step failed, for the test's message.
    const std::string& Error() const { return m_Error; }

    IDirectDraw4* DirectDraw() const { return m_pDD; }
    IDirect3D3* Direct3D() const { return m_pD3D; }
    IDirect3DDevice3* Device() const { return m_pDevice; }
    IDirect3DViewport3* Viewport() const { return m_pViewport; }
    IDirectDrawSurface4* BackBuffer() const { return m_pBack; }
    IDirectDrawSurface4* ZBuffer() const { return m_pZ; }

private:
    bool Fail(const char* step, HRESULT hr);

    HWND m_hWnd = nullptr;
    IDirectDraw* m_pDD1 = nullptr;
    IDirectDraw4* m_pDD = nullptr;
    IDirectDrawSurface4* m_pPrimary = nullptr;
    IDirectDrawSurface4* m_pBack = nullptr;
    IDirectDrawSurface4* m_pZ = nullptr;
    IDirect3D3* m_pD3D = nullptr;
    IDirect3DDevice3* m_pDevice = nullptr;
    IDirect3DViewport3* m_pViewport = nullptr;
    std::string m_Error;
};

// The pixels of a surface read through one Lock, row after row, each a little-endian value of the
// surface's pixel size.
bool ReadPixels(IDirectDrawSurface4* surface, std::vector<DWORD>& pixels, DWORD& width, DWORD& height);
bool ReadPixel(IDirectDrawSurface4* surface, DWORD x, DWORD y, DWORD& value);

// Texture filtering as the game sets its device up: linear when magnified and minified, linear
// between mipmaps, on both stages (a device starts with point sampling).
void FilterAsTheGame(IDirect3DDevice3* device);

}  // namespace testing_device
