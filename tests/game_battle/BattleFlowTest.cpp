/*
 * Plays battles without a window by stepping Battle in fixed time steps and recording what its
 * callbacks and effects report. The callbacks write into the global g, which the fixture clears
 * before each test; Start seeds the random numbers and builds the battle, and Play then alternates
 * shots with Update until a win or a loss is reported. Battle keeps its turn, fields and shot in
 * static members, so only one battle may exist at a time. The tests read those members directly,
 * and one sets them by hand.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "BattleTestSupport.h"
#include "game/Battle.h"
#include "game/Camera.h"
#include "game/CannonShot.h"
#include "game/Random.h"

namespace {

const float kDt = 1.0f / 30.0f;

// What the six callbacks reported, in order.
struct Reports {
    // Only the fleet, map and turn reports are listed here; hover, win and loss leave no entry.
    std::vector<std::string> order;
    std::vector<bool> turns;
    int fleetStatus[2][4] = {};
    // Maps are indexed y * 10 + x, while the shot log and the field's cells use x * 10 + y. Cell
    // (2, 3) is 32 here and 23 there.
    int maps[2][100] = {};
    int mapsCalls = 0;
    int wins = 0, losses = 0, score = -1, expectedScore = -1;
    // Once set it stays set, so a ship shown in a single report is caught even if the next map
    // hides it again.
    bool opponentMapShowedShip = false;
    int hover[2] = {0, 0};
};
// Global because the callbacks are free functions that take no context argument.
Reports g;

void OnFleetStatus(int player[4], int opponent[4]) {
    g.order.push_back("fleet");
    for (int i = 0; i < 4; ++i) {
        g.fleetStatus[0][i] = player[i];
        g.fleetStatus[1][i] = opponent[i];
    }
}
void OnMaps(int player[100], int opponent[100]) {
    g.order.push_back("maps");
    ++g.mapsCalls;
    for (int i = 0; i < 100; ++i) {
        g.maps[0][i] = player[i];
        g.maps[1][i] = opponent[i];
        if (opponent[i] == 3) g.opponentMapShowedShip = true;
    }
}
void OnTurn(bool mayShoot) {
    g.order.push_back("turn");
    g.turns.push_back(mayShoot);
}
void OnHover(int x, int y) {
    g.hover[0] = x;
    g.hover[1] = y;
}
// The score the rules give: 100 for every unhit cell of the player's ships afloat.
int ExpectedScore() {
    // A galley of four cells with one hit adds 300, and a sunk ship adds nothing. An untouched
    // fleet of 20 cells gives 2000.
    int score = 0;
    for (const CShip* ship : Battle::playerField->ships)
        if (!ship->IsSunk())
            for (int i = 0; i < ship->GetLength(); ++i) score += ship->IsCellHit(i) ? 0 : 100;
    return score;
}
void OnWin(int score) {
    ++g.wins;
    g.score = score;
    // Worked out inside the callback, from the hits the player's ships carry at the moment the win
    // is reported.
    g.expectedScore = ExpectedScore();
}
void OnLose() { ++g.losses; }

class BattleFlow : public testing::Test {
protected:
    void SetUp() override { g = Reports(); }

    void Start(unsigned int seed) {
        // Seeding comes before the constructor, so numbers drawn while the battle is built repeat
        // with the seed as well.
        Random::Seed(seed);
        fx = new RecordingEffects;
        // With a single reset(new Battle(...)) the new battle would be constructed first and the
        // old one destroyed after it, touching the static state the new one had just set up.
        battle.reset();  // one battle at a time: its state is shared
        battle.reset(new Battle(nullptr, &camera, true, &fleet.list, nullptr, 0, 1, OnFleetStatus, OnMaps, OnTurn,
                                OnHover, OnWin, OnLose, fx));
    }

    // The first untouched cell of the opponent's field with (or without) a ship.
    static bool FindCell(bool withShip, int* x, int* y) {
        for (int cx = 0; cx < 10; ++cx)
            for (int cy = 0; cy < 10; ++cy) {
                const BattleCell& c = Battle::opponentField->Cell(cx, cy);
                if (c.state == Untouched && (c.ship != nullptr) == withShip) {
                    *x = cx;
                    *y = cy;
                    return true;
                }
            }
        // When no cell of the wanted kind is left, the computer's targeting picks one, so the
        // player can still shoot.
        return FindAnyCell(x, y);
    }
    static bool FindAnyCell(int* x, int* y) { return Battle::ChooseComputerTarget(1, x, y); }

    struct Log {
        std::vector<std::pair<int, int>> shots;  // (shooter, cell) in order
        std::vector<float> computerWaits;        // from ComputerToShoot to the shot
        float gameOverAt = -1, endAt = -1;
        // These flags start true and are cleared by a shot that should have been refused. They
        // also stay true if the situation never came up, so a test should check only those its
        // battle reaches.
        bool refusedDuringFlight = true, refusedDuringComputer = true, refusedDuringPause = true;
        bool shownBeforeLanding = true;
    };

    // Runs frames until the battle ends; the player shoots whenever it may, at the cell chosen.
    Log Play(const std::function<bool(int*, int*)>& choose, float limit = 3600.0f) {
        Log log;
        float t = 0, computerSince = -1;
        // The limit is in simulated seconds. It ends a battle that never finishes, and the win and
        // loss counts then fail the test.
        while (g.wins + g.losses == 0 && t < limit) {
            // The turn at the start of the frame, read before any shot or update, so the checks
            // below can tell which change this frame made.
            const int before = Battle::turnState;
            if (Battle::gameOver) {
                int x = 0, y = 0;
                if (FindAnyCell(&x, &y) && battle->TryPlayerShot(x, y)) log.refusedDuringPause = false;
            } else if (Battle::turnState == Battle::PlayerToShoot) {
                int x = 0, y = 0;
                if (choose(&x, &y)) {
                    CShip* target = Battle::opponentField->Cell(x, y).ship;
                    // Asked before the shot, while the target cell is still unhit.
                    const bool sinks = target && target->WouldSink(x, y);
                    EXPECT_TRUE(battle->TryPlayerShot(x, y));
                    log.shots.push_back({0, x * 10 + y});
                    // A ship about to sink must become visible as soon as the shot is fired, not
                    // when the ball lands.
                    if (sinks && !target->IsVisible()) log.shownBeforeLanding = false;
                    // Aims at another column, so the refusal does not depend on repeating the cell
                    // just fired at.
                    if (battle->TryPlayerShot(x == 0 ? 1 : 0, y)) log.refusedDuringFlight = false;
                }
            } else if (Battle::turnState == Battle::ComputerToShoot) {
                int x = 0, y = 0;
                if (FindAnyCell(&x, &y) && battle->TryPlayerShot(x, y)) log.refusedDuringComputer = false;
            }
            const bool wasOver = Battle::gameOver;
            battle->Update(kDt);
            t += kDt;
            if (g.wins + g.losses) {
                log.endAt = t;
                break;
            }
            if (!wasOver && Battle::gameOver) log.gameOverAt = t;
            // Also starts again when a computer hit lands and the turn stays with it, so each wait
            // is measured from its own beginning.
            if (Battle::turnState == Battle::ComputerToShoot && before != Battle::ComputerToShoot) computerSince = t;
            // The computer fires inside Update, so its shot is recognised by the change of turn
            // state. A turn that began at t = 5 and fires at t = 7 logs a wait of 2.
            if (before == Battle::ComputerToShoot && Battle::turnState == Battle::ShotInFlight) {
                log.computerWaits.push_back(t - computerSince);
                log.shots.push_back({1, Battle::shot->targetX * 10 + Battle::shot->targetY});
            }
        }
        return log;
    }

    // The battle is given pointers to the fleet list and the camera. Members are destroyed in
    // reverse order, so declaring the battle last makes it go first.
    LayoutFleet fleet;
    Camera camera;
    RecordingEffects* fx = nullptr;
    std::unique_ptr<Battle> battle;
};

TEST_F(BattleFlow, SetUpReportsAndFreezesTheTargetGrid) {
    Start(1);
    EXPECT_EQ(g.order, (std::vector<std::string>{"turn", "fleet", "maps"}));
    EXPECT_EQ(g.turns, (std::vector<bool>{true}));
    for (int i = 0; i < 4; ++i) {
        // Entry i counts the ships of i + 1 cells: four of one cell, three of two, two of three
        // and one of four.
        EXPECT_EQ(g.fleetStatus[0][i], 4 - i);
        EXPECT_EQ(g.fleetStatus[1][i], 4 - i);
    }
    EXPECT_EQ(g.maps[0][0], 3);  // layout code 0: the player's galley
    // Code 4 is the free cell between the galley on codes 0 to 3 and the next ship, which starts
    // at 5.
    EXPECT_EQ(g.maps[0][4], 0);
    EXPECT_FALSE(g.opponentMapShowedShip);
    EXPECT_EQ(Battle::turnState, Battle::PlayerToShoot);
    EXPECT_EQ(Battle::opponentField->GridAlpha(), 0x80);
    EXPECT_TRUE(Battle::opponentField->fadeFrozen);
    for (const CShip* s : Battle::playerField->ships) EXPECT_TRUE(s->IsVisible());
    for (const CShip* s : Battle::opponentField->ships) EXPECT_FALSE(s->IsVisible());
    EXPECT_GE(Battle::riggingTimer, 3.0f);
    EXPECT_LE(Battle::riggingTimer, 6.0f);
    g.order.clear();
    battle->RestoreTurn();
    EXPECT_EQ(g.order, (std::vector<std::string>{"turn", "fleet", "maps"}));
}

TEST_F(BattleFlow, RefusedShots) {
    Start(2);
    EXPECT_FALSE(battle->TryPlayerShot(-1, 0));
    EXPECT_FALSE(battle->TryPlayerShot(0, 10));
    int x = 0, y = 0;
    // Water is needed here: a hit would keep the turn with the player, and the computer's turn
    // could not be tested below.
    ASSERT_TRUE(FindCell(false, &x, &y));
    ASSERT_TRUE(battle->TryPlayerShot(x, y));
    EXPECT_EQ(g.turns.back(), false);
    EXPECT_EQ(fx->cues, (std::vector<std::string>{"PlayerShoot", "PlayerWhizzLong"}));
    EXPECT_EQ(fx->shootSmoke.size(), 3u);
    EXPECT_FALSE(battle->TryPlayerShot(x == 9 ? 0 : 9, y));  // a ball is in flight
    while (Battle::turnState == Battle::ShotInFlight) battle->Update(kDt);
    EXPECT_EQ(Battle::opponentField->Cell(x, y).state, static_cast<DWORD>(Missed));
    EXPECT_FALSE(Battle::opponentField->fadeFrozen);
    EXPECT_EQ(fx->Count("Miss"), 1);
    EXPECT_EQ(fx->splashes, 1);
    EXPECT_EQ(g.maps[1][y * 10 + x], 1);
    EXPECT_EQ(Battle::turnState, Battle::ComputerToShoot);
    EXPECT_EQ(g.turns.back(), false);
    EXPECT_FALSE(battle->TryPlayerShot(x == 9 ? 0 : 9, y));  // the computer's turn
    // The turn is handed back by hand, so that only the state of the cell is left as a reason to
    // refuse.
    Battle::turnState = Battle::PlayerToShoot;
    Battle::shooter = 0;
    EXPECT_FALSE(battle->TryPlayerShot(x, y));  // already shot at
    battle->SetHoverCell(2, 3);
    EXPECT_EQ(g.hover[0], 2);
    EXPECT_EQ(g.hover[1], 3);
}

TEST_F(BattleFlow, APeersShotOffTheFieldIsRefused) {
    Start(2);
    const int before = Battle::turnState;
    // Each side of the field is crossed once. (0, 10) matters most: x * 10 + y gives 10, a valid
    // index belonging to cell (1, 0), so a check on the index alone would let it through.
    for (const auto& cell : {std::pair<int, int>{-1, 0}, {10, 0}, {0, -1}, {0, 10}, {1 << 20, 3}}) {
        EXPECT_FALSE(battle->ShootTwin(cell.first, cell.second)) << cell.first << "," << cell.second;
        EXPECT_EQ(Battle::turnState, before);
        EXPECT_TRUE(fx->cues.empty());
    }
    // A shot on the field flies as the opponent's, without muzzle smoke.
    EXPECT_TRUE(battle->ShootTwin(9, 9));
    EXPECT_EQ(Battle::turnState, Battle::ShotInFlight);
    EXPECT_EQ(Battle::shot->targetX, 9);
    EXPECT_EQ(Battle::shot->targetY, 9);
    EXPECT_TRUE(fx->shootSmoke.empty());
}

TEST_F(BattleFlow, MouseAimsAndFiresAtTheCellUnderIt) {
    // ScreenOf cuts to whole pixels; a large viewport keeps that error small against a cell.
    camera.SetViewport(2000, 2000);
    camera.Rotate(10.0f, 0.0f, true);  // straight down on both fields
    Start(5);
    CVector3 c;
    Battle::opponentField->CellToWorld(&c, 6, 2);
    const POINT onCell = ScreenOf(camera, c);
    battle->OnMouseMove(&camera, onCell);
    EXPECT_EQ(g.hover[0], 6);
    EXPECT_EQ(g.hover[1], 2);
    EXPECT_EQ(Battle::opponentField->GridAlpha(), 0x80);  // frozen fully shown until the first landing
    Battle::playerField->CellToWorld(&c, 6, 2);
    battle->OnMouseMove(&camera, ScreenOf(camera, c));  // over the player's own field
    EXPECT_EQ(g.hover[0], -1);
    EXPECT_EQ(g.hover[1], -1);
    battle->OnPlayerClick(&camera, ScreenOf(camera, c));
    EXPECT_EQ(Battle::turnState, Battle::PlayerToShoot);
    battle->OnPlayerClick(&camera, onCell);
    EXPECT_EQ(Battle::turnState, Battle::ShotInFlight);
    EXPECT_EQ(Battle::shot->targetX, 6);
    EXPECT_EQ(Battle::shot->targetY, 2);
    // 99 is neither a cell coordinate nor the -1 of no cell, so any hover report would overwrite
    // it visibly.
    g.hover[0] = 99;
    battle->OnMouseMove(&camera, onCell);  // no aiming while the ball flies
    EXPECT_EQ(g.hover[0], 99);
    while (Battle::turnState == Battle::ShotInFlight) battle->Update(kDt);
    EXPECT_NE(Battle::opponentField->Cell(6, 2).state, static_cast<DWORD>(Untouched));
}

TEST_F(BattleFlow, PlayerWinsUntouched) {
    Start(3);
    const Log log = Play([](int* x, int* y) { return FindCell(true, x, y); });
    EXPECT_EQ(g.wins, 1);
    EXPECT_EQ(g.losses, 0);
    // The computer never gets a turn, so all 20 cells of the player's fleet count 100 each.
    EXPECT_EQ(g.score, 2000);
    EXPECT_EQ(log.shots.size(), 20u);  // every shot a hit: the turn never passes
    EXPECT_TRUE(log.computerWaits.empty());
    // The result is reported 15 seconds after the last ship sinks, give or take two frames.
    EXPECT_NEAR(log.endAt - log.gameOverAt, 15.0f, 2 * kDt);
    EXPECT_TRUE(log.refusedDuringFlight);
    EXPECT_TRUE(log.refusedDuringPause);
    EXPECT_TRUE(log.shownBeforeLanding);
    EXPECT_FALSE(g.opponentMapShowedShip);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(g.fleetStatus[1][i], 0);
    EXPECT_EQ(fx->Count("Destroy"), 10);
    EXPECT_EQ(fx->debris, 20);
    EXPECT_GT(fx->Count("Rigging1") + fx->Count("Rigging2"), 0);
    EXPECT_FALSE(camera.m_bAutoOrbit);
}

TEST_F(BattleFlow, ComputerWinsWhenThePlayerOnlyFindsWater) {
    Start(4);
    const Log log = Play([](int* x, int* y) { return FindCell(false, x, y); });
    EXPECT_EQ(g.losses, 1);
    EXPECT_EQ(g.wins, 0);
    // Without this the loop below would pass on an empty list.
    ASSERT_FALSE(log.computerWaits.empty());
    for (float wait : log.computerWaits) EXPECT_NEAR(wait, 2.0f, 1.5f * kDt);
    // A hit keeps the turn: the computer fires twice in a row somewhere.
    bool twice = false;
    for (size_t i = 1; i < log.shots.size(); ++i) twice |= log.shots[i].first == 1 && log.shots[i - 1].first == 1;
    EXPECT_TRUE(twice);
    EXPECT_EQ(log.shots.back().first, 1);
    EXPECT_TRUE(log.refusedDuringComputer);
    EXPECT_TRUE(log.refusedDuringPause);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(g.fleetStatus[0][i], 0);
    for (const CShip* s : Battle::opponentField->ships) EXPECT_TRUE(s->IsVisible());
    EXPECT_FALSE(g.opponentMapShowedShip);
}

TEST_F(BattleFlow, SeededBattlesBothSidesTargeting) {
    int wins = 0, losses = 0;
    std::vector<std::pair<int, int>> firstLog;
    for (unsigned int seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        // SetUp runs once per test, not once per seed. With the old win or loss still counted,
        // Play would return before its first frame.
        g = Reports();
        Start(seed * 7919);
        const Log log = Play([](int* x, int* y) { return Battle::ChooseComputerTarget(1, x, y); });
        ASSERT_EQ(g.wins + g.losses, 1);
        wins += g.wins;
        losses += g.losses;
        EXPECT_EQ(log.shots.front().first, 0);
        std::set<int> shot[2];
        // insert reports false for a cell already in the set, so a side that fires twice at one
        // cell fails here.
        for (const auto& s : log.shots) EXPECT_TRUE(shot[s.first].insert(s.second).second);
        EXPECT_LE(shot[0].size(), 100u);
        EXPECT_LE(shot[1].size(), 100u);
        EXPECT_EQ(log.shots.back().first, g.wins ? 0 : 1);  // the winner fired last
        if (g.wins) {
            EXPECT_EQ(g.score, g.expectedScore);
        }
        EXPECT_FALSE(g.opponentMapShowedShip);
        if (seed == 1) firstLog = log.shots;
    }
    // Both outcomes must occur among the 20 seeds, or the checks that depend on the winner would
    // have covered one side only.
    EXPECT_GT(wins, 0);
    EXPECT_GT(losses, 0);
    // The same seed replays the same battle.
    g = Reports();
    // 7919 is the seed the loop used for its first battle, 1 * 7919.
    Start(7919);
    EXPECT_EQ(Play([](int* x, int* y) { return Battle::ChooseComputerTarget(1, x, y); }).shots, firstLog);
}

}  // namespace
