// The map's aiming and firing: which enemy cell the pointer picks at two screen sizes, the aim
// reports on every move, and a press that fires only at an aimed, untouched cell.
#include <gtest/gtest.h>

#include "PanelRig.h"

namespace {

struct AimCase {
    const char* what;
    int x, y;
    int cellX, cellY;  // -1, -1: none
};

struct ScreenCases {
    int width, height;
    std::vector<AimCase> cases;
};

// A shot cell of the enemy field in every case below.
constexpr int kShotX = 3, kShotY = 2;

TEST(MapAim, PointerToCellOnTwoScreens) {
    // A cell is the offset from the grid's corner divided by the cell size, and the edge lines
    // belong to no cell. At 1024, x 996 gives 149 / 15, column 9. At 800 a cell is 11.71875 wide:
    // x 777 lies 117 inside and is still column 9, while 778 lies 118 inside, past 117.1875. The
    // shot cell's (700, 63) gives 40 / 11.72 = 3 and 28 / 11.72 = 2.
    const ScreenCases screens[] = {
        // The enemy grid's top-left lies at (847, 45), 150 pixels a side.
        {1024, 768,
         {
             {"on the left edge line", 847, 100, -1, -1},
             {"on the top edge line", 900, 45, -1, -1},
             {"one pixel inside the corner", 848, 46, 0, 0},
             {"last pixel inside", 996, 194, 9, 9},
             {"on the right edge line", 997, 100, -1, -1},
             {"on the bottom edge line", 900, 195, -1, -1},
             {"the shot cell", 847 + 15 * kShotX + 7, 45 + 15 * kShotY + 7, -1, -1},
             {"beside the shot cell", 847 + 15 * (kShotX + 1) + 1, 45 + 15 * kShotY + 1, kShotX + 1, kShotY},
             {"the own grid", 700, 100, -1, -1},
             {"the map's title above the grid", 900, 20, -1, -1},
         }},
        // At 800 x 600 the grid starts at (660, 35) and is 117.1875 pixels a side.
        {800, 600,
         {
             {"on the left edge line", 660, 80, -1, -1},
             {"on the top edge line", 700, 35, -1, -1},
             {"one pixel inside the corner", 661, 36, 0, 0},
             {"last pixel inside", 777, 152, 9, 9},
             {"past the right edge", 778, 80, -1, -1},
             {"past the bottom edge", 700, 153, -1, -1},
             {"the shot cell", 700, 63, -1, -1},
             {"a cell of column 2, row 2", 690, 63, 2, 2},
             {"the own grid", 560, 80, -1, -1},
         }},
    };
    for (const ScreenCases& screen : screens) {
        PanelRig rig(screen.width, screen.height);
        int own[100] = {}, enemy[100] = {};
        // Grids are stored row by row, so cell (x, y) is at x + 10 * y; the shot cell (3, 2) is
        // entry 23.
        enemy[kShotX + 10 * kShotY] = LUDialogMap::CELL_MISS;
        rig.panel->SetMapGrids(own, enemy);
        // Aiming has to be switched on first, or every point would give no cell and the cases for
        // picked cells would fail.
        rig.panel->ResetMapAim(true);
        for (const AimCase& c : screen.cases) {
            // Cleared before the move, so the count of one below belongs to this move alone.
            MapCalls::Clear();
            EXPECT_FALSE(rig.panel->OnMouseMove(c.x, c.y, 0)) << c.what;
            EXPECT_EQ(rig.Map().GetAimedX(), c.cellX) << screen.width << ": " << c.what;
            EXPECT_EQ(rig.Map().GetAimedY(), c.cellY) << screen.width << ": " << c.what;
            // An assertion that ends the test, because the next line reads the first entry.
            ASSERT_EQ(MapCalls::aimed.size(), 1u) << "every move is reported, also to no cell: " << c.what;
            EXPECT_EQ(MapCalls::aimed[0], std::make_pair(c.cellX, c.cellY)) << c.what;
        }
    }
}

TEST(MapAim, AimingOffPicksNoCellAndAHitCellIsShotToo) {
    PanelRig rig(1024, 768);
    int own[100] = {}, enemy[100] = {};
    // Entry 0 is cell (0, 0), where the point (850, 50) falls: 3 / 15 and 5 / 15 are both 0.
    enemy[0] = LUDialogMap::CELL_HIT;
    rig.panel->SetMapGrids(own, enemy);
    rig.panel->ResetMapAim(false);
    // The same point picks (3, 3) further down, from 53 / 15 and 55 / 15, so the missing cell here
    // is due to the aiming being off and not to the place.
    rig.panel->OnMouseMove(900, 100, 0);
    // The reports pile up over this test, so the last one is the one that belongs to the move just
    // made.
    EXPECT_EQ(MapCalls::aimed.back(), std::make_pair(-1, -1)) << "the computer's turn";
    rig.panel->ResetMapAim(true);
    rig.panel->OnMouseMove(850, 50, 0);
    EXPECT_EQ(MapCalls::aimed.back(), std::make_pair(-1, -1)) << "a hit cell";
    rig.panel->OnMouseMove(900, 100, 0);
    EXPECT_EQ(MapCalls::aimed.back(), std::make_pair(3, 3));
    // Aiming was already on, so this shows that the reset itself drops the aim, whichever value it
    // is given.
    rig.panel->ResetMapAim(true);
    EXPECT_EQ(rig.Map().GetAimedX(), -1) << "a turn change forgets the aim";
}

struct FireCase {
    const char* what;
    bool aiming;
    int moveX, moveY;  // the last move before the press
    int pressX, pressY;
    bool fires;
    // The cell expected in the report; it is not compared when the case does not fire.
    int cellX, cellY;
};

TEST(MapFire, APressFiresOnlyAtTheAimedCell) {
    // The press aside at (902, 101) gives 55 / 15 and 56 / 15, still cell (3, 3). The press at
    // (892, 82) is on the first pixel column of the shot cell: 45 / 15 = 3 and 37 / 15 = 2.
    const FireCase cases[] = {
        {"aimed at a cell", true, 900, 100, 900, 100, true, 3, 3},
        {"aimed, pressed a little aside in the same cell", true, 900, 100, 902, 101, true, 3, 3},
        {"moved onto the picture outside the grid", true, 700, 20, 700, 20, false, -1, -1},
        {"moved onto the shot cell", true, 847 + 15 * kShotX + 7, 45 + 15 * kShotY + 7, 892, 82, false, -1, -1},
        {"the computer's turn", false, 900, 100, 900, 100, false, -1, -1},
    };
    for (const FireCase& c : cases) {
        // The test does not empty the list of shots itself, so the exact counts below rely on a
        // new rig starting with none.
        PanelRig rig(1024, 768);
        int own[100] = {}, enemy[100] = {};
        enemy[kShotX + 10 * kShotY] = LUDialogMap::CELL_HIT;
        rig.panel->SetMapGrids(own, enemy);
        rig.panel->ResetMapAim(c.aiming);
        rig.panel->OnMouseMove(c.moveX, c.moveY, 0);
        EXPECT_FALSE(rig.panel->OnLButtonDown(c.pressX, c.pressY, 0)) << c.what;
        rig.panel->OnLButtonUp(c.pressX, c.pressY, 0);
        // Counted after the release as well as the press, so a click that fired on both would fail
        // with two.
        ASSERT_EQ(MapCalls::fired.size(), c.fires ? 1u : 0u) << c.what;
        if (c.fires) {
            EXPECT_EQ(MapCalls::fired[0], std::make_pair(c.cellX, c.cellY)) << c.what;
        }
    }
}

TEST(MapFire, LeavingTheMapForgetsTheAimAndReportsIt) {
    PanelRig rig(1024, 768);
    rig.panel->ResetMapAim(true);
    rig.panel->OnMouseMove(900, 100, 0);
    ASSERT_EQ(rig.Map().GetAimedX(), 3);
    // Drops the report of the move above, so that the list compared below holds what leaving the
    // map sent and nothing else.
    MapCalls::Clear();
    // Entering first gives the map its hover state, which the leave then has to take away.
    rig.Map().OnMouseEnter();
    rig.Map().OnMouseLeave();
    EXPECT_EQ(rig.Map().GetAimedX(), -1);
    EXPECT_EQ(rig.Map().GetAimedY(), -1);
    EXPECT_FALSE(rig.Map().IsHover());
    EXPECT_EQ(MapCalls::aimed, (std::vector<std::pair<int, int>>{{-1, -1}}));
    // Pressed at the same point without a new move: the press goes by the remembered aim and does
    // not pick a cell from its own position.
    rig.panel->OnLButtonDown(900, 100, 0);
    EXPECT_TRUE(MapCalls::fired.empty());
}

TEST(MapGrids, TheBattlesReportsAreCopiedAndTheAimItSends) {
    PanelRig rig(800, 600);
    int own[100], enemy[100];
    // The two patterns differ, so grids taken in the wrong order would show: at entry 3 the own
    // grid holds 3 and the enemy's 21 % 3 = 0.
    for (int i = 0; i < 100; ++i) {
        own[i] = i % 4;
        enemy[i] = (i * 7) % 3;
    }
    rig.panel->SetMapGrids(own, enemy);
    // Entry 5 was 1 in the own grid and 35 % 3 = 2 in the enemy's. If the map kept pointers to
    // these arrays, the loop below would read 9 there.
    own[5] = enemy[5] = 9;  // the battle's arrays are its own
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(rig.Map().GetOwnGrid()[i], i % 4) << i;
        EXPECT_EQ(rig.Map().GetEnemyGrid()[i], (i * 7) % 3) << i;
    }
    // The aim is set with no pointer move, as a report from the battle does it; two different
    // numbers would reveal swapped coordinates.
    rig.panel->SetMapAim(4, 6);
    EXPECT_EQ(rig.Map().GetAimedX(), 4);
    EXPECT_EQ(rig.Map().GetAimedY(), 6);
}

}  // namespace
