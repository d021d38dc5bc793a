// The device-call rule of the application object: forward, on failure restore once and retry once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "FakeDevice.h"
#include "TestApp.h"

namespace {

int CountOf(const std::string& text, const std::string& line)
{
    int n = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        ++n;
    return n;
}

// An application whose real device is a scripted fake and whose restore hook returns what the test says.
class ScriptedApp : public TestApp {
public:
    explicit ScriptedApp(FakeDevice* device) { m_pRealDevice = device; }
    ~ScriptedApp() override { m_pRealDevice = nullptr; }

    HRESULT restoreResult = S_OK;
    std::function<void(ScriptedApp&)> onRestore;

    HRESULT RestoreDeviceObjects() override
    {
        TestApp::RestoreDeviceObjects();
        if (onRestore)
            onRestore(*this);
        return restoreResult;
    }
};

const HRESULT kPositive = 5;
const HRESULT kSecondFailure = DDERR_WASSTILLDRAWING;

}  // namespace

TEST(DeviceWrapper, RestoresOnceAndRetriesOnce)
{
    struct Case {
        const char* name;
        std::vector<HRESULT> device;  // results of the real device's calls, in order
        HRESULT restore;
        HRESULT returned;
        int restores;
        int calls;
        int restoreErrors;
    };
    const Case cases[] = {
        { "success", { D3D_OK }, S_OK, D3D_OK, 0, 1, 0 },
        { "positive success on the first call", { kPositive }, S_OK, D3D_OK, 0, 1, 0 },
        { "lost, then success", { DDERR_SURFACELOST, D3D_OK }, S_OK, D3D_OK, 1, 2, 0 },
        { "lost, then positive success", { DDERR_SURFACELOST, kPositive }, S_OK, kPositive, 1, 2, 0 },
        { "fails twice", { DDERR_SURFACELOST, kSecondFailure }, S_OK, kSecondFailure, 1, 2, 0 },
        { "any failure restores", { E_FAIL, D3D_OK }, S_OK, D3D_OK, 1, 2, 0 },
        { "restore fails", { DDERR_SURFACELOST, D3D_OK }, E_OUTOFMEMORY, E_OUTOFMEMORY, 1, 1, 1 },
    };
    // Three methods of different shapes; every wrapper is made by the same template.
    const std::vector<std::pair<const char*, std::function<HRESULT(IDirect3DDevice3*)>>> methods = {
        { "SetRenderState", [](IDirect3DDevice3* d) { return d->SetRenderState(D3DRENDERSTATE_ZENABLE, 1); } },
        { "BeginScene", [](IDirect3DDevice3* d) { return d->BeginScene(); } },
        { "DrawPrimitive",
            [](IDirect3DDevice3* d) { return d->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, nullptr, 0, 0); } },
    };
    for (const auto& method : methods) {
        for (const Case& c : cases) {
            FakeDevice device;
            device.script.assign(c.device.begin(), c.device.end());
            ScriptedApp app(&device);
            app.restoreResult = c.restore;
            testing::internal::CaptureStderr();
            const HRESULT hr = method.second(app.m_pDevice);
            const std::string log = testing::internal::GetCapturedStderr();
            const std::string label = std::string(method.first) + ": " + c.name;
            EXPECT_EQ(hr, c.returned) << label;
            EXPECT_EQ(app.Count("RestoreDeviceObjects"), c.restores) << label;
            EXPECT_EQ(device.Calls(method.first), c.calls) << label;
            EXPECT_EQ(device.calls.size(), static_cast<size_t>(c.calls)) << label << ": no other method called";
            EXPECT_EQ(CountOf(log, "ERROR: while device restoring caused by surface loosing\n"), c.restoreErrors)
                << label;
        }
    }
}

// A device call that fails inside the restore hook returns its failure without starting a
// restore of its own, so a device that keeps failing cannot recurse.
TEST(DeviceWrapper, NoRestoreInsideARestore)
{
    FakeDevice device;
    device.script = { DDERR_SURFACELOST, DDERR_SURFACELOST, D3D_OK };
    ScriptedApp app(&device);
    HRESULT inner = S_OK;
    app.onRestore = [&inner](ScriptedApp& a) { inner = a.m_pDevice->SetTexture(0, nullptr); };
    EXPECT_EQ(app.m_pDevice->SetTexture(0, nullptr), D3D_OK);
    EXPECT_EQ(inner, DDERR_SURFACELOST);
    EXPECT_EQ(app.Count("RestoreDeviceObjects"), 1);
    EXPECT_EQ(device.Calls("SetTexture"), 3);
}

// Without a real device (before the first creation or after a delete) a call fails and nothing
// is restored.
TEST(DeviceWrapper, NoDeviceFailsWithoutRestoring)
{
    TestApp app;
    ASSERT_EQ(app.m_pRealDevice, nullptr);
    EXPECT_LT(app.m_pDevice->SetRenderState(D3DRENDERSTATE_ZENABLE, 1), 0);
    EXPECT_LT(app.m_pDevice->BeginScene(), 0);
    EXPECT_LT(app.RestoreDevice(), 0);
    EXPECT_EQ(app.Count("RestoreDeviceObjects"), 0);
    EXPECT_EQ(app.m_pDevice->Release(), 0u);
}
