/*
 * Runs the battle's drawing code against a device that records each call, then checks the draws,
 * colours and world matrices it received. The fixture first gives the device a known set of states
 * and keeps a copy, and tests compare the two after rendering to show that a pass put back what it
 * changed. Draws and transform counts pile up in the device, so a test clears them or relies on
 * the order of its own steps.
 */
#include <gtest/gtest.h>

#include "BattleTestSupport.h"
#include "RecordingDevice.h"
#include "game/Battle.h"
#include "game/Camera.h"
#include "game/CannonShot.h"
#include "game/Random.h"
#include "game/RenderContext.h"
#include "game/ShipFlag.h"
#include "game/ShipPart.h"

namespace {

// Some texture pointer a previous draw left bound; never dereferenced.
IDirect3DTexture2* const kLeftBound = reinterpret_cast<IDirect3DTexture2*>(0x1000);

class Drawing : public testing::Test {
protected:
    void SetUp() override {
        device.SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, FALSE);
        device.SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE);
        device.SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE);
        device.SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
        device.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
        device.SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TEXTURE);
        device.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        device.SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
        device.SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TEXTURE);
        device.SetLightState(D3DLIGHTSTATE_AMBIENT, 0x123456);
        // The copy has to follow the last state set above, because ExpectStatesAsBefore compares
        // the state tables as a whole and would report any state set later and not undone.
        before = device;
    }
    // Textures and transforms are not compared here, so tests check texture stage 0 themselves.
    void ExpectStatesAsBefore() {
        EXPECT_EQ(device.renderStates, before.renderStates);
        EXPECT_EQ(device.stageStates, before.stageStates);
        EXPECT_EQ(device.lightStates, before.lightStates);
    }
    RecordingDevice device, before;
    RenderContext context{nullptr, &device, nullptr};
};

TEST_F(Drawing, FieldGridMarksAndHighlight) {
    struct Case {
        const char* what;
        int fade;
        bool frozen;
        // A hidden grid is still one draw, only with colour 0: grid plus two marks makes 3, and
        // highlightX -1 leaves out the fourth.
        size_t draws;  // grid + marked cells + highlight
        DWORD gridColour;
        int highlightX;
    } cases[] = {
        {"shown", Shown, false, 4, 0x80FFFFFF, 2},
        {"hidden: marks still drawn", Hidden, false, 3, 0x00000000, -1},
        {"frozen while hidden", Hidden, true, 4, 0x80FFFFFF, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The checks below index draws from 0, so each case has to start with an empty list.
        device.draws.clear();
        BattleField f(1, 0.025f, 40.0f, CVector3(22, 0, 0));
        f.gridDrawn = 1;
        f.fade = c.fade;
        f.fadeFrozen = c.frozen;
        f.SetCellState(4, 1, Hit);
        f.SetCellState(7, 7, Missed);
        // Binding a texture first gives the null check after Render a meaning: the pass must have
        // unbound it.
        device.SetTexture(0, kLeftBound);
        f.Render(&context, c.highlightX, 3);
        ASSERT_EQ(device.draws.size(), c.draws);
        const RecordingDevice::Draw& grid = device.draws[0];
        EXPECT_EQ(grid.type, D3DPT_TRIANGLESTRIP);
        EXPECT_EQ(grid.count, 4u);
        EXPECT_EQ(grid.firstColour, c.gridColour);
        EXPECT_EQ(grid.world._41, 22.0f);
        EXPECT_EQ(grid.renderStates.at(D3DRENDERSTATE_ALPHABLENDENABLE), static_cast<DWORD>(TRUE));
        EXPECT_EQ(grid.renderStates.at(D3DRENDERSTATE_SRCBLEND), static_cast<DWORD>(D3DBLEND_SRCALPHA));
        EXPECT_EQ(device.draws[1].firstColour, 0xEFFF0000u);  // the hit, x outer before the miss
        // The grid's matrix carries the field's x of 22, but a mark's matrix must have no x
        // offset, so the grid's world matrix must not still be set here.
        EXPECT_EQ(device.draws[1].world._41, 0.0f);
        EXPECT_EQ(device.draws[2].firstColour, 0xEFFFFF00u);
        // Without a highlight there are only three draws, and index 3 would be out of range.
        if (c.highlightX >= 0) {
            EXPECT_EQ(device.draws[3].firstColour, 0xFF00FF00u);
        }
        EXPECT_EQ(device.textures[0], nullptr);
        ExpectStatesAsBefore();
    }
    // Without a fleet the grid itself is not drawn.
    device.draws.clear();
    BattleField bare(0, 0.025f, 40.0f, CVector3(-22, 0, 0));
    bare.Render(&context, -1, -1);
    EXPECT_TRUE(device.draws.empty());
}

TEST_F(Drawing, ShipPassesRestoreStatesAndClearTheTexture) {
    BattleField f(0, 0.025f, 40.0f, CVector3(-22, 0, 0));
    CShip* ship = PutShip(f, 0, 2, 1, 1, true);
    // The transform counter is not reset in this test, so the hidden case has to run before any
    // visible pass.
    ship->SetVisible(false);
    f.RenderShips(&context);
    EXPECT_EQ(device.transformSets, 0);  // a hidden ship draws nothing at all

    ship->SetVisible(true);
    device.SetTexture(0, kLeftBound);
    ship->RenderHull(&context);
    EXPECT_EQ(device.textures[0], nullptr);
    ExpectStatesAsBefore();
    // The hull pass has just left stage 0 null, so a texture is bound again to make the rigging
    // check count.
    device.SetTexture(0, kLeftBound);
    ship->RenderRigging(&context);
    EXPECT_EQ(device.textures[0], nullptr);
    ExpectStatesAsBefore();
    // The last world matrix is a flag's, carried by its mast on the ship.
    const D3DMATRIX& world = device.transforms[D3DTRANSFORMSTATE_WORLD];
    // _42 counts from one and m[3][1] from zero; both are the matrix's y translation.
    EXPECT_NEAR(world._42, ship->GetMast(3)->GetFlag(1)->world.m[3][1], 1e-6f);
}

TEST_F(Drawing, TheOpponentsBallShowsOnlyOverThePlayersHalf) {
    CannonShot shot(nullptr);
    shot.Launch(true, true, 1.0f, CMatrix3(), CVector3(10, 5, 0), 0, 0, CVector3());
    shot.Render(&context);
    EXPECT_EQ(device.transformSets, 0);
    // Moving the ball by hand from x 10 to x -3 changes nothing but its place, so the single
    // transform that follows comes from crossing to the negative x side.
    shot.position = CVector3(-3, 5, 1);
    shot.Render(&context);
    ASSERT_EQ(device.transformSets, 1);
    EXPECT_EQ(device.transforms[D3DTRANSFORMSTATE_WORLD]._41, -3.0f);
    EXPECT_EQ(device.transforms[D3DTRANSFORMSTATE_WORLD]._43, 1.0f);
}

TEST_F(Drawing, BattleHighlightsTheHoverCellOnTheTarget) {
    // Seeding before the battle is built makes its random draws repeat from run to run.
    Random::Seed(8);
    LayoutFleet fleet;
    Camera camera;
    Battle battle(nullptr, &camera, true, &fleet.list, nullptr, 0, 1, nullptr, nullptr, nullptr, nullptr, nullptr,
                  nullptr);
    battle.SetHoverCell(2, 3);
    device.draws.clear();
    battle.Render(&context);
    CVector3 c;
    Battle::opponentField->CellToWorld(&c, 2, 3);
    int highlights = 0;
    // Each comparison adds 1 or 0, which counts the draws in the highlight colour wherever they
    // fall in the order.
    for (const RecordingDevice::Draw& d : device.draws) highlights += d.firstColour == 0xFF00FF00u;
    EXPECT_EQ(highlights, 1);
    ExpectStatesAsBefore();
    camera.SetViewport(800, 600);
    camera.ApplyTransforms(&context);
    EXPECT_EQ(device.transforms[D3DTRANSFORMSTATE_PROJECTION]._22, 2.0f);
    // The view matrix sends the world origin to its last row, so _43 says the centre lies 87.5
    // units from the eye along negative view z.
    EXPECT_NEAR(device.transforms[D3DTRANSFORMSTATE_VIEW]._43, -87.5f, 1e-3f);
}

}  // namespace
