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
#include "game/Gull.h"
#include "game/GlitterEmitter.h"
#include "game/GlitterParticle.h"
#include "game/GullFlock.h"
#include "game/Scenery.h"
#include "framework/XModel.h"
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
        display = std::make_unique<testing_device::Display>(width, height);
        ASSERT_TRUE(display->Ok()) << display->Error();
        textures.Init(display->DirectDraw(), display->Device());
        context = RenderContext{display->Direct3D(), display->Device(), &textures};
        camera.SetViewport(float(width), float(height));
    }

    void Load(const char* name, int w, int h, const fixtures::PixelFunction& pixel) {
        auto dds = fixtures::MakeDds(w, h, 1, true, pixel);
        ASSERT_NE(textures.LoadTexture(name, dds.data(), DWORD(dds.size()), 200, 0, 0), nullptr) << name;
    }
    void Solid(const char* name, uint32_t argb) {
        Load(name, 8, 8, [argb](int, int, int) { return argb; });
    }

    // A white directional light on the viewport, switched on, until the test ends.
    void Light(const D3DVECTOR& direction) {
        ASSERT_EQ(display->Direct3D()->CreateLight(&light, nullptr), S_OK);
        D3DLIGHT2 l = {};
        l.dwSize = sizeof(l);
        l.dltType = D3DLIGHT_DIRECTIONAL;
        l.dcvColor = D3DCOLORVALUE{1, 1, 1, 0};
        l.dvDirection = direction;
        l.dwFlags = D3DLIGHT_ACTIVE;
        light->SetLight(&l);
        display->Viewport()->AddLight(light);
    }
    void TearDown() override {
        if (!light) return;
        display->Viewport()->DeleteLight(light);
        light->Release();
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
        D3DRECT all = {0, 0, width, height};
        display->Viewport()->Clear2(1, &all, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, clearColour, 1.0f, 0);
        ASSERT_EQ(device->BeginScene(), S_OK);
        device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
        device->SetRenderState(D3DRENDERSTATE_LIGHTING, FALSE);
        camera.ApplyTransforms(&context);
        draw();
        ASSERT_EQ(device->EndScene(), S_OK);
        int w = 0, h = 0;
        ASSERT_TRUE(PlatformReadSurfacePixels(display->BackBuffer(), &w, &h, &pixels));
        ASSERT_EQ(w, width);
    }

    const uint8_t* At(int x, int y) const { return &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    const uint8_t* At(const CVector3& p) const {
        const POINT s = ScreenOf(camera, p);
        return At(int(s.x), int(s.y));
    }

    int width = kSize, height = kSize;
    std::unique_ptr<testing_device::Display> display;
    IDirect3DLight* light = nullptr;
    CTexManager6 textures;
    RenderContext context{};
    Camera camera;
    std::vector<uint8_t> pixels;
};

// A screen wider than high, as the game's are, over a square reflection target as the game's.
class WideScenePixels : public ScenePixels {
protected:
    WideScenePixels() { width = 3 * kSize / 2; }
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

// A red square standing on the sea, drawn only into the reflection through the mirrored camera:
// the sea must show it where its mirror image under the water lies, the right way up.
TEST_F(WideScenePixels, SeaMirrorsWhatStandsAboveItBelowItself) {
    IDirect3DDevice3* device = display->Device();
    TexRecord* render = textures.CreateTexture("render", kSize, kSize, 10, 1, 4);
    ASSERT_NE(render, nullptr);
    textures.AttachZBuffer("render", display->ZBuffer());
    IDirect3DViewport3* reflectionViewport = nullptr;
    ASSERT_EQ(display->Direct3D()->CreateViewport(&reflectionViewport, nullptr), S_OK);
    device->AddViewport(reflectionViewport);
    D3DVIEWPORT2 vp = {sizeof(vp), 0, 0, kSize, kSize, -1.0f, 1.0f, 2.0f, 2.0f, 0.0f, 1.0f};
    reflectionViewport->SetViewport2(&vp);
    camera.Rotate(0.25f, 0.0f, true);  // looking down on the sea, the square ahead

    // The square spans 4 to 16 above the water; its upper half is red, its lower half green.
    struct Vertex {
        float x, y, z;
        DWORD colour;
    };
    const DWORD red = 0xFFFF0000u, green = 0xFF00FF00u;
    const Vertex square[] = {{-12, 10, 0, red}, {-12, 16, 0, red}, {12, 10, 0, red}, {12, 16, 0, red},
                             {-12, 4, 0, green}, {-12, 10, 0, green}, {12, 4, 0, green}, {12, 10, 0, green}};
    ASSERT_EQ(device->SetRenderTarget(render->surface, 0), S_OK);
    ASSERT_EQ(device->SetCurrentViewport(reflectionViewport), S_OK);
    D3DRECT all = {0, 0, kSize, kSize};
    reflectionViewport->Clear2(1, &all, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FFu, 1.0f, 0);
    ASSERT_EQ(device->BeginScene(), S_OK);
    device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRENDERSTATE_LIGHTING, FALSE);
    Camera mirrored;
    camera.GetMirrored(&mirrored);
    mirrored.ApplyTransforms(&context);
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_XYZ | D3DFVF_DIFFUSE, const_cast<Vertex*>(square), 4, 0);
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_XYZ | D3DFVF_DIFFUSE, const_cast<Vertex*>(square + 4), 4, 0);
    ASSERT_EQ(device->EndScene(), S_OK);
    ASSERT_EQ(device->SetRenderTarget(display->BackBuffer(), 0), S_OK);
    ASSERT_EQ(device->SetCurrentViewport(display->Viewport()), S_OK);

    SeaSurface sea;
    Frame(RGBA_MAKE(0, 0, 0, 255), [&] {
        device->SetTexture(0, textures.GetTexture("render"));
        sea.Render(&context, &camera);
        device->SetTexture(0, nullptr);
    });
    reflectionViewport->Release();
    auto redOver = [](const uint8_t* p) { return p[0] > 40 && p[0] > 3 * p[1] && p[0] > 3 * p[2]; };
    auto greenOver = [](const uint8_t* p) { return p[1] > 40 && p[1] > 3 * p[0] && p[1] > 3 * p[2]; };
    auto blueOver = [](const uint8_t* p) { return p[2] > 40 && p[2] > 3 * p[0] && p[2] > 3 * p[1]; };
    // Under the water the green half, which stands lower, comes first, the red one below it.
    for (float x : {-9.0f, 0.0f, 9.0f}) {
        EXPECT_TRUE(greenOver(At(CVector3(x, -6, 0)))) << x;
        EXPECT_TRUE(redOver(At(CVector3(x, -14, 0)))) << x;
        EXPECT_TRUE(blueOver(At(CVector3(x, -1.5f, 0)))) << x << ": between the water line and the square, open sky";
        EXPECT_TRUE(blueOver(At(CVector3(x, -19, 0)))) << x << ": below the mirrored square, open sky";
    }
    EXPECT_TRUE(blueOver(At(CVector3(16, -10, 0)))) << "beside it";
}

TEST_F(ScenePixels, SkyWithoutItsPictureSpansTheWholeHeight) {
    // The texture manager runs but holds no "sky": no proportions to keep, and no division by 0.
    SkyCylinder sky(&context, 32, 300.0f, -1.0f, 150.0f);
    for (DWORD k = 0; k < sky.vertexCount; ++k) EXPECT_FLOAT_EQ(sky.vertices[k].tv, k % 2 ? 0.0f : 1.0f) << k;
}

// Drawn lit while an earlier draw left a brown material in force: the gulls bring their own.
TEST_F(ScenePixels, GullsAreLitWithTheirOwnMaterial) {
    XModel::SetBaseFolder(BRINEWAR_BINARY_DIR "/bin");
    Solid("gull", 0xFFFFFFFFu);
    Light(D3DVECTOR{0, 0, -1});
    IDirect3DMaterial3* wood = nullptr;
    ASSERT_EQ(display->Direct3D()->CreateMaterial(&wood, nullptr), S_OK);
    D3DMATERIAL brown = {};
    brown.dwSize = sizeof(brown);
    brown.diffuse = D3DCOLORVALUE{0.6f, 0.3f, 0.1f, 1.0f};
    brown.ambient = D3DCOLORVALUE{0.3f, 0.15f, 0.05f, 0.0f};
    wood->SetMaterial(&brown);
    D3DMATERIALHANDLE woodHandle = 0;
    wood->GetHandle(display->Device(), &woodHandle);

    LookLevel(CVector3(0, 0, 3), CVector3(0, 0, -1));
    GullFlock gulls(&context);
    for (Gull* g : gulls.gulls) {
        g->position = D3DVECTOR{0, 0, 0};
        // Its back to the eye, the wings up and down the screen.
        g->orientation = CMatrix3(CVector3(1, 0, 0), CVector3(0, 0, 1), CVector3(0, -1, 0));
    }
    IDirect3DDevice3* device = display->Device();
    Frame(RGBA_MAKE(0, 0, 0, 255), [&] {
        device->SetRenderState(D3DRENDERSTATE_LIGHTING, TRUE);
        device->SetLightState(D3DLIGHTSTATE_MATERIAL, woodHandle);
        gulls.Render(&context);
        device->SetLightState(D3DLIGHTSTATE_MATERIAL, 0);
    });
    wood->Release();
    const uint8_t* body = At(CVector3(0, 0, 0));
    EXPECT_GT(body[0], 150) << "lit white";
    EXPECT_NEAR(body[0], body[2], 8) << "not brown";
    EXPECT_NEAR(body[0], body[1], 8) << "not brown";
}

// A streak lies on the water: 1 wide along the camera's right, 0.25 high, its lower edge at y = 0.
TEST_F(ScenePixels, GlitterStreaksLieWideAndLowOnTheWater) {
    Solid("glitter", 0xFFFFFFFFu);
    LookLevel(CVector3(0, 0.125f, 2.5f), CVector3(0, 0, -1));
    GlitterEmitter glitter;
    Random::Script({10000, 10000});  // z, then x: the streak at the origin
    glitter.particles.push_back(new GlitterParticle());
    glitter.particles.back()->colour = 0xFFFFFFFFu;
    Frame(RGBA_MAKE(0, 0, 0, 255), [&] { glitter.Render(&context, &camera); });
    const struct {
        CVector3 at;
        bool lit;
    } probes[] = {{{0, 0.125f, 0}, true},   {{0.45f, 0.2f, 0}, true},  {{-0.45f, 0.05f, 0}, true},
                  {{0, 0.3f, 0}, false},    {{0, -0.05f, 0}, false},   {{0.55f, 0.125f, 0}, false},
                  {{-0.55f, 0.125f, 0}, false}};
    for (const auto& p : probes) {
        EXPECT_EQ(At(p.at)[0] > 200, p.lit) << p.at.x << ", " << p.at.y;
    }
}

// Land modulated by its lit white material, the castle's texture added to its nearly black one.
TEST_F(ScenePixels, LandIsLitAndTheCastleKeepsItsColours) {
    XModel::SetBaseFolder(BRINEWAR_BINARY_DIR "/bin");
    Solid("land", 0xFF00C000u);
    Solid("castle", 0xFFC00000u);
    Light(D3DVECTOR{0, -1, -1});
    camera.Zoom(30.0f, true);
    camera.Rotate(0.0f, 1.5f, true);  // round to the castle
    Scenery scenery(&context);
    IDirect3DDevice3* device = display->Device();
    Frame(RGBA_MAKE(0, 0, 0, 255), [&] {
        device->SetRenderState(D3DRENDERSTATE_LIGHTING, TRUE);
        scenery.Render(&context);
    });
    int land = 0, castle = 0, neither = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = At(x, y);
            if (p[0] + p[1] + p[2] < 12) continue;  // the clear colour
            const bool green = p[1] > 12 && p[0] < 8 && p[2] < 8;                    // texture x light
            const bool red = p[0] >= 0xBE && p[0] < 0xE0 && p[1] < 24 && p[2] < 24;  // texture + faint tint
            land += green;
            castle += red;
            neither += !green && !red;
        }
    EXPECT_GT(land, 1000) << "green texture times the light";
    EXPECT_GT(castle, 100) << "the red texture with at most a faint tint";  // a small fort, far off
    EXPECT_LT(neither, (land + castle) / 50) << "land " << land << ", castle " << castle;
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
