// The scene's drawing through the graphics layer, headless, checked by pixels: the sky cylinder and
// its seam, the sea showing the reflection texture, additive fire, blended smoke and a splash.
#include <gtest/gtest.h>

#include <IL/il.h>

#include <cmath>
#include <memory>
#include <vector>

#include "../framework_media/ImageFixtures.h"
#include "../framework_media/TestDevice.h"
#include "ScreenPoint.h"
#include "framework/CTexManager6.h"
#include "game/CSmokeMan.h"
#include "game/CSmokeParticle.h"
#include "game/Camera.h"
#include "game/Drop.h"
#include "game/DropSystem.h"
#include "game/FireManager.h"
#include "game/FireParticle.h"
#include "game/Random.h"
#include "game/RenderContext.h"
#include "game/SeaSurface.h"
#include "game/SkyCylinder.h"
#include "platform/gfx_testing.h"

namespace {

constexpr int kSize = 128;

class ScenePixels : public testing::Test {
protected:
    void SetUp() override {
        ilInit();
        Random::Seed(11);
        display = std::make_unique<testing_device::Display>(kSize, kSize);
        ASSERT_TRUE(display->Ok()) << display->Error();
        textures.Init(display->DirectDraw(), display->Device());
        context = RenderContext{display->Direct3D(), display->Device(), &textures};
        camera.SetViewport(kSize, kSize);
    }

    void Load(const char* name, int w, int h, const fixtures::PixelFunction& pixel) {
        auto dds = fixtures::MakeDds(w, h, 1, true, pixel);
        ASSERT_NE(textures.LoadTexture(name, dds.data(), DWORD(dds.size()), 200, 0, 0), nullptr) << name;
    }
    void Solid(const char* name, uint32_t argb) {
        Load(name, 8, 8, [argb](int, int, int) { return argb; });
    }

    // A camera at the eye looking level along the direction.
    void LookLevel(const CVector3& eye, const CVector3& direction) {
        camera.m_Position = eye;
        camera.m_Forward = direction * -1.0f;
        camera.m_Up = CVector3(0, 1, 0);
        camera.m_Right = camera.m_Up.Cross(camera.m_Forward);
    }

    template <typename DrawFn>
    void Frame(uint32_t clearColour, DrawFn draw) {
        IDirect3DDevice3* device = display->Device();
        D3DRECT all = {0, 0, kSize, kSize};
        display->Viewport()->Clear2(1, &all, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, clearColour, 1.0f, 0);
        ASSERT_EQ(device->BeginScene(), S_OK);
        device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
        device->SetRenderState(D3DRENDERSTATE_LIGHTING, FALSE);
        camera.ApplyTransforms(&context);
        draw();
        ASSERT_EQ(device->EndScene(), S_OK);
        int w = 0, h = 0;
        ASSERT_TRUE(PlatformReadSurfacePixels(display->BackBuffer(), &w, &h, &pixels));
        ASSERT_EQ(w, kSize);
    }

    const uint8_t* At(int x, int y) const { return &pixels[(size_t(y) * kSize + size_t(x)) * 4]; }
    const uint8_t* At(const CVector3& p) const {
        const POINT s = ScreenOf(camera, p);
        return At(int(s.x), int(s.y));
    }

    std::unique_ptr<testing_device::Display> display;
    CTexManager6 textures;
    RenderContext context{};
    Camera camera;
    std::vector<uint8_t> pixels;
};

bool Near(const uint8_t* rgba, int r, int g, int b, int tolerance = 24) {
    return std::abs(rgba[0] - r) <= tolerance && std::abs(rgba[1] - g) <= tolerance && std::abs(rgba[2] - b) <= tolerance;
}

TEST_F(ScenePixels, SkyKeepsItsProportionsAndClosesItsSeam) {
    // 64 x 16: red grows with u; the lowest quarter of rows green, the rest blue.
    Load("sky", 64, 16, [](int x, int y, int) {
        const uint32_t red = uint32_t(x * 255 / 63) << 16;
        return 0xFF000000u | red | (y >= 12 ? 0x00FF00u : 0x0000FFu);
    });
    Solid("sky_reflection", 0x80FFFFFFu);
    SkyCylinder sky(&context, 32, 300.0f, -1.0f, 150.0f);
    ASSERT_EQ(sky.vertexCount, 66u);
    const float vTop = 1.0f - 151.0f * 4.0f / 1884.9556f;
    for (DWORD k = 0; k < 66; ++k) EXPECT_NEAR(sky.vertices[k].tv, k % 2 ? vTop : 1.0f, 1e-5f) << k;
    EXPECT_NEAR(sky.vertices[0].x, 300.0f, 1e-3f);
    EXPECT_NEAR(sky.vertices[64].x, 300.0f, 1e-3f);
    EXPECT_NEAR(sky.vertices[64].z, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(sky.vertices[0].y, -1.0f);
    EXPECT_FLOAT_EQ(sky.vertices[0].tu, 0.0f);
    EXPECT_FLOAT_EQ(sky.vertices[64].tu, 1.0f);

    // Level along +x, straight at the seam: +z (u just above 0) lies to the right on screen.
    LookLevel(CVector3(0, 0, 0), CVector3(1, 0, 0));
    Frame(RGBA_MAKE(0, 0, 0, 255), [&] { sky.Render(&context); });
    const uint8_t* highLeft = At(kSize / 2 - 6, 10);
    const uint8_t* highRight = At(kSize / 2 + 6, 10);
    EXPECT_GT(highLeft[0], 200) << "u near 1 left of the seam";
    EXPECT_LT(highRight[0], 55) << "u near 0 right of it";
    EXPECT_GT(highLeft[2], 200);
    EXPECT_GT(highRight[2], 200);
    // Rows 12-15 (v above 0.75) lie below 16 % of the cylinder's visible height: near the horizon.
    const uint8_t* low = At(kSize / 2 + 6, kSize / 2 - 4);
    EXPECT_GT(low[1], 200) << "green just above the horizon";
    EXPECT_LT(low[2], 55);
    // No stripe of the whole texture squeezed into the last segment: red runs smoothly off the seam.
    int jumps = 0;
    for (int x = kSize / 2 - 30; x < kSize / 2 + 30; ++x) jumps += std::abs(At(x + 1, 10)[0] - At(x, 10)[0]) > 60;
    EXPECT_EQ(jumps, 1);

    const int seen[3] = {highRight[0], highRight[1], highRight[2]};

    // Both draws leave only world identity and an empty stage 0 behind.
    IDirect3DDevice3* device = display->Device();
    DWORD op = 0, blend = 1;
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    Frame(RGBA_MAKE(0, 0, 0, 255), [&] {
        sky.Render(&context);
        sky.RenderReflection(&context);
    });
    device->GetTextureStageState(0, D3DTSS_COLOROP, &op);
    device->GetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, &blend);
    IDirect3DTexture2* bound = reinterpret_cast<IDirect3DTexture2*>(1);
    device->GetTexture(0, &bound);
    EXPECT_EQ(op, DWORD(D3DTOP_MODULATE));
    EXPECT_EQ(blend, DWORD(FALSE));
    EXPECT_EQ(bound, nullptr);
    // The reflected sky is half see-through: white at alpha 0x80 over the sky drawn first.
    const uint8_t* blended = At(kSize / 2 + 6, 10);
    EXPECT_TRUE(Near(blended, (seen[0] + 255) / 2, (seen[1] + 255) / 2, (seen[2] + 255) / 2, 12));
}

TEST_F(ScenePixels, SeaShowsTheReflectionSideBySideAndDarkensUnderTheEye) {
    // The reflection: left half red, right half blue.
    Load("render", 64, 64, [](int x, int, int) { return x < 32 ? 0xFFFF0000u : 0xFF0000FFu; });
    SeaSurface sea;
    IDirect3DDevice3* device = display->Device();
    Frame(RGBA_MAKE(0, 0, 0, 255), [&] {
        device->SetTexture(0, textures.GetTexture("render"));
        sea.Render(&context, &camera);
        device->SetTexture(0, nullptr);
    });
    const uint8_t* left = At(10, kSize - 10);
    const uint8_t* right = At(kSize - 10, kSize - 10);
    EXPECT_GT(left[0], 20);
    EXPECT_LT(left[2], left[0] / 4);
    EXPECT_GT(right[2], 20);
    EXPECT_LT(right[0], right[2] / 4);
    EXPECT_TRUE(Near(At(kSize / 2, 2), 0, 0, 0)) << "above the horizon: no sea";
    // Farther water, seen at a flatter angle, is brighter.
    const uint8_t* farther = At(10, kSize / 2 + 4);
    EXPECT_GT(farther[0], left[0] + 20);
}

TEST_F(ScenePixels, FireAddsOrangeSmokeBlendsOverTheBackground) {
    Solid("fire", 0xFFFFFFFFu);
    Solid("smokeshoot", 0xFFFFFFFFu);
    LookLevel(CVector3(0, 2, 10), CVector3(0, 0, -1));
    FireManager fire;
    fire.particles.push_back(new FireParticle(D3DVECTOR{-1.5f, 2, 0}));
    fire.particles.back()->rotation = 0.0f;
    fire.particles.back()->velocity = D3DVECTOR{0, 0, 0};
    FireWind = D3DVECTOR{0, 0, 0};
    fire.particles.back()->Update(0.0f);  // radius 0.5, alpha 255
    CSmokeMan smoke;
    smoke.AddShootSmoke(D3DVECTOR{1.5f, 2, 0}, 1.0f);
    smoke.particles.back()->Update(1.0f);  // half faded, grown to 3
    smoke.particles.back()->position = D3DVECTOR{1.5f, 2, 0};
    Frame(RGBA_MAKE(64, 64, 64, 255), [&] {
        fire.Render(&context, &camera);
        smoke.Render(&context, &camera);
    });
    EXPECT_TRUE(Near(At(CVector3(-1.5f, 2, 0)), 255, 64 + 127, 64, 12)) << "grey plus orange, not over it";
    EXPECT_TRUE(Near(At(CVector3(1.5f, 2, 0)), 160, 160, 160, 12)) << "white at half opacity over grey";
    EXPECT_TRUE(Near(At(CVector3(0, 5, 0)), 64, 64, 64, 4));
}

TEST_F(ScenePixels, SplashThrowsDropsUpFromTheWater) {
    Solid("drop", 0xFFFFFFFFu);
    LookLevel(CVector3(0, 2, 8), CVector3(0, 0, -1));
    DropSystem drops;
    drops.StartSplash(D3DVECTOR{0, 0, 0});
    for (int i = 0; i < 15; ++i) drops.Update(0.01f);
    Frame(RGBA_MAKE(0, 0, 0, 255), [&] { drops.Render(&context, &camera); });
    const POINT base = ScreenOf(camera, CVector3(0, 0, 0));
    const POINT top = ScreenOf(camera, CVector3(0, 4.5f, 0));  // 25 a second for 0.15 s at most
    int lit = 0, litAway = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const bool inColumn = std::abs(x - base.x) <= 16 && y <= base.y + 12 && y >= top.y;  // nearer drops lie lower
            (inColumn ? lit : litAway) += At(x, y)[0] > 40;
        }
    EXPECT_GT(lit, 20) << "drops in the rising column";
    EXPECT_EQ(litAway, 0);
    // One drop alone is faint: its own alpha is 79 of 255.
    DropSystem one;
    one.drops.push_back(new Drop(D3DVECTOR{0, 2, 6.5f}, D3DVECTOR{1, 0, 0}, 0.2f));
    Frame(RGBA_MAKE(0, 0, 0, 255), [&] { one.Render(&context, &camera); });
    EXPECT_TRUE(Near(At(CVector3(0, 2, 6.5f)), 79, 79, 79, 6));
}

}  // namespace
