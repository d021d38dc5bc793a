// The placement rules: laying a ship under the no-touch rule with the cells each status shows,
// turning a ship in place, clearing the field and the random fleet.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "game/BattleField.h"
#include "game/CShipLayout.h"
#include "game/FleetPlacement.h"
#include "game/Random.h"

namespace {

// The code of a cell, row by row: C(7, 2) is 72's mirror, 27. The tests turn it back with code %
// 10 for x and code / 10 for y, which works for x from 0 to 9.
int C(int x, int y) {
    return x + 10 * y;
}

// x and y name the first cell; the ship runs from there to the right, or downward when vertical.
struct Ship {
    int length;
    bool vertical;
    int x, y;
};

// A field with some ships already laid, which must all fit.
class Field {
public:
    // Uses EXPECT because a constructor cannot hold a gtest ASSERT, which returns from its
    // function. The layouts keep the order of the list, so layouts[0] is the first ship given.
    explicit Field(const std::vector<Ship>& ships = {}) {
        for (const Ship& s : ships) {
            CShipLayout* layout = Add(s.length, s.vertical);
            EXPECT_EQ(placement.Lay(layout, s.x, s.y), PLACEMENT_FITS) << "fixture ship at " << s.x << ", " << s.y;
        }
    }
    // Makes a ship without laying it. Each layout has its own allocation, so pointers to it stay
    // valid when the vector grows.
    CShipLayout* Add(int length, bool vertical) {
        layouts.push_back(std::make_unique<CShipLayout>(length, vertical));
        return layouts.back().get();
    }
    // Every cell of the field that holds a ship, by layout index.
    std::vector<int> Owners() const {
        // -1 marks a cell that none of the layouts holds.
        std::vector<int> owners(100, -1);
        for (int c = 0; c < 100; ++c)
            for (size_t i = 0; i < layouts.size(); ++i)
                if (placement.ShipAt(c % 10, c / 10) == layouts[i].get()) owners[size_t(c)] = int(i);
        return owners;
    }

    FleetPlacement placement;
    std::vector<std::unique_ptr<CShipLayout>> layouts;
};

// The standard fleet in the dock's order: galley, two galleons, three carracks, four yachts.
struct Fleet {
    // Ten ships on 20 cells, all vertical at first. `list` only points into `owned`, and the
    // placement is given that list.
    Fleet() {
        for (int length : {4, 3, 3, 2, 2, 2, 1, 1, 1, 1}) {
            owned.push_back(std::make_unique<CShipLayout>(length, true));
            list.push_back(owned.back().get());
        }
    }
    std::vector<std::unique_ptr<CShipLayout>> owned;
    std::vector<CShipLayout*> list;
};

// The surrounding cells without the cell itself, cut off at the field's edges: eight inside the
// field, five on an edge, three in a corner.
std::vector<int> Neighbours(int x, int y) {
    std::vector<int> out;
    for (int nx = x - 1; nx <= x + 1; ++nx)
        for (int ny = y - 1; ny <= y + 1; ++ny)
            if (FleetPlacement::Inside(nx, ny) && (nx != x || ny != y)) out.push_back(C(nx, ny));
    return out;
}

// Takes a copy, so the caller's vector keeps its order.
std::vector<int> Sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
}

TEST(FleetPlacementLay, StatusCellsAndTintsOfADraggedShip) {
    struct Case {
        const char* what;
        std::vector<Ship> others;
        Ship dragged;
        PlacementStatus status;
        std::vector<int> cells;   // the dragged ship's cells afterwards
        // A ship that fits shows on its own cells, one off the field on those of its cells that
        // are inside, and a touching one on the neighbours of its cells.
        std::vector<int> tinted;  // the cells its status shows on
    };
    // A galley at (7, 8) would need rows 8 to 11, so just rows 8 and 9 are tinted. A touching
    // yacht leaves its own cell untinted, as a cell is not its own neighbour, while each galley
    // cell neighbours another: at (0, 0) that gives five cells in column 0 and five in column 1.
    const std::vector<Case> cases = {
        {"a galley at (7, 2) fits", {}, {4, true, 7, 2}, PLACEMENT_FITS, {C(7, 2), C(7, 3), C(7, 4), C(7, 5)},
         {C(7, 2), C(7, 3), C(7, 4), C(7, 5)}},
        {"a galley at (7, 8) leaves the field", {}, {4, true, 7, 8}, PLACEMENT_OFF_FIELD, {}, {C(7, 8), C(7, 9)}},
        {"a carrack off the right edge", {}, {2, false, 9, 0}, PLACEMENT_OFF_FIELD, {}, {C(9, 0)}},
        {"corner contact touches", {{1, true, 5, 5}}, {1, true, 4, 4}, PLACEMENT_TOUCHING, {}, Neighbours(4, 4)},
        {"a one-cell gap fits", {{1, true, 5, 5}}, {1, true, 3, 3}, PLACEMENT_FITS, {C(3, 3)}, {C(3, 3)}},
        {"along the field's edges it fits", {{1, true, 0, 9}}, {3, false, 7, 0}, PLACEMENT_FITS,
         {C(7, 0), C(8, 0), C(9, 0)}, {C(7, 0), C(8, 0), C(9, 0)}},
        {"a touching galley shows its own cells as each other's neighbours", {{1, true, 1, 4}}, {4, true, 0, 0},
         PLACEMENT_TOUCHING, {},
         {C(0, 0), C(0, 1), C(0, 2), C(0, 3), C(0, 4), C(1, 0), C(1, 1), C(1, 2), C(1, 3), C(1, 4)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Field field(c.others);
        CShipLayout* ship = field.Add(c.dragged.length, c.dragged.vertical);
        // Taken after the ship is added but before it is laid, so it shows the other ships alone.
        const std::vector<int> before = field.Owners();
        EXPECT_EQ(field.placement.Lay(ship, c.dragged.x, c.dragged.y), c.status);
        EXPECT_EQ(ship->cells, c.cells);
        EXPECT_EQ(ship->placed, c.status == PLACEMENT_FITS);
        std::vector<int> after = field.Owners();
        // Blanks the cells the ship should have gained. For a refused lay there are none, so the
        // field must be exactly as before.
        for (int code : c.cells) after[size_t(code)] = -1;
        EXPECT_EQ(after, before) << "only the dragged ship's own cells change";
        // Sorted on both sides because the order of the tinted cells does not matter, unlike the
        // order of the ship's cells above.
        EXPECT_EQ(Sorted(FleetPlacement::TintedCells(*ship, c.dragged.x, c.dragged.y, c.status)), Sorted(c.tinted));
    }
}

TEST(FleetPlacementLay, MovingAPlacedShipFreesItsOldCells) {
    Field field({{3, false, 2, 2}});
    CShipLayout* galleon = field.layouts[0].get();
    // Row 3 is next to the ship's own old cells in row 2. Unless these were freed before the
    // check, the move would count as touching.
    EXPECT_EQ(field.placement.Lay(galleon, 2, 3), PLACEMENT_FITS) << "its own old cells never block it";
    EXPECT_EQ(galleon->cells, (std::vector<int>{C(2, 3), C(3, 3), C(4, 3)}));
    EXPECT_EQ(field.placement.ShipAt(2, 2), nullptr);
    // Three cells from column 8 would reach column 10. The ship is not put back where it was: a
    // failed lay leaves it unplaced.
    EXPECT_EQ(field.placement.Lay(galleon, 8, 8), PLACEMENT_OFF_FIELD);
    EXPECT_FALSE(galleon->placed);
    for (int owner : field.Owners()) EXPECT_EQ(owner, -1) << "a failed lay leaves nothing behind";
}

// Where a turn succeeds, the clicked cell stays part of the ship. A click on (5, 3) of a galley in
// column 5, rows 2 to 5, gives columns 4 to 7 of row 3, with one cell before the pointer and two
// after it, as before the turn.
TEST(FleetPlacementRotate, TurnsAboutTheCellUnderThePointer) {
    struct Case {
        const char* what;
        std::vector<Ship> ships;  // the first is the one clicked
        int clickX, clickY;
        bool turned;
        std::vector<int> cells;
    };
    // Turning is stricter than laying. The ship at (3, 1) clicked at (4, 1) would need (4, 0), and
    // is refused for that outer row although Lay accepts ships along the edges. In the blocked
    // case the yacht at (5, 2) meets the new cell (4, 3) at a corner.
    const std::vector<Case> cases = {
        {"(0, 4) of a carrack on the left edge is refused", {{2, false, 0, 4}}, 0, 4, false, {C(0, 4), C(1, 4)}},
        {"(1, 4) turns it upward about (1, 4)", {{2, false, 0, 4}}, 1, 4, true, {C(1, 3), C(1, 4)}},
        {"(4, 4) of a carrack at (3, 4)", {{2, false, 3, 4}}, 4, 4, true, {C(4, 3), C(4, 4)}},
        {"a vertical galley turns along its row", {{4, true, 5, 2}}, 5, 3, true, {C(4, 3), C(5, 3), C(6, 3), C(7, 3)}},
        {"a ship next to the new cells blocks it", {{2, false, 3, 4}, {1, true, 5, 2}}, 4, 4, false,
         {C(3, 4), C(4, 4)}},
        {"a new cell on the outer row is refused", {{2, false, 3, 1}}, 4, 1, false, {C(3, 1), C(4, 1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Field field(c.ships);
        CShipLayout* ship = field.layouts[0].get();
        const bool wasVertical = ship->vertical;
        EXPECT_EQ(field.placement.RotateShipInPlace(c.clickX, c.clickY), c.turned);
        EXPECT_EQ(ship->cells, c.cells);
        EXPECT_EQ(ship->vertical, c.turned ? !wasVertical : wasVertical);
        // A refused turn leaves the ship placed as it was, in contrast to a failed Lay.
        EXPECT_TRUE(ship->placed);
        // Goes over the whole field, so that old cells left behind by a turn would show up as
        // well.
        for (int code = 0; code < 100; ++code) {
            const bool own = std::find(c.cells.begin(), c.cells.end(), code) != c.cells.end();
            EXPECT_EQ(field.placement.ShipAt(code % 10, code / 10) == ship, own) << code;
        }
    }
}

TEST(FleetPlacementRotate, AFreeCellTurnsNothing) {
    Field field({{2, false, 3, 4}});
    EXPECT_FALSE(field.placement.RotateShipInPlace(6, 6));
    EXPECT_FALSE(field.layouts[0]->vertical);
}

TEST(FleetPlacementGrab, TheGrabbedSegmentStaysUnderThePointer) {
    Field field({{4, true, 2, 1}});
    CShipLayout* galley = field.layouts[0].get();
    // The galley holds rows 1 to 4 of column 2, so row 3 is its segment 2, counted from 0.
    const int grab = FleetPlacement::IndexOfCell(*galley, 2, 3);
    EXPECT_EQ(grab, 2);
    EXPECT_EQ(FleetPlacement::IndexOfCell(*galley, 6, 6), 0) << "a cell the ship does not hold";
    int x = 0, y = 0;
    // The start is the pointer's cell less the grabbed index along the ship: (3, 3) with segment 2
    // gives (3, 1).
    FleetPlacement::StartCell(*galley, 3, 3, grab, &x, &y);
    ASSERT_EQ(field.placement.Lay(galley, x, y), PLACEMENT_FITS);
    EXPECT_EQ(galley->cells, (std::vector<int>{C(3, 1), C(3, 2), C(3, 3), C(3, 4)}));
    galley->vertical = false;
    // Now horizontal, the index is taken from x instead: 5 - 1 = 4, and y stays 7. StartCell goes
    // by the orientation alone, so no new lay is needed.
    FleetPlacement::StartCell(*galley, 5, 7, 1, &x, &y);
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, 7);
}

TEST(FleetPlacementClear, EveryShipGoesBackKeepingItsOrientation) {
    Field field({{4, false, 0, 0}, {2, true, 5, 5}, {1, true, 9, 9}});
    // Never laid, so clearing must also cope with a ship that holds no cells.
    CShipLayout* docked = field.Add(3, false);
    field.placement.ClearShips();
    for (int owner : field.Owners()) EXPECT_EQ(owner, -1);
    const bool vertical[] = {false, true, true, false};
    for (size_t i = 0; i < field.layouts.size(); ++i) {
        EXPECT_FALSE(field.layouts[i]->placed) << i;
        EXPECT_TRUE(field.layouts[i]->cells.empty()) << i;
        EXPECT_EQ(field.layouts[i]->vertical, vertical[i]) << i;
    }
    EXPECT_FALSE(docked->placed);
}

// The field's cells and the layouts' cells tell the same story.
void ExpectFieldMatchesLayouts(const FleetPlacement& placement, const std::vector<CShipLayout*>& fleet) {
    int held = 0;
    for (const CShipLayout* ship : fleet)
        for (int code : ship->cells) {
            EXPECT_EQ(placement.ShipAt(code % 10, code / 10), ship);
            ++held;
        }
    // The first loop shows that each listed cell belongs to its ship. Equal totals then rule out
    // cells still held on the field that no layout lists.
    int occupied = 0;
    for (int code = 0; code < 100; ++code) occupied += placement.ShipAt(code % 10, code / 10) != nullptr;
    EXPECT_EQ(occupied, held);
}

TEST(FleetPlacementAutoSet, TenShipsNoneTouchingOverManySeeds) {
    // The same fleet and placement serve all the seeds, so from the second round on AutoSet also
    // has to clear the fleet it laid before.
    Fleet fleet;
    FleetPlacement placement;
    for (unsigned seed = 1; seed <= 2000; ++seed) {
        Random::Seed(seed);
        placement.AutoSet(fleet.list);
        for (const CShipLayout* ship : fleet.list) ASSERT_TRUE(ship->placed) << "seed " << seed;
        ASSERT_TRUE(BattleField::IsValidFleet(fleet.list)) << "seed " << seed;
        ExpectFieldMatchesLayouts(placement, fleet.list);
        // Lengths 4, 3, 3: ships must not be reordered in the caller's list, whatever order they
        // are laid in.
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(fleet.list[i]->length, 4 - int(i > 0)) << "the list order stays";
    }
}

TEST(FleetPlacementAutoSet, DrawsOrientationThenColumnThenRow) {
    Fleet fleet;
    FleetPlacement placement;
    // The script holds three draws each for the first two ships. Seeding before it keeps the draws
    // for the other eight repeatable.
    Random::Seed(7);
    // Galley: 51 > 50 gives vertical, column 3 % 10, row 9 % 7. Galleon: 50 gives horizontal at
    // column 0, row 0, which is clear of the galley's ring.
    Random::Script({51, 3, 9, 50, 0, 0});
    placement.AutoSet(fleet.list);
    EXPECT_TRUE(fleet.list[0]->vertical);
    // 9 % 7 is row 2. There are 10 - 4 + 1 = 7 possible start rows for a galley, so the lowest
    // one, 6, still ends on row 9.
    EXPECT_EQ(fleet.list[0]->cells, (std::vector<int>{C(3, 2), C(3, 3), C(3, 4), C(3, 5)}));
    // The comparison is strict: 50 is not above 50, so the galleon lies horizontally.
    EXPECT_FALSE(fleet.list[1]->vertical);
    EXPECT_EQ(fleet.list[1]->cells, (std::vector<int>{C(0, 0), C(1, 0), C(2, 0)}));
    EXPECT_TRUE(BattleField::IsValidFleet(fleet.list));
}

TEST(FleetPlacementAutoSet, DrawsThatNeverFindRoomEndInTheFixedLayout) {
    Fleet fleet;
    FleetPlacement placement;
    // Every draw 0: the galley lies horizontally at (0, 0) and every later ship wants that spot.
    Random::Script(std::vector<int>(600000, 0));
    placement.AutoSet(fleet.list);
    // Some of the 600000 scripted zeros must be left over, which shows that AutoSet gave up
    // drawing instead of looping until the script ran out.
    EXPECT_GT(Random::ScriptedLeft(), 0u) << "the draws are bounded";
    // Random is shared by all tests, so it is seeded again before this one ends.
    Random::Seed(1);
    for (const CShipLayout* ship : fleet.list) EXPECT_TRUE(ship->placed);
    EXPECT_TRUE(BattleField::IsValidFleet(fleet.list));
    ExpectFieldMatchesLayouts(placement, fleet.list);
}

TEST(FleetPlacementAutoSet, ReplacesAHandPlacedFleet) {
    Fleet fleet;
    FleetPlacement placement;
    // The last yacht sits in the corner first. If AutoSet left that cell behind, the field would
    // hold more cells than the layouts list and the match at the end would fail.
    ASSERT_EQ(placement.Lay(fleet.list[9], 0, 0), PLACEMENT_FITS);
    Random::Seed(3);
    placement.AutoSet(fleet.list);
    EXPECT_TRUE(BattleField::IsValidFleet(fleet.list));
    ExpectFieldMatchesLayouts(placement, fleet.list);
}

}  // namespace
