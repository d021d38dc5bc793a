// A textured `.x` model drawn lit through the graphics layer, whole and clipped at y = 0, checked
// by the pixels of the rendered frame.
#include <gtest/gtest.h>

#include <IL/il.h>
#include <IL/ilu.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "ImageFixtures.h"
#include "TestDevice.h"
#include "framework/CMatrix4.h"
#include "framework/CTexManager6.h"
#include "framework/XFileLoader.h"
#include "framework/XModel.h"
#include "platform/gfx_testing.h"

namespace {

// Side of the square display in pixels. `At` uses it as the row length, so `Draw` asserts that the
// frame read back has this size.
constexpr int kSize = 64;
// `IsBackground` compares blue with exactly 64, so the two must change together.
const D3DCOLOR kBackground = RGBA_MAKE(0, 0, 64, 255);

// Holds a complete scene: display, texture, model, material and light. `SetUp` makes it, `Draw`
// renders a frame into `pixels`, and the `Is...` helpers judge single pixels of that frame.
class RenderTest : public testing::Test {
protected:
    // The image library and the display come first because loading the texture needs both. A fatal
    // assertion here skips the test body, but `TearDown` still runs, hence its null checks.
    void SetUp() override {
        ilInit();
        iluInit();
        display = std::make_unique<testing_device::Display>(kSize, kSize);
        ASSERT_TRUE(display->Ok()) << display->Error();
        IDirect3DDevice3* device = display->Device();
        textures.Init(display->DirectDraw(), device);
        // Texture rows 0-3 green, rows 4-7 magenta.
        auto pixel = [](int, int y, int) { return y < 4 ? 0x8000FF00u : 0x80FF00FFu; };
        auto dds = fixtures::MakeDds(8, 8, 1, true, pixel);
        ASSERT_NE(textures.LoadTexture("panel", dds.data(), DWORD(dds.size()), 200, 0, 0), nullptr);

        XModel::SetBaseFolder("");
        model.m_pRoot = nullptr;
        std::vector<char> text;
        {
            FILE* f = std::fopen(BRINEWAR_TEST_DATA "/textured_panel.x", "rb");
            ASSERT_NE(f, nullptr);
            char buf[4096];
            size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.insert(text.end(), buf, buf + n);
            std::fclose(f);
        }
        model.m_pRoot = LoadXFileFromMemory(text.data(), DWORD(text.size()));
        ASSERT_NE(model.m_pRoot, nullptr);

        ASSERT_EQ(display->Direct3D()->CreateMaterial(&material, nullptr), S_OK);
        D3DMATERIAL m;
        // Material and light are both white and the ambient light is 0, so the panel gets its
        // brightness from the directional light and shows the texture's own colours.
        InitMaterial(&m, 1.0f, 1.0f, 1.0f);
        material->SetMaterial(&m);
        ASSERT_EQ(display->Direct3D()->CreateLight(&light, nullptr), S_OK);
        D3DLIGHT2 l{};
        l.dwSize = sizeof l;
        l.dltType = D3DLIGHT_DIRECTIONAL;
        l.dcvColor = D3DCOLORVALUE{1, 1, 1, 1};
        l.dvDirection = D3DVECTOR{0, 0, -1};  // travelling away from the camera, onto the panel's front
        l.dwFlags = D3DLIGHT_ACTIVE;
        light->SetLight(&l);
        display->Viewport()->AddLight(light);

        D3DMATRIX identity = CMatrix4().ToD3D();
        D3DMATRIX projection = CMatrix4().SetPerspective(1.0f, 1.0f, 1.0f, 100.0f).ToD3D();
        device->SetTransform(D3DTRANSFORMSTATE_VIEW, &identity);
        device->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &projection);
        device->SetTransform(D3DTRANSFORMSTATE_WORLD, &identity);
        // With culling off, the winding of the model's triangles does not decide whether they are
        // seen.
        device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
        device->SetRenderState(D3DRENDERSTATE_LIGHTING, TRUE);
        device->SetRenderState(D3DRENDERSTATE_ZENABLE, TRUE);
        device->SetLightState(D3DLIGHTSTATE_AMBIENT, 0);
    }
    void TearDown() override {
        // Everything made with the display's device is released before the display itself, and the
        // image library is shut down last.
        model.Destroy();
        if (light) light->Release();
        if (material) material->Release();
        textures.ReleaseAll();
        display.reset();
        ilShutDown();
    }

    // Draws one frame with the panel texture on stage 0 and reads it back.
    void Draw(bool clipped) {
        IDirect3DDevice3* device = display->Device();
        D3DRECT all = {0, 0, kSize, kSize};
        // Both the colours and the depths are cleared. A test may draw twice, and without this the
        // part clipped away in the second frame would still show the first.
        display->Viewport()->Clear2(1, &all, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackground, 1.0f, 0);
        ASSERT_EQ(device->BeginScene(), S_OK);
        device->SetTexture(0, textures.GetTexture("panel"));
        if (clipped)
            model.RenderClipped(device, material);
        else
            model.Render(device, material);
        device->SetTexture(0, nullptr);
        ASSERT_EQ(device->EndScene(), S_OK);
        int w = 0, h = 0;
        ASSERT_TRUE(PlatformReadSurfacePixels(display->BackBuffer(), &w, &h, &pixels));
        ASSERT_EQ(w, kSize);
        ASSERT_EQ(h, kSize);
    }
    // Four bytes a pixel in the order red, green, blue, alpha: (32, 4) starts at byte (4 * 64 +
    // 32) * 4 = 1152. `pixels` is filled by `Draw`, so that has to come first.
    const uint8_t* At(int x, int y) const { return &pixels[(size_t(y) * kSize + x) * 4]; }
    // The wide limits leave room for shading and filtering; the tests need just to tell the
    // colours apart.
    bool IsGreen(int x, int y) const { return At(x, y)[1] > 200 && At(x, y)[0] < 50 && At(x, y)[2] < 50; }
    bool IsMagenta(int x, int y) const { return At(x, y)[0] > 200 && At(x, y)[1] < 50 && At(x, y)[2] > 200; }
    bool IsBackground(int x, int y) const { return At(x, y)[0] < 10 && At(x, y)[1] < 10 && At(x, y)[2] == 64; }

    std::unique_ptr<testing_device::Display> display;
    CTexManager6 textures;
    XModel model;
    IDirect3DMaterial3* material = nullptr;
    IDirect3DLight* light = nullptr;
    std::vector<uint8_t> pixels;
};

// The panel spans world y -0.5 to 1.5 at a distance of 3: screen rows 0 to about 43. Row 4 shows
// the top of its texture, row 27 lies just above y = 0 and row 37 just below it.
TEST_F(RenderTest, PanelWholeAndClippedAtTheSeaPlane) {
    // World y of 1.5 falls on row 0 and -0.5 on about row 43, so y = 0 is row 32. Rows 27 and 37
    // lie 5 rows, about 0.23 units, to either side of it. The texture changes from green to
    // magenta at y = 0.5, near row 21.
    Draw(false);
    EXPECT_TRUE(IsGreen(32, 4));
    EXPECT_TRUE(IsMagenta(32, 27));
    EXPECT_TRUE(IsMagenta(32, 37));
    EXPECT_TRUE(IsBackground(32, 60));
    // Column 2 is to the left of the panel.
    EXPECT_TRUE(IsBackground(2, 20));

    const float plane[4] = {0, 1, 0, 0};  // keeps world y >= 0; the frame moves it into the mesh
    // Cutting the mesh is a step of its own before the frame; `Draw(true)` then renders the result
    // of it.
    model.ClipByPlane(plane);
    Draw(true);
    EXPECT_TRUE(IsGreen(32, 4));
    EXPECT_TRUE(IsMagenta(32, 27));
    EXPECT_TRUE(IsBackground(32, 37));
    EXPECT_TRUE(IsBackground(32, 60));
    if (HasFailure()) PlatformWritePng(BRINEWAR_BINARY_DIR "/media_render_clipped.png", kSize, kSize, pixels);
}

// The caller's state has to survive a draw, in the whole and in the clipped variant alike.
TEST_F(RenderTest, DrawingLeavesTransformTextureAndMaterialAsTheyWere) {
    IDirect3DDevice3* device = display->Device();
    // The shift of 0.25 along x makes this differ from the identity set in `SetUp`, so a draw that
    // merely reset the transform would be noticed.
    D3DMATRIX world = CMatrix4(CVector3(1, 0, 0), CVector3(0, 1, 0), CVector3(0, 0, 1), CVector3(0.25f, 0, 0)).ToD3D();
    device->SetTransform(D3DTRANSFORMSTATE_WORLD, &world);
    IDirect3DTexture2* panel = textures.GetTexture("panel");
    device->SetTexture(0, panel);
    // Both material structs are zeroed before they are filled, so the comparison of raw bytes
    // further down does not see leftover memory.
    D3DMATERIAL before{};
    before.dwSize = sizeof before;
    material->GetMaterial(&before);

    const float plane[4] = {0, 1, 0, 0};
    model.ClipByPlane(plane);
    for (bool clipped : {false, true}) {
        ASSERT_EQ(device->BeginScene(), S_OK);
        EXPECT_EQ(clipped ? model.RenderClipped(device, material) : model.Render(device, material), S_OK);
        device->EndScene();
        D3DMATRIX after;
        ASSERT_EQ(device->GetTransform(D3DTRANSFORMSTATE_WORLD, &after), S_OK);
        EXPECT_EQ(std::memcmp(&after, &world, sizeof world), 0);
        IDirect3DTexture2* stage0 = nullptr;
        ASSERT_EQ(device->GetTexture(0, &stage0), S_OK);
        EXPECT_EQ(stage0, panel);
        // GetTexture adds a reference to what it returns, which the caller has to give back.
        if (stage0) stage0->Release();
        D3DMATERIAL now{};
        now.dwSize = sizeof now;
        material->GetMaterial(&now);
        EXPECT_EQ(std::memcmp(&now, &before, sizeof now), 0);
    }
    device->SetTexture(0, nullptr);
}

}  // namespace
