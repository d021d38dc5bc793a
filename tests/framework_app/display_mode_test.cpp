// Display-mode changes of a running full-screen application, and the way back when one fails.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "TestApp.h"
#include "platform/gfx_testing.h"

namespace {

struct Mode {
    DWORD width, height, bits;
};

Mode CurrentMode(CDX6App& app)
{
    DDSURFACEDESC2 desc;
    std::memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    EXPECT_GE(app.m_pDirectDraw->GetDisplayMode(&desc), 0);
    return { desc.dwWidth, desc.dwHeight, desc.ddpfPixelFormat.dwRGBBitCount };
}

Mode BackBufferSize(CDX6App& app)
{
    DDSURFACEDESC2 desc;
    std::memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    EXPECT_GE(app.GetBackBuffer()->GetSurfaceDesc(&desc), 0);
    return { desc.dwWidth, desc.dwHeight, 0 };
}

class DisplayModeTest : public testing::Test {
protected:
    void SetUp() override
    {
        app.m_nWidth = 640;
        app.m_nHeight = 480;
        app.m_nBitDepth = 32;
    }

    // Runs the application; the change happens in the first frame, the second frame quits.
    int RunWithChange(const std::function<void(TestApp&)>& change)
    {
        app.onFrame = [change](TestApp& a) {
            if (a.frames == 1)
                change(a);
            else if (a.frames == 2)
                a.m_bQuit = 1;
        };
        return app.Run(nullptr);
    }

    TestApp app;
};

}  // namespace

TEST_F(DisplayModeTest, NewModeGetsANewDeviceOfItsSize)
{
    HRESULT hr = E_FAIL;
    Mode mode {}, buffer {};
    size_t hooksBefore = 0;
    EXPECT_EQ(RunWithChange([&](TestApp& a) {
        hooksBefore = a.hooks.size();
        a.m_nWidth = 800;
        a.m_nHeight = 600;
        a.m_nBitDepth = 16;
        hr = a.ChangeDisplayMode();
        mode = CurrentMode(a);
        buffer = BackBufferSize(a);
    }),
        0);
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(mode.width, 800u);
    EXPECT_EQ(mode.height, 600u);
    EXPECT_EQ(mode.bits, 16u);
    EXPECT_EQ(buffer.width, 800u);
    EXPECT_EQ(buffer.height, 600u);
    ASSERT_GE(app.hooks.size(), hooksBefore + 2);
    EXPECT_EQ(app.hooks[hooksBefore], "DeleteDeviceObjects");
    EXPECT_EQ(app.hooks[hooksBefore + 1], "InitDeviceObjects");
    EXPECT_EQ(app.frames, 2);  // the loop went on with the new device
    EXPECT_EQ(app.m_bFatal, 0);
}

// Windowed, the display keeps the desktop's mode (1024 x 768), which differs from the window's.
TEST_F(DisplayModeTest, SameModeOrWindowedTouchesNothing)
{
    for (bool fullScreen : { true, false }) {
        TestApp a;
        a.m_bFullScreen = fullScreen ? 1 : 0;
        a.m_nWidth = 640;
        a.m_nHeight = 480;
        HRESULT hr = E_FAIL;
        IDirect3DDevice3* deviceBefore = nullptr;
        IDirect3DDevice3* deviceAfter = nullptr;
        size_t hooksBefore = 0;
        a.onFrame = [&](TestApp& t) {
            hooksBefore = t.hooks.size();
            deviceBefore = t.m_pRealDevice;
            hr = t.ChangeDisplayMode();
            deviceAfter = t.m_pRealDevice;
            t.m_bQuit = 1;
        };
        EXPECT_EQ(a.Run(nullptr), 0);
        EXPECT_EQ(hr, S_OK) << "full screen " << fullScreen;
        EXPECT_EQ(deviceAfter, deviceBefore) << "full screen " << fullScreen;
        EXPECT_EQ(a.hooks.size(), hooksBefore + 2) << "only the final delete and cleanup follow";
    }
}

// A new mode that cannot be set up: the previous mode is set up again and the game goes on.
TEST(DisplayModeFallback, FailedChangeFallsBackToThePreviousMode)
{
    struct Case {
        const char* name;
        Mode wanted;
        HRESULT objectsResult;  // of the new device's objects
        HRESULT returned;
        const char* line;  // the cause, when the failing step logs one
        int inits;  // InitDeviceObjects calls over the whole run
    };
    const Case cases[] = {
        { "mode the display does not have", { 1280, 1024, 32 }, S_OK, DDERR_INVALIDMODE,
            "ERROR: can't set display mode", 2 },
        { "device objects fail", { 1024, 768, 32 }, E_OUTOFMEMORY, E_OUTOFMEMORY, nullptr, 3 },
    };
    for (const Case& c : cases) {
        TestApp app;
        app.m_nWidth = 640;
        app.m_nHeight = 480;
        HRESULT hr = S_OK;
        Mode mode {};
        app.onFrame = [&](TestApp& a) {
            if (a.frames == 1) {
                a.initObjectsResults = { c.objectsResult };
                a.m_nWidth = c.wanted.width;
                a.m_nHeight = c.wanted.height;
                a.m_nBitDepth = c.wanted.bits;
                hr = a.ChangeDisplayMode();
                mode = CurrentMode(a);
            } else {
                a.m_bQuit = 1;
            }
        };
        testing::internal::CaptureStderr();
        EXPECT_EQ(app.Run(nullptr), 0) << c.name;
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(hr, c.returned) << c.name;
        EXPECT_EQ(mode.width, 640u) << c.name;
        EXPECT_EQ(mode.height, 480u) << c.name;
        EXPECT_EQ(mode.bits, 32u) << c.name;
        EXPECT_EQ(app.m_nWidth, 640u) << c.name;
        EXPECT_EQ(app.m_bFatal, 0) << c.name;
        EXPECT_EQ(app.frames, 2) << c.name << ": the loop goes on with the previous mode";
        if (c.line != nullptr) {
            EXPECT_NE(log.find(std::string(c.line) + "\n"), std::string::npos) << c.name << "\n" << log;
        }
        EXPECT_NE(
            log.find("ERROR: while device initializing process\nWARNING: going back to the previous display mode\n"),
            std::string::npos)
            << c.name << "\n"
            << log;
        // Whatever the failed device created is deleted before the previous mode is set up again.
        EXPECT_EQ(app.Count("InitDeviceObjects"), c.inits) << c.name;
        EXPECT_EQ(app.Count("DeleteDeviceObjects"), c.inits) << c.name;
    }
}

// When the previous mode cannot be set up either, the application stops with a fatal error.
TEST_F(DisplayModeTest, FailedFallbackIsFatal)
{
    HRESULT hr = S_OK;
    testing::internal::CaptureStderr();
    const int status = RunWithChange([&](TestApp& a) {
        a.m_nStencilBits = 32;  // no depth format has that many: every device creation fails
        a.m_nWidth = 800;
        a.m_nHeight = 600;
        hr = a.ChangeDisplayMode();
    });
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_EQ(hr, DDERR_EXCEPTION);
    EXPECT_EQ(app.m_bFatal, 1);
    EXPECT_EQ(app.frames, 1);
    EXPECT_NE(log.find("ERROR: can't go back to the previous display mode\n"), std::string::npos) << log;
    EXPECT_EQ(app.hooks.back(), "FinalCleanup");
}
