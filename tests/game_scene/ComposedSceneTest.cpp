// A whole battle scene from the generated data, drawn in the game's three passes (scene,
// reflection into "render", sea with the reflection and everything above it) and written as
// composed_scene.png to the build folder; checked by pixels of its regions.
#include <gtest/gtest.h>

#include <IL/il.h>

#include <cfloat>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "../framework_media/TestDevice.h"
#include "ScreenPoint.h"
#include "framework/CTexManager6.h"
#include "framework/XModel.h"
#include "game/BattleField.h"
#include "game/CLargeShip.h"
#include "game/CMediumShip.h"
#include "game/CTinyShip.h"
#include "game/GullFlock.h"
#include "game/Random.h"
#include "game/RenderContext.h"
#include "game/SceneEffects.h"
#include "game/Scenery.h"
#include "game/SeaSurface.h"
#include "game/SkyCylinder.h"
#include "platform/gfx_testing.h"

namespace {

constexpr int kWidth = 320, kHeight = 240;

// A file that cannot be opened gives an empty vector, which SetUp reports by the file's name.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Sets up the device, textures, camera and a second viewport with its own light for the
// reflection. The context points at the fixture's texture manager, so whatever draws with it must
// not outlive the fixture.
class ComposedScene : public testing::Test {
protected:
    void SetUp() override {
        ilInit();
        // A fixed seed starts the random choices the same way on each run, which keeps the picture
        // steady for the pixel checks.
        Random::Seed(1234);
        XModel::SetBaseFolder(BRINEWAR_BINARY_DIR "/bin");
        display = std::make_unique<testing_device::Display>(kWidth, kHeight);
        ASSERT_TRUE(display->Ok()) << display->Error();
        textures.Init(display->DirectDraw(), display->Device());
        context = RenderContext{display->Direct3D(), display->Device(), &textures};
        const struct {
            const char* name;
            const char* file;
        } table[] = {{"sky", "sky.jpg"},          {"sky_reflection", "sky-reflex.dds"}, {"land", "land.jpg"},
                     {"castle", "castle.jpg"},    {"gull", "gull.jpg"},                {"alpha01", "alpha001.dds"},
                     {"alpha02", "alpha002.dds"}, {"smokeemit", "smoke.dds"},          {"smokeblast", "smoke.dds"},
                     {"smokesmoking", "smoke.dds"}, {"smokeshoot", "smoke-2.dds"},     {"fire", "fire2.dds"},
                     {"glitter", "glitter.dds"},  {"drop", "drop.dds"},                {"tinyship3", "tinyship/england.dds"},
                     {"mediumship1", "mediumship/portugal.dds"}, {"largeship4", "largeship/france.dds"},
                     {"largeshipbroken", "largeship/broken.dds"}};
        for (const auto& t : table) {
            const std::vector<uint8_t> data = ReadFile(std::string(BRINEWAR_BINARY_DIR "/resources_src/") + t.file);
            ASSERT_FALSE(data.empty()) << t.file;
            ASSERT_NE(textures.LoadTexture(t.name, data.data(), DWORD(data.size()), 200, 0, 0), nullptr) << t.file;
        }
        render = textures.CreateTexture("render", 256, 256, 10, 1, 4);
        ASSERT_NE(render, nullptr);
        // Pass 2 clears depth as well as colour, so the texture needs a z-buffer and is given the
        // display's.
        textures.AttachZBuffer("render", display->ZBuffer());

        IDirect3D3* d3d = display->Direct3D();
        ASSERT_EQ(d3d->CreateViewport(&reflectionViewport, nullptr), S_OK);
        display->Device()->AddViewport(reflectionViewport);
        // Covers the whole 256 by 256 texture, with x and y clipped from -1 to 1 and depth from 0
        // to 1.
        D3DVIEWPORT2 vp = {sizeof(vp), 0, 0, 256, 256, -1.0f, 1.0f, 2.0f, 2.0f, 0.0f, 1.0f};
        reflectionViewport->SetViewport2(&vp);
        AddLight(display->Viewport(), &mainLight);
        // A light of this Direct3D interface belongs to one viewport at a time, so the reflection
        // gets a second one.
        AddLight(reflectionViewport, &reflectionLight);
        camera.SetViewport(kWidth, kHeight);
        camera.Zoom(30.0f, true);
        camera.Rotate(0.0f, 1.2f, true);  // round to the castle
    }

    // Runs even when an assertion stopped SetUp halfway, hence the null checks. The display is
    // destroyed later with the fixture, so the device is still there for these releases.
    void TearDown() override {
        if (mainLight) mainLight->Release();
        if (reflectionLight) reflectionLight->Release();
        if (reflectionViewport) reflectionViewport->Release();
    }

    void AddLight(IDirect3DViewport3* viewport, IDirect3DLight** light) {
        ASSERT_EQ(display->Direct3D()->CreateLight(light, nullptr), S_OK);
        D3DLIGHT2 l = {};
        l.dwSize = sizeof(l);
        l.dltType = D3DLIGHT_DIRECTIONAL;
        l.dcvColor = D3DCOLORVALUE{1, 1, 1, 0};
        l.dvDirection = D3DVECTOR{0, -1, -1};
        // The largest range Direct3D accepts for a light.
        l.dvRange = std::sqrt(FLT_MAX);
        // Created switched off; Light() turns it on around the parts that want it.
        l.dwFlags = 0;
        (*light)->SetLight(&l);
        viewport->AddLight(*light);
    }

    // Reads the light back first, so that switching it changes the flags and keeps its colour and
    // direction.
    void Light(IDirect3DLight* light, bool on) {
        D3DLIGHT2 l = {};
        l.dwSize = sizeof(l);
        light->GetLight(&l);
        l.dwFlags = on ? D3DLIGHT_ACTIVE : 0;
        light->SetLight(&l);
    }

    // Declared ahead of the texture manager, so it is destroyed after it and the textures go while
    // the device still exists.
    std::unique_ptr<testing_device::Display> display;
    CTexManager6 textures;
    RenderContext context{};
    TexRecord* render = nullptr;
    IDirect3DViewport3* reflectionViewport = nullptr;
    IDirect3DLight* mainLight = nullptr;
    IDirect3DLight* reflectionLight = nullptr;
    Camera camera;
    std::vector<uint8_t> pixels;
};

TEST_F(ComposedScene, SeaSkyLandShipsSmokeAndFire) {
    IDirect3DDevice3* device = display->Device();
    SeaSurface sea(10.0f, 300.0f);
    SkyCylinder sky(&context, 32, 300.0f, -1.0f, 150.0f);
    Scenery scenery(&context);
    GullFlock gulls(&context);
    SceneEffects effects(&context);

    BattleField own(1, 0.025f, 40.0f, CVector3(-22, 0, 0));
    BattleField enemy(2, 0.025f, 40.0f, CVector3(22, 0, 0));
    CShip* tiny = new CTinyShip(&context, &own, "tinyship3");
    CShip* medium = new CMediumShip(&context, &own, "mediumship1");
    CShip* large = new CLargeShip(&context, &enemy, "largeship4");
    own.ships[0] = tiny;
    own.ships[1] = medium;
    enemy.ships[0] = large;
    tiny->PlaceAt({2}, {6}, 0);
    medium->PlaceAt({5, 6, 7}, {3, 3, 3}, 0);
    large->PlaceAt({3, 4, 5, 6}, {5, 5, 5, 5}, 0);
    for (CShip* s : {tiny, medium, large}) s->Update(0.0f);

    // A burning cell on the large ship, a muzzle puff, a splash and planks of a hit.
    CVector3 burning, missed;
    // Cell (4, 5) is the second of the large ship's four, (3, 5) to (6, 5).
    enemy.CellToWorld(&burning, 4, 5);
    own.CellToWorld(&missed, 8, 8);
    effects.AddSpray(D3DVECTOR{burning.x, 1.0f, burning.z});
    effects.AddEmitter(D3DVECTOR{burning.x, 1.0f, burning.z});
    CVector3 wreck;
    own.CellToWorld(&wreck, 1, 1);
    effects.AddSmokingSpray(D3DVECTOR{wreck.x, 0.5f, wreck.z});
    // The burning cell has the full 3 s to develop, while short effects start late enough to be
    // caught midway: the puffs at step 110 get 40 updates or 0.8 s, the splash at 120 gets 0.6 s
    // and the debris at 130 gets 0.4 s.
    for (int i = 0; i < 150; ++i) {  // 3 s
        const float dt = 0.02f;
        if (i == 110) {
            for (float size : {1.0f, 3.0f, 5.0f}) effects.AddShootSmoke(D3DVECTOR{tiny->GetPosition().x, 2, tiny->GetPosition().z}, size);
            effects.AddBlastSmoke(D3DVECTOR{burning.x + 2, 3, burning.z}, 2.0f);
        }
        if (i == 120) effects.StartSplash(D3DVECTOR{missed.x, 0, missed.z});
        if (i == 130) effects.SpawnDebris(D3DVECTOR{burning.x, 0, burning.z});
        sea.Update(&camera, dt);
        effects.Update(dt);
        gulls.Update(dt);
        for (CShip* s : {tiny, medium, large}) s->Update(dt);
    }

    D3DRECT all = {0, 0, kWidth, kHeight};
    // Pass 1: the sky and the land.
    display->Viewport()->Clear2(1, &all, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, RGBA_MAKE(0, 0, 0, 255), 1.0f, 0);
    ASSERT_EQ(device->BeginScene(), S_OK);
    // Draws triangles whichever way they wind; the test sets it once, before the first of the
    // three passes.
    device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    camera.ApplyTransforms(&context);
    // Drawn before the light goes on, so the main light does not touch the sky.
    sky.Render(&context);
    Light(mainLight, true);
    scenery.Render(&context);
    // Pass 3 does not draw the debris again, so the sea is laid over it.
    effects.RenderDebris(&context);
    Light(mainLight, false);
    ASSERT_EQ(device->EndScene(), S_OK);

    // Pass 2: the mirrored world into "render".
    ASSERT_EQ(device->SetRenderTarget(render->surface, 0), S_OK);
    ASSERT_EQ(device->SetCurrentViewport(reflectionViewport), S_OK);
    D3DRECT target = {0, 0, 256, 256};
    reflectionViewport->Clear2(1, &target, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x00175FCE, 1.0f, 0);
    ASSERT_EQ(device->BeginScene(), S_OK);
    // The mirrored camera serves both the transforms and the effects below that take a camera; the
    // two must agree.
    Camera mirrored;
    camera.GetMirrored(&mirrored);
    mirrored.ApplyTransforms(&context);
    sky.RenderReflection(&context);
    Light(reflectionLight, true);
    scenery.Render(&context);
    own.RenderShips(&context);
    enemy.RenderShips(&context);
    effects.RenderDebris(&context);
    effects.RenderDrops(&context, &mirrored);
    effects.RenderFire(&context, &mirrored);
    effects.RenderSmoke(&context, &mirrored);
    gulls.Render(&context);
    Light(reflectionLight, false);
    ASSERT_EQ(device->EndScene(), S_OK);

    {
        int rw = 0, rh = 0;
        std::vector<uint8_t> reflection;
        // Read before pass 3, while the texture holds the finished reflection. The picture is for
        // looking at; its pixels are not checked.
        ASSERT_TRUE(PlatformReadSurfacePixels(render->surface, &rw, &rh, &reflection));
        EXPECT_TRUE(PlatformWritePng(BRINEWAR_BINARY_DIR "/composed_reflection.png", rw, rh, reflection));
    }
    // Pass 3: the sea with the reflection, then the ships and the effects above it.
    ASSERT_EQ(device->SetRenderTarget(display->BackBuffer(), 0), S_OK);
    // No clear follows: the sky and land of pass 1 must stay in the back buffer behind the sea and
    // ships.
    ASSERT_EQ(device->SetCurrentViewport(display->Viewport()), S_OK);
    ASSERT_EQ(device->BeginScene(), S_OK);
    camera.ApplyTransforms(&context);
    // The reflection is bound to stage 0 just for the sea and taken off right after, so the ships
    // and effects do not start out with it.
    device->SetTexture(0, textures.GetTexture("render"));
    sea.Render(&context, &camera);
    device->SetTexture(0, nullptr);
    Light(mainLight, true);
    own.RenderShips(&context);
    enemy.RenderShips(&context);
    // Fire, smoke and drops follow the ships, since they blend with what is already drawn.
    effects.RenderFire(&context, &camera);
    effects.RenderSmoke(&context, &camera);
    effects.RenderDrops(&context, &camera);
    gulls.Render(&context);
    Light(mainLight, false);
    ASSERT_EQ(device->EndScene(), S_OK);

    int w = 0, h = 0;
    ASSERT_TRUE(PlatformReadSurfacePixels(display->BackBuffer(), &w, &h, &pixels));
    // The lookup below steps rows by kWidth, so another width would read the wrong pixels.
    ASSERT_EQ(w, kWidth);
    {
        // As the screen shows it: the back buffer's alpha is what the blends left, never seen.
        std::vector<uint8_t> shown = pixels;
        for (size_t i = 3; i < shown.size(); i += 4) shown[i] = 255;
        EXPECT_TRUE(PlatformWritePng(BRINEWAR_BINARY_DIR "/composed_scene.png", w, h, shown));
    }

    // Four bytes a pixel in the order red, green, blue, alpha; the coordinates must lie inside the
    // picture.
    auto at = [&](int x, int y) { return &pixels[(size_t(y) * kWidth + size_t(x)) * 4]; };
    // Sky at the top: bright and blue-ish, never the clear colour.
    const uint8_t* top = at(kWidth / 2, 4);
    EXPECT_GT(top[2], 100);
    EXPECT_GE(top[2], top[0]);
    // The sea at the bottom corners: drawn (not black) and bluish from the reflected sky.
    for (int x : {6, kWidth - 6}) {
        const uint8_t* sea = at(x, kHeight - 4);
        EXPECT_GT(sea[0] + sea[1] + sea[2], 60) << x;
        EXPECT_GE(sea[2], sea[0]) << x;
    }
    // The fire over the burning cell adds red: redder there than on the open sea beside it.
    const POINT flame = ScreenOf(camera, CVector3(burning.x, 1.5f, burning.z));
    // Flames are ragged, so the reddest of the 81 pixels around the point counts. Starting at 0
    // lets bluish pixels, whose difference is negative, drop out.
    int reddest = 0;
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) {
            const uint8_t* p = at(flame.x + dx, flame.y + dy);
            reddest = std::max(reddest, p[0] - p[2]);
        }
    // At the sea corners checked above, blue is at least as strong as red, a difference of 0 or
    // less, so more than 60 needs the fire.
    EXPECT_GT(reddest, 60);
}

}  // namespace
