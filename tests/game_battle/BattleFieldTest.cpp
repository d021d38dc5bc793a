#include <gtest/gtest.h>

#include "BattleTestSupport.h"
#include "game/BattleField.h"
#include "game/Camera.h"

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
