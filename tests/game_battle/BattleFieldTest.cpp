#include <gtest/gtest.h>

#include <cmath>

#include "BattleTestSupport.h"
#include "game/BattleField.h"
#include "game/Camera.h"
#include "game/Random.h"

namespace {

BattleField MakeField(float originX = 22.0f) { return BattleField(1, 0.025f, 40.0f, CVector3(originX, 0, 0)); }

TEST(BattleField, GeometryAndIndexing) {
    BattleField f = MakeField(-22.0f);
    EXPECT_FLOAT_EQ(f.margin, 0.390625f);
    EXPECT_FLOAT_EQ(f.cellSize, 3.828125f);
    EXPECT_FLOAT_EQ(f.gap, 0.078125f);
    CVector3 c;
    f.CellToWorld(&c, 0, 0);
    EXPECT_FLOAT_EQ(c.x, -22.0f - 5 * 3.90625f + 3.828125f / 2);
    f.CellToWorld(&c, 9, 3);
    EXPECT_FLOAT_EQ(c.x, -22.0f + 4 * 3.90625f + 3.828125f / 2);
    EXPECT_FLOAT_EQ(c.z, -2 * 3.90625f + 3.828125f / 2);
    // Cell (x, y) lives at x * 10 + y.
    f.SetCellState(3, 7, Missed);
    EXPECT_EQ(f.cells[37].state, static_cast<DWORD>(Missed));
    EXPECT_EQ(f.cells[73].state, static_cast<DWORD>(Untouched));
    EXPECT_EQ(f.cells[73].empty, 1);
    EXPECT_EQ(f.ships[9], nullptr);
    EXPECT_EQ(f.fade, Hidden);
    EXPECT_EQ(f.grid[0].diffuse, 0xCF000000u);
}

TEST(BattleField, GridFade) {
    BattleField f = MakeField();
    EXPECT_EQ(f.GridAlpha(), 0);
    f.FadeGridOut();  // nothing from Hidden
    EXPECT_EQ(f.fade, Hidden);
    f.FadeGridIn();
    f.Update(0.5f);
    EXPECT_EQ(f.GridAlpha(), 64);
    f.Update(0.5f);
    EXPECT_EQ(f.fade, Shown);
    EXPECT_EQ(f.fadeTime, 0.0f);
    f.FadeGridOut();
    f.Update(0.3f);
    EXPECT_EQ(f.GridAlpha(), static_cast<int>(0.7f * 128));
    f.FadeGridIn();  // turns back from where it stood
    EXPECT_FLOAT_EQ(f.fadeTime, 0.7f);
    EXPECT_EQ(f.GridAlpha(), static_cast<int>(0.7f * 128));
    f.fadeFrozen = 1;
    f.FadeGridOut();
    f.Update(5.0f);
    EXPECT_EQ(f.GridAlpha(), 0x80);
    EXPECT_FLOAT_EQ(f.fadeTime, 0.3f);
    f.fadeFrozen = 0;
    f.Update(0.7f);
    EXPECT_EQ(f.fade, Hidden);
}

TEST(BattleField, PickCellByTheDrawnPitch) {
    // A camera straight above the field on a tall viewport, so one pixel is a small step on the sea.
    Camera cam;
    cam.SetViewport(20000, 20000);
    cam.Rotate(10.0f, 0.0f, true);
    BattleField f = MakeField(0.0f);
    const float u = 40.0f / 1024.0f;  // one design unit of the field
    struct Case {
        float x, z;
        bool picked;
        int cx, cy;
    } cases[] = {
        {-502.5f * u, 1.0f, false, 0, 0},  // in the margin
        {-501.5f * u, 1.0f, true, 0, 5},   // just inside: cell 0
        {390 * u, 1.0f, true, 8, 5},       // the right end of drawn cell 8
        {399 * u, 1.0f, true, 8, 5},       // the gap after cell 8
        {401 * u, 1.0f, true, 9, 5},
        {501.5f * u, -499 * u, true, 9, 0},
        {0, 502.5f * u, false, 0, 0},
        {60.0f, 1.0f, false, 0, 0},        // beyond the field
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(testing::Message() << t.x / u << "," << t.z / u);
        int x = -1, y = -1;
        const POINT s = ScreenOf(cam, CVector3(t.x, 0, t.z));
        EXPECT_EQ(f.PickCell(static_cast<float>(s.x), static_cast<float>(s.y), cam, &x, &y), t.picked);
        if (t.picked) {
            EXPECT_EQ(x, t.cx);
            EXPECT_EQ(y, t.cy);
        }
    }
    // A point above the horizon picks nothing.
    Camera low;
    low.SetViewport(800, 600);
    int x, y;
    EXPECT_FALSE(f.PickCell(400, 0, low, &x, &y));
}

}  // namespace

namespace {

TEST(BattleField, BallisticShotComesDownOnTheCellCentre) {
    BattleField own(0, 0.025f, 40.0f, CVector3(-22, 0, 0));
    BattleField target(1, 0.025f, 40.0f, CVector3(22, 0, 0));
    const CVector3 muzzles[] = {{-30, 0, 10}, {-14, 0, -17}};
    const int cells[][2] = {{0, 0}, {9, 9}, {4, 7}};
    for (const CVector3& muzzle : muzzles)
        for (const auto& cell : cells) {
            SCOPED_TRACE(testing::Message() << cell[0] << "," << cell[1]);
            CVector3 v = target.BallisticVelocity(muzzle, cell[0], cell[1]);
            const float horizontal = std::sqrt(v.x * v.x + v.z * v.z);
            EXPECT_NEAR(std::atan2(v.y, horizontal), 1.1780972f, 1e-5f);  // 67.5 degrees up
            // Exact steps under gravity: the ball is back at y = 0 after 2 v.y / g.
            const float t = 2.0f * v.y / 50.0f;
            CVector3 c;
            target.CellToWorld(&c, cell[0], cell[1]);
            EXPECT_NEAR(muzzle.x + v.x * t, c.x, 1e-3f);
            EXPECT_NEAR(muzzle.z + v.z * t, c.z, 1e-3f);
        }
}

TEST(BattleField, MuzzleOfAShipAfloat) {
    Random::Seed(2);
    BattleField f(0, 0.025f, 40.0f, CVector3(-22, 0, 0));
    CShip* galley = PutShip(f, 0, 4, 1, 1, true);
    CShip* yacht = PutShip(f, 1, 1, 8, 8, true);
    galley->Update(0.0f);
    yacht->Update(0.0f);
    float scale = 0;
    yacht->OnHit(nullptr, 8, 8);
    for (int i = 0; i < 20; ++i) {
        const CVector3 m = f.PickMuzzle(&scale);
        EXPECT_EQ(scale, 1.0f);  // only the galley is afloat: 4 * 0.125 + 0.5
        EXPECT_EQ(m.y, 0.0f);
        EXPECT_NEAR(m.x, galley->GetPosition().x, 1e-5f);
    }
    galley->OnHit(nullptr, 1, 1);
    galley->OnHit(nullptr, 2, 1);
    galley->OnHit(nullptr, 3, 1);
    galley->OnHit(nullptr, 4, 1);
    // No ship afloat: the field's centre, and the call returns.
    const CVector3 m = f.PickMuzzle(&scale);
    EXPECT_EQ(m.x, -22.0f);
    EXPECT_EQ(m.z, 0.0f);
}

}  // namespace
