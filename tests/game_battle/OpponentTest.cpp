#include <gtest/gtest.h>

#include <set>

#include "BattleTestSupport.h"
#include "game/Battle.h"
#include "game/Random.h"

namespace {

struct HuntCase {
    const char* what;
    std::vector<std::pair<int, int>> hits;    // hit through the ship
    std::vector<std::pair<int, int>> misses;  // water shot at
    std::vector<int> draws;
    int x, y;
};

TEST(Opponent, HuntTable) {
    // Ships: a galley along x at (3..6, 5), a yacht at (0, 0) with a carrack below it at (0, 2..3),
    // a galleon at (8, 3..5) and a yacht at (5, 3), two rows above the galley.
    const HuntCase cases[] = {
        {"single hit, left", {{4, 5}}, {}, {0, 0}, 3, 5},
        {"single hit, right", {{4, 5}}, {}, {0, 1}, 5, 5},
        {"single hit, up", {{4, 5}}, {}, {0, 2}, 4, 4},
        {"single hit, down", {{4, 5}}, {}, {0, 3}, 4, 6},
        {"line of two, left end", {{4, 5}, {5, 5}}, {}, {0, 0}, 3, 5},
        {"line of two, right end", {{4, 5}, {5, 5}}, {}, {1, 0}, 6, 5},
        {"line closed by a miss", {{4, 5}, {5, 5}}, {{3, 5}}, {0, 0, 0}, 6, 5},
        {"edge: the side", {{0, 2}}, {}, {0, 0}, 1, 2},
        {"edge: up", {{0, 2}}, {}, {0, 1}, 0, 1},
        {"edge: down, the last of three", {{0, 2}}, {}, {0, 2}, 0, 3},
        {"beside a second hit line", {{4, 5}, {5, 3}}, {}, {0, 2}, 4, 6},
        {"no candidate left: random search", {{0, 2}}, {{1, 2}, {0, 3}, {0, 1}}, {0, 3, 3, 9, 9}, 9, 9},
    };
    for (const HuntCase& c : cases) {
        SCOPED_TRACE(c.what);
        Random::Seed(1);
        BattleField f(0, 0.025f, 40.0f, CVector3(-22, 0, 0));
        PutShip(f, 0, 4, 3, 5, true);
        PutShip(f, 1, 1, 0, 0, true);
        PutShip(f, 2, 2, 0, 2, false);
        PutShip(f, 3, 3, 8, 3, false);
        PutShip(f, 4, 1, 5, 3, true);
        for (auto [x, y] : c.hits) f.Cell(x, y).ship->OnHit(nullptr, x, y);
        for (auto [x, y] : c.misses) f.SetCellState(x, y, Missed);
        f.Cell(3, 3).state = Missed;  // keeps (3, 3) out of any random pick below
        Random::Script(c.draws);
        int x = -1, y = -1;
        ASSERT_TRUE(Battle::ChooseTarget(f, &x, &y));
        EXPECT_EQ(Random::ScriptedLeft(), 0u);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

TEST(Opponent, RandomSearchOnlyWhereTheSmallestShipFits) {
    struct Case {
        int length;
        std::vector<int> draws;
        int x, y;
    } cases[] = {
        {3, {5, 5, 0, 9}, 0, 9},  // (5, 5) lies in a pocket two cells wide
        {2, {5, 5}, 5, 5},        // a carrack still fits there
        {2, {2, 2, 0, 9}, 0, 9},  // a single open cell
        {1, {2, 2}, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        BattleField f(0, 0.025f, 40.0f, CVector3(-22, 0, 0));
        PutShip(f, 0, c.length, 9, 0, false);
        for (auto [x, y] : std::vector<std::pair<int, int>>{{4, 5}, {7, 5}, {5, 4}, {5, 6}, {6, 4}, {6, 6},
                                                             {1, 2}, {3, 2}, {2, 1}, {2, 3}})
            f.SetCellState(x, y, Missed);
        Random::Script(c.draws);
        int x = -1, y = -1;
        ASSERT_TRUE(Battle::ChooseTarget(f, &x, &y));
        EXPECT_EQ(Random::ScriptedLeft(), 0u);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

TEST(Opponent, BoundedSearchFallsBackToTheFirstUntouchedCell) {
    // A galley with its middle hit and both ends marked shot, every other cell of a checkerboard
    // shot: no hunt entry is open and no run of four untouched cells is left anywhere.
    Random::Seed(9);
    BattleField f(0, 0.025f, 40.0f, CVector3(-22, 0, 0));
    CShip* galley = PutShip(f, 0, 4, 0, 0, true);
    galley->OnHit(nullptr, 1, 0);
    galley->OnHit(nullptr, 2, 0);
    f.SetCellState(0, 0, Missed);
    f.SetCellState(3, 0, Missed);
    for (int x = 0; x < 10; ++x)
        for (int y = 1; y < 10; ++y)
            if ((x + y) % 2 == 0) f.SetCellState(x, y, Missed);
    for (int x = 4; x < 10; ++x)
        if (x % 2 == 0) f.SetCellState(x, 0, Missed);
    int x = -1, y = -1;
    ASSERT_TRUE(Battle::ChooseTarget(f, &x, &y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 1);
    // With nothing untouched left there is no target.
    for (BattleCell& cell : f.cells) cell.state = Missed;
    EXPECT_FALSE(Battle::ChooseTarget(f, &x, &y));
}

TEST(Opponent, WholeGamesOverManySeedsNeverRepeatOrHitARing) {
    int totalShots = 0;
    for (unsigned int seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        Random::Seed(seed);
        BattleField f(0, 0.025f, 40.0f, CVector3(-22, 0, 0));
        f.CreateRandomFleet(nullptr, 0);
        std::set<int> shot, ring;
        int shots = 0;
        while (!f.AllShipsSunk()) {
            ASSERT_LT(shots, 100);
            int x = -1, y = -1;
            ASSERT_TRUE(Battle::ChooseTarget(f, &x, &y));
            ASSERT_TRUE(BattleField::Inside(x, y));
            ASSERT_EQ(f.Cell(x, y).state, static_cast<DWORD>(Untouched));
            ASSERT_TRUE(shot.insert(x * 10 + y).second);
            ASSERT_EQ(ring.count(x * 10 + y), 0u);
            ++shots;
            BattleCell& cell = f.Cell(x, y);
            if (cell.ship) {
                cell.ship->OnHit(nullptr, x, y);
                if (cell.ship->IsSunk())
                    for (int i = 0; i < cell.ship->GetLength(); ++i)
                        for (int dx = -1; dx <= 1; ++dx)
                            for (int dy = -1; dy <= 1; ++dy) {
                                const int rx = cell.ship->GetCell(i).x + dx, ry = cell.ship->GetCell(i).y + dy;
                                if (BattleField::Inside(rx, ry)) ring.insert(rx * 10 + ry);
                            }
            } else {
                cell.state = Missed;
            }
        }
        totalShots += shots;
    }
    // Far better than random fire (about 96 shots) yet never below the fleet's 20 cells.
    const double mean = totalShots / 300.0;
    EXPECT_LT(mean, 80.0);
    EXPECT_GT(mean, 20.0);
}

}  // namespace
