// Each ship class drawn headless through the device stand-in as the game draws a ship: the hull
// and masts with clockwise faces culled, the flags without, lit by a directional light, textured
// with a nation's atlas loaded by the game's texture manager. Writes one picture per class to
// <build>/resgen_meshes/ for review and checks what the pixels show.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/CMatrix3.h"
#include "framework/CMatrix4.h"
#include "framework/CTexManager6.h"
#include "framework/XFileLoader.h"
#include "framework/XModel.h"
#include "platform/d3d.h"
#include "platform/gfx_testing.h"
#include "tests/framework_media/TestDevice.h"
#include "tests/resgen_meshes/GeneratedMeshes.h"
#include "tools/resgen/TextureArt.h"
#include "tools/resgen/TextureDds.h"
#include "tools/resgen/ship_atlas.h"

namespace {

constexpr int kW = 480, kH = 360;
constexpr D3DCOLOR kBackground = 0xFF6F9FCF;

class ShipPicture : public ::testing::Test {
protected:
    void SetUp() override {
        display_ = std::make_unique<testing_device::Display>(kW, kH);
        ASSERT_TRUE(display_->Ok()) << display_->Error();
        d3d_ = display_->Direct3D();
        device_ = display_->Device();
        viewport_ = display_->Viewport();

        // The scene light: white, falling along (0, -1, -1) as the battle's light does.
        ASSERT_EQ(d3d_->CreateLight(&light_, nullptr), D3D_OK);
        D3DLIGHT2 l;
        std::memset(&l, 0, sizeof l);
        l.dwSize = sizeof l;
        l.dltType = D3DLIGHT_DIRECTIONAL;
        l.dcvColor = {1, 1, 1, 1};
        l.dvDirection = {0, -0.7071f, -0.7071f};
        l.dwFlags = D3DLIGHT_ACTIVE;
        ASSERT_EQ(light_->SetLight(&l), D3D_OK);
        ASSERT_EQ(viewport_->AddLight(light_), D3D_OK);

        // The hull material of a ship (0.75 grey) and the white one of masts and flags.
        ASSERT_EQ(d3d_->CreateMaterial(&hullMaterial_, nullptr), D3D_OK);
        ASSERT_EQ(d3d_->CreateMaterial(&rigMaterial_, nullptr), D3D_OK);
        SetMaterial(hullMaterial_, 0.75f);
        SetMaterial(rigMaterial_, 1.0f);
        ASSERT_EQ(textures_.Init(display_->DirectDraw(), device_), S_OK);
    }

    void TearDown() override {
        textures_.ReleaseAll();
        for (IUnknown* p : std::initializer_list<IUnknown*>{rigMaterial_, hullMaterial_, light_})
            if (p) p->Release();
    }

    static void SetMaterial(IDirect3DMaterial3* m, float level) {
        D3DMATERIAL mat;
        std::memset(&mat, 0, sizeof mat);
        mat.dwSize = sizeof mat;
        mat.diffuse = {level, level, level, 1};
        mat.ambient = {level, level, level, 1};
        m->SetMaterial(&mat);
    }

    // The class atlas of a nation (or the burnt one), painted as the generator paints it and
    // loaded as the game loads it (deepest format with alpha, mip chain).
    IDirect3DTexture2* Atlas(int shipClass, int nation, bool burnt = false) {
        std::vector<uint8_t> dds = resgen::EncodeDds(
            resgen::PaintShipAtlas(shipClass, nation, burnt, resgen::ship_atlas::kSide[shipClass], 1), true);
        std::string name = "atlas" + std::to_string(shipClass) + (burnt ? "burnt" : "");
        if (!textures_.LoadTexture(name.c_str(), dds.data(), static_cast<DWORD>(dds.size()), 200, 0, 1)) return nullptr;
        return textures_.GetTexture(name.c_str());
    }

    // Looks at the point (0, height, 0) from the given yaw and elevation, at a distance.
    void Camera(float yaw, float pitch, float distance, float height) {
        CVector3 forward(std::cos(pitch) * std::sin(yaw), std::sin(pitch), std::cos(pitch) * std::cos(yaw));
        CVector3 right = CVector3(0, 1, 0).Cross(forward);
        right = right / right.Length();
        CVector3 up = forward.Cross(right);
        CMatrix4 view, projection;
        view.SetView(CMatrix3(right, up, forward), forward * distance + CVector3(0, height, 0));
        projection.SetPerspective(kW, kH, 1.0f, 1000.0f);
        D3DMATRIX v = view.ToD3D(), p = projection.ToD3D(), world = CMatrix4().ToD3D();
        device_->SetTransform(D3DTRANSFORMSTATE_VIEW, &v);
        device_->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &p);
        device_->SetTransform(D3DTRANSFORMSTATE_WORLD, &world);
    }

    void Clear() {
        D3DRECT all = {0, 0, kW, kH};
        viewport_->Clear2(1, &all, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackground, 1.0f, 0);
    }

    // Draws a ship's hull, then unless hullOnly its masts and first flag frames; returns the picture.
    std::vector<uint8_t> DrawShip(const resgen::ShipClassSpec& shipClass, IDirect3DTexture2* atlas, DWORD hullCull,
                                  bool hullOnly = false) {
        std::vector<XModel> parts(1 + shipClass.masts.size() + shipClass.flags.size());
        auto load = [](XModel& m, const std::string& name) {
            const std::string& text = meshtest::GeneratedMeshes().at(name);
            m.m_pRoot = LoadXFileFromMemory(text.data(), static_cast<DWORD>(text.size()));
        };
        load(parts[0], shipClass.Hull());
        for (size_t i = 0; i < shipClass.masts.size(); ++i) load(parts[1 + i], shipClass.masts[i].mast);
        for (size_t i = 0; i < shipClass.flags.size(); ++i)
            load(parts[1 + shipClass.masts.size() + i], resgen::FlagFrameName(shipClass.flags[i], 0));
        Clear();
        device_->BeginScene();
        device_->SetLightState(D3DLIGHTSTATE_AMBIENT, 0x8F8F8F);
        device_->SetTexture(0, atlas);
        device_->SetRenderState(D3DRENDERSTATE_CULLMODE, hullCull);
        parts[0].Render(device_, hullMaterial_);
        if (!hullOnly) {
            for (size_t i = 0; i < shipClass.masts.size(); ++i) parts[1 + i].Render(device_, rigMaterial_);
            device_->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
            for (size_t i = 0; i < shipClass.flags.size(); ++i) parts[1 + shipClass.masts.size() + i].Render(device_, rigMaterial_);
        }
        device_->SetTexture(0, nullptr);
        device_->EndScene();
        int w = 0, h = 0;
        std::vector<uint8_t> rgba;
        EXPECT_TRUE(PlatformReadSurfacePixels(display_->BackBuffer(), &w, &h, &rgba));
        EXPECT_EQ(w, kW);
        EXPECT_EQ(h, kH);
        return rgba;
    }

    // Pixels that are not the background, from row `fromRow` down.
    static size_t Covered(const std::vector<uint8_t>& rgba, int fromRow = 0) {
        size_t n = 0;
        for (size_t i = static_cast<size_t>(fromRow) * kW * 4; i + 3 < rgba.size(); i += 4)
            n += std::abs(rgba[i] - 0x6F) + std::abs(rgba[i + 1] - 0x9F) + std::abs(rgba[i + 2] - 0xCF) > 12;
        return n;
    }
    static size_t Differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        size_t n = 0;
        for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
            n += std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 24;
        return n;
    }

    std::unique_ptr<testing_device::Display> display_;
    IDirect3D3* d3d_ = nullptr;
    IDirect3DDevice3* device_ = nullptr;
    IDirect3DViewport3* viewport_ = nullptr;
    IDirect3DLight* light_ = nullptr;
    IDirect3DMaterial3 *hullMaterial_ = nullptr, *rigMaterial_ = nullptr;
    CTexManager6 textures_;
};

TEST_F(ShipPicture, EachClassDrawsWholeWithItsFrontFacesOutward) {
    const auto specs = resgen::ShipClassSpecs();
    const int nations[4] = {0, 3, 2, 4};  // Spain, England, Holland, France
    const float distance[4] = {4, 12, 16, 18}, height[4] = {1.1f, 3.5f, 4.5f, 4.0f};
    const std::filesystem::path dir = std::filesystem::path(BRINEWAR_BINARY_DIR) / "resgen_meshes";
    std::filesystem::create_directories(dir);
    for (int c = 0; c < 4; ++c) {
        const auto& shipClass = specs[c];
        IDirect3DTexture2* atlas = Atlas(c, nations[c]);
        ASSERT_NE(atlas, nullptr) << shipClass.folder;
        Camera(0.75f, 0.3f, distance[c], height[c]);
        std::vector<uint8_t> culled = DrawShip(shipClass, atlas, D3DCULL_CW);
        PlatformWritePng((dir / (shipClass.folder + ".png")).string(), kW, kH, culled);
        // The ship fills a good part of the picture.
        EXPECT_GT(Covered(culled), size_t{kW * kH / 10}) << shipClass.folder;
        // Culling the hull's faces that turn clockwise on screen changes nothing: every face that
        // can be seen faces outward (but for slivers where the sides meet at the stem). Culling
        // the other way round shows its insides instead.
        std::vector<uint8_t> unculled = DrawShip(shipClass, atlas, D3DCULL_NONE, true);
        size_t hull = Covered(unculled);
        EXPECT_LT(Differing(DrawShip(shipClass, atlas, D3DCULL_CW, true), unculled), hull / 33) << shipClass.folder;
        EXPECT_GT(Differing(DrawShip(shipClass, atlas, D3DCULL_CCW, true), unculled), hull / 5) << shipClass.folder;
    }
}

TEST_F(ShipPicture, SunkHullsShowNothingBelowTheSea) {
    const std::filesystem::path dir = std::filesystem::path(BRINEWAR_BINARY_DIR) / "resgen_meshes";
    std::filesystem::create_directories(dir);
    const auto specs = resgen::ShipClassSpecs();
    const float distance[4] = {5, 10, 14, 17};
    for (int c = 0; c < 4; ++c) {
        const auto& shipClass = specs[c];
        IDirect3DTexture2* burnt = Atlas(c, 0, true);
        ASSERT_NE(burnt, nullptr) << shipClass.folder;
        // Level with the sea: it lies on the picture's middle row.
        Camera(0.6f, 0.0f, distance[c], shipClass.Waterline());
        std::vector<XModel> parts(1 + shipClass.masts.size());
        auto load = [](XModel& m, const std::string& name) {
            const std::string& text = meshtest::GeneratedMeshes().at(name);
            m.m_pRoot = LoadXFileFromMemory(text.data(), static_cast<DWORD>(text.size()));
        };
        load(parts[0], shipClass.Hull());
        for (size_t i = 0; i < shipClass.masts.size(); ++i) load(parts[1 + i], shipClass.masts[i].stump);
        const float sea[4] = {0, 1, 0, -shipClass.Waterline()};
        Clear();
        device_->BeginScene();
        device_->SetLightState(D3DLIGHTSTATE_AMBIENT, 0x8F8F8F);
        device_->SetTexture(0, burnt);
        device_->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_CW);
        for (size_t i = 0; i < parts.size(); ++i) {
            parts[i].ClipByPlane(sea);
            parts[i].RenderClipped(device_, i == 0 ? hullMaterial_ : rigMaterial_);
        }
        device_->SetTexture(0, nullptr);
        device_->EndScene();
        int w = 0, h = 0;
        std::vector<uint8_t> rgba;
        ASSERT_TRUE(PlatformReadSurfacePixels(display_->BackBuffer(), &w, &h, &rgba));
        PlatformWritePng((dir / (shipClass.folder + "_sunk.png")).string(), kW, kH, rgba);
        EXPECT_GT(Covered(rgba), size_t{kW * kH / 40}) << shipClass.folder;
        EXPECT_EQ(Covered(rgba, kH / 2 + 2), 0u) << shipClass.folder;
    }
}

}  // namespace
