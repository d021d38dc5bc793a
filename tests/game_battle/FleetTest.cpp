/*
 * Checks that fleets follow the placement rules whether they come from random draws, from the
 * fixed fallback or from a list of layouts. ExpectStandardFleet is the shared judge: it rebuilds a
 * map of which ship owns which cell and compares it with the field's own cells. Tests that need
 * exact outcomes feed scripted numbers to Random, which are used up before the seeded generator is
 * asked.
 */
#include <gtest/gtest.h>

#include <set>

#include "BattleTestSupport.h"
#include "game/Random.h"

namespace {

// Checks one standard fleet: ten ships of lengths 4x1, 3x2, 2x3, 1x4, each on its own field cells in
// one row or column, no two within one cell of each other (diagonals included).
void ExpectStandardFleet(const BattleField& f) {
    // Indexed by ship length, so slot 0 stays unused.
    int perLength[5] = {0, 0, 0, 0, 0};
    // Holds the ship index for each cell at x * 10 + y, with -1 for water.
    int owner[100];
    for (int& o : owner) o = -1;
    for (int s = 0; s < 10; ++s) {
        const CShip* ship = f.ships[s];
        // A fatal assertion returns from this helper only, and the calling test goes on.
        ASSERT_NE(ship, nullptr);
        ++perLength[ship->GetLength()];
        for (int i = 0; i < ship->GetLength(); ++i) {
            const ShipCell& c = ship->GetCell(i);
            // Has to pass before the coordinates are used as indices into the field and into
            // owner.
            ASSERT_TRUE(BattleField::Inside(c.x, c.y));
            EXPECT_EQ(f.Cell(c.x, c.y).ship, ship);
            EXPECT_EQ(f.Cell(c.x, c.y).empty, 0);
            owner[c.x * 10 + c.y] = s;
            const ShipCell& first = ship->GetCell(0);
            // Cells must run upwards from cell 0 without gaps: cell i sits exactly i steps along
            // one axis.
            EXPECT_TRUE((c.x == first.x && c.y == first.y + i) || (c.y == first.y && c.x == first.x + i));
        }
        // A single cell has no direction, so only longer ships tie orientation to axis: even
        // values lie along x, odd ones along y.
        const bool alongX = ship->GetLength() > 1 && ship->GetCell(1).y == ship->GetCell(0).y;
        if (ship->GetLength() > 1) {
            EXPECT_EQ(ship->GetOrientation() % 2 == 0, alongX);
        }
    }
    EXPECT_EQ(perLength[1], 4);
    EXPECT_EQ(perLength[2], 3);
    EXPECT_EQ(perLength[3], 2);
    EXPECT_EQ(perLength[4], 1);
    int occupied = 0;
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y) {
            const int o = owner[x * 10 + y];
            EXPECT_EQ(f.Cell(x, y).empty, o < 0 ? 1 : 0);
            if (o < 0) continue;
            ++occupied;
            for (int nx = x - 1; nx <= x + 1; ++nx)
                for (int ny = y - 1; ny <= y + 1; ++ny)
                    if (BattleField::Inside(nx, ny) && owner[nx * 10 + ny] >= 0) {
                        // The block of nine includes the cell itself and its ship's other cells,
                        // so a neighbour is accepted only if it has the same owner.
                        ASSERT_EQ(owner[nx * 10 + ny], o) << "ships touch at " << x << "," << y;
                    }
        }
    // 4x1 + 3x2 + 2x3 + 1x4 = 20; two ships sharing a cell would leave fewer.
    EXPECT_EQ(occupied, 20);
}

TEST(Fleet, RandomFleetsKeepTheRulesOverManySeeds) {
    std::set<int> orientations;
    for (unsigned int seed = 1; seed <= 1000; ++seed) {
        Random::Seed(seed);
        BattleField f(1, 0.025f, 40.0f, CVector3(22, 0, 0));
        f.CreateRandomFleet(nullptr, 2);
        SCOPED_TRACE(seed);
        ExpectStandardFleet(f);
        EXPECT_EQ(f.gridDrawn, 1);
        for (const CShip* ship : f.ships) {
            EXPECT_FALSE(ship->IsVisible());
            orientations.insert(ship->GetOrientation());
        }
        if (HasFatalFailure()) return;
    }
    // Gathered over all seeds, since one fleet need not show all four orientations.
    EXPECT_EQ(orientations.size(), 4u);
}

TEST(Fleet, RandomFleetTableOrderAndNationNames) {
    Random::Seed(11);
    BattleField f(1, 0.025f, 40.0f, CVector3(22, 0, 0));
    f.CreateRandomFleet(nullptr, 3);
    const int lengths[10] = {1, 1, 1, 1, 2, 2, 2, 3, 3, 4};
    const char* names[5] = {"", "tinyship3", "smallship3", "mediumship3", "largeship3"};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(f.ships[i]->GetLength(), lengths[i]);
        // The name is looked up by length, and its trailing digit is the nation number passed to
        // CreateRandomFleet.
        EXPECT_EQ(f.ships[i]->GetNationTexture(), names[lengths[i]]);
    }
}

TEST(Fleet, EndlessDrawsFallBackToAFixedFleet) {
    // A generator that always answers 0 never finds room for a second ship at random.
    Random::Seed(1);
    Random::Script(std::vector<int>(400000, 0));
    BattleField f(1, 0.025f, 40.0f, CVector3(22, 0, 0));
    f.CreateRandomFleet(nullptr, 0);
    // Seeding again throws away whatever is left of the script, so the zeros don't leak into later
    // tests.
    Random::Seed(1);
    ExpectStandardFleet(f);
}

TEST(Fleet, FromLayoutsKeepsOrderSkipsNullsAndDrawsOrientation) {
    LayoutFleet fleet;
    std::vector<CShipLayout*> list = fleet.list;
    // With the null at index 2, the layouts after it must still fill ships 2 to 9 without a hole.
    list.insert(list.begin() + 2, nullptr);
    // Per ship: two draws for the rocking (constructor), the orientation draw, the phase draw.
    std::vector<int> script;
    const int orientationDraws[10] = {1, 0, 1, 0, 1, 0, 0, 1, 2, 3};
    // Ten ships at four draws each make 40 numbers; a draw spent on the null entry would shift the
    // later orientations.
    for (int d : orientationDraws) script.insert(script.end(), {0, 0, d, 0});
    Random::Seed(1);
    // The script has to come after Seed, which would otherwise discard it.
    Random::Script(script);
    BattleField f(0, 0.025f, 40.0f, CVector3(-22, 0, 0));
    f.CreateFleetFromLayouts(nullptr, list, 1);
    EXPECT_EQ(Random::ScriptedLeft(), 0u);
    ExpectStandardFleet(f);
    const int expected[10] = {0, 2, 0, 2, 0, 2, 0, 1, 2, 3};  // along x: odd 0, even 2; one cell: draw % 4
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(f.ships[i]->GetLength(), fleet.owned[i].length) << i;
        EXPECT_EQ(f.ships[i]->GetOrientation(), expected[i]) << i;
        EXPECT_FALSE(f.ships[i]->IsVisible());
    }
    EXPECT_EQ(f.Cell(5, 0).ship, f.ships[1]);  // code 5 is x 5, y 0
}

TEST(Fleet, LayoutListsThatAreNotOneFleetAreReplaced) {
    struct Case {
        const char* what;
        int ship;  // which layout to spoil
        int length;
        // Codes are y * 10 + x, the reverse of the owner index above. So 8, 9, 10 are consecutive
        // numbers but mean (8, 0), (9, 0) and (0, 1), which is no straight ship.
        std::vector<int> cells;
    } cases[] = {
        {"length 5", 0, 5, {0, 1, 2, 3, 4}},
        {"cell count short", 0, 4, {0, 1, 2}},
        {"code out of range", 6, 1, {100}},
        {"negative code", 6, 1, {-1}},
        {"diagonal", 3, 2, {24, 35}},
        {"gap", 1, 3, {5, 6, 8}},
        {"row wrap", 1, 3, {8, 9, 10}},
        {"shared cell", 9, 1, {43}},
        {"touching", 9, 1, {50}},
        {"wrong mix", 9, 2, {80, 81}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LayoutFleet fleet;
        // The list points at these owned layouts, so spoiling one here changes what IsValidFleet
        // and the field see while the other nine stay good.
        fleet.owned[c.ship].length = c.length;
        fleet.owned[c.ship].cells = c.cells;
        EXPECT_FALSE(BattleField::IsValidFleet(fleet.list));
        Random::Seed(4);
        BattleField f(0, 0.025f, 40.0f, CVector3(-22, 0, 0));
        f.CreateFleetFromLayouts(nullptr, fleet.list, 0);
        ExpectStandardFleet(f);
    }
    LayoutFleet good;
    EXPECT_TRUE(BattleField::IsValidFleet(good.list));
    // Nine and eleven entries test both sides of the required ten.
    std::vector<CShipLayout*> tooFew(good.list.begin(), good.list.begin() + 9);
    EXPECT_FALSE(BattleField::IsValidFleet(tooFew));
    std::vector<CShipLayout*> tooMany = good.list;
    tooMany.push_back(good.list[9]);
    EXPECT_FALSE(BattleField::IsValidFleet(tooMany));
    // Cells listed from the far end are still one ship.
    good.owned[0].cells = {3, 2, 1, 0};
    EXPECT_TRUE(BattleField::IsValidFleet(good.list));
}

TEST(ShipLayout, NewAndAddedCells) {
    CShipLayout l(3, true);
    EXPECT_EQ(l.GetLength(), 3);
    EXPECT_TRUE(l.cells.empty());
    EXPECT_FALSE(l.placed);
    l.AddCell(5);
    l.AddCell(15);
    l.AddCell(25);
    EXPECT_EQ(l.cells, (std::vector<int>{5, 15, 25}));
    // Reaching the full length of 3 does not set placed; adding cells leaves that flag alone.
    EXPECT_FALSE(l.placed);
}

}  // namespace
