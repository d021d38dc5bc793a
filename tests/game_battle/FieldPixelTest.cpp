// The battle field and a ship drawn through the graphics layer, seen from straight above, checked by
// pixels.
#include <gtest/gtest.h>

#include <IL/il.h>

#include <memory>
#include <vector>

#include "../framework_media/ImageFixtures.h"
#include "../framework_media/TestDevice.h"
#include "BattleTestSupport.h"
#include "framework/CTexManager6.h"
#include "framework/XModel.h"
#include "game/RenderContext.h"
#include "platform/gfx_testing.h"

namespace {

constexpr int kSize = 128;

class FieldPixels : public testing::Test {
protected:
    void SetUp() override {
        ilInit();
        display = std::make_unique<testing_device::Display>(kSize, kSize);
        ASSERT_TRUE(display->Ok()) << display->Error();
        textures.Init(display->DirectDraw(), display->Device());
        const struct {
            const char* name;
            uint32_t argb;
        } solid[] = {{"field-red", 0xFFFFFFFF},  {"field-defeat", 0xFFFF0000},  {"field-miss", 0xFFFFFF00},
                     {"field-select", 0xFF00FF00}, {"tinyship0", 0xFF0000FF}, {"tinyshipbroken", 0xFFFF0000}};
        for (const auto& t : solid) {
            const uint32_t argb = t.argb;
            auto dds = fixtures::MakeDds(8, 8, 1, true, [argb](int, int, int) { return argb; });
            ASSERT_NE(textures.LoadTexture(t.name, dds.data(), DWORD(dds.size()), 200, 0, 0), nullptr) << t.name;
        }
        context.pDirect3D = display->Direct3D();
        context.pDevice = display->Device();
        camera.SetViewport(kSize, kSize);
        camera.Rotate(10.0f, 0.0f, true);  // straight down on the centre
    }

    // Draws the field's grid and marks (hx, hy: the highlight) or, with ships set, its ships.
    void Draw(BattleField& field, int hx, int hy, bool ships = false) {
        IDirect3DDevice3* device = display->Device();
        D3DRECT all = {0, 0, kSize, kSize};
        display->Viewport()->Clear2(1, &all, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, RGBA_MAKE(0, 0, 0, 255), 1.0f, 0);
        ASSERT_EQ(device->BeginScene(), S_OK);
        // The game's start-up state: no culling outside the ship passes.
        device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
        device->SetRenderState(D3DRENDERSTATE_LIGHTING, ships ? TRUE : FALSE);
        camera.ApplyTransforms(&context);
        if (ships)
            field.RenderShips(&context);
        else
            field.Render(&context, hx, hy);
        ASSERT_EQ(device->EndScene(), S_OK);
        int w = 0, h = 0;
        ASSERT_TRUE(PlatformReadSurfacePixels(display->BackBuffer(), &w, &h, &pixels));
        ASSERT_EQ(w, kSize);
    }

    // The colour drawn over the centre of cell (x, y).
    const uint8_t* AtCell(const BattleField& field, int x, int y) const {
        CVector3 c;
        field.CellToWorld(&c, x, y);
        const POINT p = ScreenOf(camera, c);
        return &pixels[(size_t(p.y) * kSize + size_t(p.x)) * 4];
    }

    std::unique_ptr<testing_device::Display> display;
    CTexManager6 textures;
    RenderContext context{nullptr, nullptr, &textures};
    Camera camera;
    std::vector<uint8_t> pixels;
};

bool Near(const uint8_t* rgba, int r, int g, int b) {
    const int tolerance = 24;
    return std::abs(rgba[0] - r) <= tolerance && std::abs(rgba[1] - g) <= tolerance && std::abs(rgba[2] - b) <= tolerance;
}

TEST_F(FieldPixels, GridHalfShownWithMarksAndHighlightOnTop) {
    BattleField field(1, 0.025f, 40.0f, CVector3(22, 0, 0));
    field.gridDrawn = 1;
    field.fade = Shown;
    field.SetCellState(2, 3, Hit);
    field.SetCellState(7, 7, Missed);
    Draw(field, 5, 5);
    // Texture colour alone; alpha 0x80 of the grid over black, 0xEF for the marks, opaque highlight.
    EXPECT_TRUE(Near(AtCell(field, 0, 9), 128, 128, 128));
    EXPECT_TRUE(Near(AtCell(field, 2, 3), 247, 8, 8));
    EXPECT_TRUE(Near(AtCell(field, 7, 7), 247, 247, 8));
    EXPECT_TRUE(Near(AtCell(field, 5, 5), 0, 255, 0));
    const uint8_t* centre = &pixels[(size_t(kSize / 2) * kSize + kSize / 2) * 4];  // between the fields
    EXPECT_TRUE(Near(centre, 0, 0, 0));

    // Hidden: no grid, the marks stay.
    field.fade = Hidden;
    Draw(field, -1, -1);
    EXPECT_TRUE(Near(AtCell(field, 0, 9), 0, 0, 0));
    EXPECT_TRUE(Near(AtCell(field, 2, 3), 239, 0, 0));
    EXPECT_TRUE(Near(AtCell(field, 5, 5), 0, 0, 0));
}

// Whether some pixel near the cell's centre has the colour's dominant channel (0 red, 2 blue).
bool Dominant(const uint8_t* rgba, int channel) {
    return rgba[channel] > 40 && rgba[channel] > 2 * rgba[(channel + 1) % 3] && rgba[channel] > 2 * rgba[(channel + 2) % 3];
}

TEST_F(FieldPixels, ShipInItsNationColoursThenBrokenWhenSunk) {
    XModel::SetBaseFolder(BRINEWAR_BINARY_DIR "/bin");
    BattleField field(1, 0.025f, 40.0f, CVector3(22, 0, 0));
    CShip* ship = new CTinyShip(&context, &field, "tinyship0");
    field.ships[0] = ship;
    ship->PlaceAt({4}, {4}, 0);
    ship->Update(0.0f);
    Draw(field, -1, -1, true);
    EXPECT_TRUE(Dominant(AtCell(field, 4, 4), 2)) << "the hull in the nation's texture";
    EXPECT_TRUE(Near(AtCell(field, 8, 8), 0, 0, 0));

    ship->SetVisible(false);
    Draw(field, -1, -1, true);
    EXPECT_TRUE(Near(AtCell(field, 4, 4), 0, 0, 0));

    ship->OnHit(nullptr, 4, 4);  // sinks it and shows it
    ship->Update(0.5f);
    Draw(field, -1, -1, true);
    EXPECT_TRUE(Dominant(AtCell(field, 4, 4), 0)) << "the wreck in the broken texture";
}

}  // namespace
