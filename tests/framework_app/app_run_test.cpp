// A derived application running headless: window messages, frames drawn and presented, quitting,
// display-mode changes and the restore path of the real device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "TestApp.h"
#include "platform/gfx_testing.h"

namespace {

// The colour at (x, y) of what the device drew into the back buffer, as 0xRRGGBB.
DWORD PixelAt(CDX6App& app, int x, int y)
{
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    if (!PlatformReadSurfacePixels(app.GetBackBuffer(), &width, &height, &rgba) || x >= width || y >= height)
        return 0xFFFFFFFFu;
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return (DWORD(p[0]) << 16) | (DWORD(p[1]) << 8) | p[2];
}

// A red rectangle over the left half of the screen, in screen pixels.
void DrawLeftHalf(CDX6App& app)
{
    const float w = static_cast<float>(app.m_nWidth) / 2, h = static_cast<float>(app.m_nHeight);
    const D3DCOLOR red = RGB_MAKE(255, 0, 0);
    D3DTLVERTEX quad[4] = {
        { 0, 0, 0.5f, 1, red, 0, 0, 0 },
        { w, 0, 0.5f, 1, red, 0, 0, 0 },
        { 0, h, 0.5f, 1, red, 0, 0, 0 },
        { w, h, 0.5f, 1, red, 0, 0, 0 },
    };
    app.m_pDevice->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    app.m_pDevice->BeginScene();
    app.m_pDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, quad, 4, D3DDP_WAIT);
    app.m_pDevice->EndScene();
}

}  // namespace

TEST(AppRun, DrawsFramesAndQuitsOnClose)
{
    TestApp app;
    app.clearColour = RGB_MAKE(0, 0, 255);
    DWORD left = 0, right = 0;
    app.onFrame = [&](TestApp& a) {
        DrawLeftHalf(a);
        if (a.frames == 3) {
            left = PixelAt(a, a.m_nWidth / 4, a.m_nHeight / 2);
            right = PixelAt(a, a.m_nWidth * 3 / 4, a.m_nHeight / 2);
            PostMessageA(a.m_hWnd, WM_CLOSE, 0, 0);
        }
    };
    EXPECT_EQ(app.Run(nullptr), 0);
    EXPECT_EQ(app.frames, 3);
    EXPECT_EQ(app.m_nFramesPresented, 3u);
    EXPECT_EQ(left, 0xFF0000u);
    EXPECT_EQ(right, 0x0000FFu);
    EXPECT_EQ(app.hooks,
        (std::vector<std::string> { "OneTimeSceneInit", "InitDeviceObjects", "DeleteDeviceObjects", "FinalCleanup" }));
    EXPECT_EQ(app.m_bFatal, 0);
    EXPECT_EQ(app.m_hWnd, nullptr);
}

// The base window procedure, driven with SendMessage from inside a running frame.
TEST(AppRun, WindowProcedureTable)
{
    setenv("BRINEWAR_LOG", "1", 1);
    TestApp app;
    std::string log;
    app.onFrame = [&log](TestApp& a) {
        if (a.frames != 1)
            return;
        testing::internal::CaptureStderr();
        const HWND w = a.m_hWnd;
        const LONG width = static_cast<LONG>(a.m_nWidth), height = static_cast<LONG>(a.m_nHeight);

        // Coordinates are signed 16-bit halves of lParam.
        SendMessageA(w, WM_MOUSEMOVE, 0, MAKELPARAM(-5, 300));
        EXPECT_EQ(a.m_nMouseX, -5);
        EXPECT_EQ(a.m_nMouseY, 300);
        SendMessageA(w, WM_MOUSEMOVE, 0, MAKELPARAM(12, -1));
        EXPECT_EQ(a.m_nMouseX, 12);
        EXPECT_EQ(a.m_nMouseY, -1);
        SendMessageA(w, WM_MOVE, 0, MAKELPARAM(-10, 20));
        EXPECT_EQ(a.m_WindowRect.left, -10);
        EXPECT_EQ(a.m_WindowRect.top, 20);
        EXPECT_EQ(a.m_WindowRect.right, -10 + width);
        EXPECT_EQ(a.m_WindowRect.bottom, 20 + height);
        SendMessageA(w, WM_MOVE, 0, MAKELPARAM(0, 0));

        a.m_bTimerStarted = 1;
        EXPECT_EQ(SendMessageA(w, WM_ACTIVATEAPP, 0, 0), 0);
        EXPECT_EQ(a.m_bActive, 0);
        EXPECT_EQ(a.m_bTimerStarted, 0);
        EXPECT_EQ(SendMessageA(w, WM_ACTIVATEAPP, 1, 0), 0);
        EXPECT_EQ(a.m_bActive, 1);

        // Not passed on: the window survives until the device is deleted.
        EXPECT_EQ(SendMessageA(w, WM_CLOSE, 0, 0), 0);
        EXPECT_EQ(a.m_bQuit, 1);
        EXPECT_TRUE(IsWindow(w));
        log = testing::internal::GetCapturedStderr();
    };
    EXPECT_EQ(app.Run(nullptr), 0);
    unsetenv("BRINEWAR_LOG");
    EXPECT_EQ(app.frames, 1);
    EXPECT_EQ(log, "(Application disactivated)\n(Application activated)\n(Closing window. Probably Alt+F4)\n");
    // The derived procedure saw every message before the base one.
    for (UINT msg : { WM_CREATE, WM_MOUSEMOVE, WM_MOVE, WM_ACTIVATEAPP, WM_CLOSE })
        EXPECT_NE(std::find(app.messages.begin(), app.messages.end(), msg), app.messages.end()) << msg;
}

// Surface loss injected into the real layer: a device call is restored and repeated, a failed
// present or frame restores, and the loop goes on.
TEST(AppRun, InjectedSurfaceLossIsRestoredAndRetried)
{
    TestApp app;
    HRESULT set = E_FAIL;
    DWORD zEnable = 0;
    app.onFrame = [&](TestApp& a) {
        if (a.frames == 1) {
            PlatformInjectSurfaceLost(1);
            set = a.m_pDevice->SetRenderState(D3DRENDERSTATE_ZENABLE, 0);
            a.m_pDevice->GetRenderState(D3DRENDERSTATE_ZENABLE, &zEnable);
        } else if (a.frames == 2) {
            PlatformInjectSurfaceLost(1);  // the present of this frame
        } else {
            a.frameResult = E_FAIL;  // a failed frame restores too, and is still presented
            a.m_bQuit = 1;
        }
    };
    testing::internal::CaptureStderr();
    EXPECT_EQ(app.Run(nullptr), 0);
    const std::string log = testing::internal::GetCapturedStderr();
    PlatformInjectSurfaceLost(0);
    EXPECT_EQ(set, D3D_OK);
    EXPECT_EQ(zEnable, 0u);
    EXPECT_EQ(app.Count("RestoreDeviceObjects"), 3);
    EXPECT_EQ(app.frames, 3);
    EXPECT_EQ(app.m_nFramesPresented, 2u);  // frame 2's present failed
    EXPECT_NE(log.find("ERROR: can't flip surfaces\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("ERROR: while device restoring"), std::string::npos) << log;
}

// Materials made through the application's Direct3D answer handles for the application object,
// and the proxy lives as long as its own references.
TEST(AppRun, MaterialProxyHandlesAndReferences)
{
    TestApp app;
    app.onFrame = [](TestApp& a) {
        a.m_bQuit = 1;
        IDirect3DMaterial3* proxy = nullptr;
        ASSERT_GE(a.m_pDirect3D->CreateMaterial(&proxy, nullptr), 0);
        ASSERT_NE(proxy, nullptr);
        IDirect3DMaterial3* real = nullptr;
        ASSERT_GE(proxy->QueryInterface(IID_IDirect3DMaterial3, reinterpret_cast<void**>(&real)), 0);
        ASSERT_NE(real, proxy);

        D3DMATERIALHANDLE onReal = 0, throughApp = 0, passedOn = 0;
        ASSERT_GE(real->GetHandle(a.m_pRealDevice, &onReal), 0);
        EXPECT_NE(onReal, 0u);
        EXPECT_GE(proxy->GetHandle(a.m_pDevice, &throughApp), 0);
        EXPECT_EQ(throughApp, onReal);
        EXPECT_GE(proxy->GetHandle(a.m_pRealDevice, &passedOn), 0);  // a real device is passed on as it is
        EXPECT_EQ(passedOn, onReal);

        // An AddRef and Release pair leaves the proxy alive; its last Release releases the material.
        EXPECT_EQ(proxy->AddRef(), 2u);
        EXPECT_EQ(proxy->Release(), 1u);
        EXPECT_GE(proxy->GetHandle(a.m_pDevice, &throughApp), 0);
        const ULONG before = real->AddRef();
        real->Release();
        EXPECT_EQ(proxy->Release(), 0u);
        EXPECT_EQ(real->AddRef(), before - 1);
        real->Release();
        real->Release();
    };
    EXPECT_EQ(app.Run(nullptr), 0);
    EXPECT_EQ(app.frames, 1);
}

// An inactive application whose window is gone cannot wait for messages: it stops with a fatal
// error instead of spinning on a message it never gets.
TEST(AppRun, LostWindowWhileInactiveIsFatal)
{
    TestApp app;
    app.onFrame = [](TestApp& a) {
        SendMessageA(a.m_hWnd, WM_ACTIVATEAPP, 0, 0);
        DestroyWindow(a.m_hWnd);
    };
    testing::internal::CaptureStderr();
    EXPECT_EQ(app.Run(nullptr), 1);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(app.frames, 1);
    EXPECT_EQ(app.m_bFatal, 1);
    EXPECT_NE(log.find("ERROR: can't get window messages\n"), std::string::npos) << log;
    EXPECT_EQ(app.hooks.back(), "FinalCleanup");
}

// Rendering into a texture and back: the viewport follows the target, whole or a rectangle.
TEST(AppRun, TextureTargetGetsItsOwnViewport)
{
    TestApp app;
    DWORD inTexture = 0, onScreen = 0;
    D3DVIEWPORT2 whole {}, part {};
    HRESULT toTexture = E_FAIL, toPart = E_FAIL, back = E_FAIL;
    app.onFrame = [&](TestApp& a) {
        a.m_bQuit = 1;
        DDSURFACEDESC2 desc;
        std::memset(&desc, 0, sizeof desc);
        desc.dwSize = sizeof desc;
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        desc.dwWidth = 128;
        desc.dwHeight = 64;
        desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY;
        IDirectDrawSurface4* texture = nullptr;
        ASSERT_GE(a.m_pDirectDraw4->CreateSurface(&desc, &texture, nullptr), 0);

        toTexture = a.SetTextureTarget(texture, nullptr);
        whole.dwSize = sizeof whole;
        a.m_pViewport->GetViewport2(&whole);
        D3DRECT all = { 0, 0, 128, 64 };
        a.m_pViewport->Clear2(1, &all, D3DCLEAR_TARGET, RGB_MAKE(0, 255, 0), 1.0f, 0);
        RECT quarter = { 32, 16, 96, 48 };
        toPart = a.SetTextureTarget(texture, &quarter);
        part.dwSize = sizeof part;
        a.m_pViewport->GetViewport2(&part);

        back = a.SetTextureTarget(a.GetBackBuffer(), nullptr);
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
        if (PlatformReadSurfacePixels(texture, &width, &height, &rgba) && width == 128)
            inTexture = (DWORD(rgba[0]) << 16) | (DWORD(rgba[1]) << 8) | rgba[2];
        onScreen = PixelAt(a, 10, 10);
        texture->Release();
    };
    EXPECT_EQ(app.Run(nullptr), 0);
    EXPECT_EQ(toTexture, S_OK);
    EXPECT_EQ(toPart, S_OK);
    EXPECT_EQ(back, S_OK);
    EXPECT_EQ(whole.dwX, 0u);
    EXPECT_EQ(whole.dwWidth, 128u);
    EXPECT_EQ(whole.dwHeight, 64u);
    EXPECT_EQ(part.dwX, 32u);
    EXPECT_EQ(part.dwY, 16u);
    EXPECT_EQ(part.dwWidth, 64u);
    EXPECT_EQ(part.dwHeight, 32u);
    EXPECT_FLOAT_EQ(part.dvClipX, -1.0f);
    EXPECT_FLOAT_EQ(part.dvClipHeight, 2.0f);
    EXPECT_EQ(inTexture, 0x00FF00u);
    EXPECT_EQ(onScreen, 0x0000FFu);
}
