/*
 * Plays a battle from a list of steps, each a function called again and again until it returns
 * true. Shots go to cells chosen by reading the enemy field, so a miss, a hit and a sinking come
 * when wanted. Captures between them store the frame and the camera's yaw under the step's name.
 * The steps point back to this object and share its remembered hit cell, so it must outlive them
 * and their order matters.
 */
#include "BattleMoments.h"

#include <memory>

#include "game/Battle.h"
#include "game/Camera.h"
#include "game/BattleField.h"
#include "game/CShip.h"

namespace {

bool PlayerMayShoot()
{
    return g_pBattle && Battle::turnState == Battle::PlayerToShoot && Battle::shooter == 0 && !Battle::gameOver;
}

const BattleCell& EnemyCell(int x, int y) { return Battle::opponentField->Cell(x, y); }

// The untouched enemy cell closest to the field's centre for which `want` holds.
bool Nearest(std::function<bool(const BattleCell&)> want, int* cx, int* cy)
{
    int best = 1 << 30;
    for (int x = 0; x < BattleField::CELLS; ++x)
        for (int y = 0; y < BattleField::CELLS; ++y) {
            // Squared distance in half cells, to stay with whole numbers: the centre lies at 4.5,
            // so (4,4) gives 1 + 1 = 2 and (0,0) gives 81 + 81 = 162. Of the four middle cells at
            // 2, the strict comparison keeps the first, (4,4).
            const int d = (2 * x - 9) * (2 * x - 9) + (2 * y - 9) * (2 * y - 9);
            if (EnemyCell(x, y).state == Untouched && want(EnemyCell(x, y)) && d < best) {
                best = d;
                *cx = x;
                *cy = y;
            }
        }
    // With no cell found, cx and cy keep the caller's values.
    return best < (1 << 30);
}

}  // namespace

GameHarness::Step BattleMoments::After(const std::string& name, double seconds, std::function<void(GameHarness&)> act)
{
    // Held by pointer because copies of the step's function must share it, and the lambda could
    // not change a plain captured value; -1 stands for not yet begun.
    auto start = std::make_shared<double>(-1);
    return {name,
        [=](GameHarness& g) {
            const double now = g.m_fTime * 0.001;  // the game's clock counts milliseconds
            if (*start < 0)
                *start = now;
            if (now - *start < seconds)
                return false;
            act(g);
            return true;
        },
        2000};
}

GameHarness::Step BattleMoments::Capture(const std::string& name, double seconds)
{
    return After(name, seconds, [this, name](GameHarness& g) {
        frames[name] = GrabFrame(g);
        yaws[name] = g.GetCamera() ? g.GetCamera()->m_fYaw : 0.0f;
        frames[name].SavePng(m_strFolder + "/" + name + ".png");
    });
}

GameHarness::Step BattleMoments::Fire(const std::string& name, std::function<bool(int*, int*)> pick)
{
    // Remembers the cell shot at, so that the step shoots once and its later calls just wait for
    // that cell to change.
    auto fired = std::make_shared<std::pair<int, int>>(-1, -1);
    return {name,
        [=](GameHarness&) {
            if (fired->first < 0) {
                int x = -1, y = -1;
                if (!PlayerMayShoot() || !pick(&x, &y))
                    return false;
                *fired = {x, y};
                CBrinewar::ShootAt(x, y);
            }
            return EnemyCell(fired->first, fired->second).state != Untouched;
        },
        4000};
}

GameHarness::Step BattleMoments::FireUntil(const std::string& name, std::function<bool()> done,
    std::function<bool(const BattleCell&)> target)
{
    return {name,
        [=](GameHarness&) {
            // No shot is remembered here: a call picks afresh from the cells still untouched, and
            // when none fits it waits for `done`.
            if (done())
                return true;
            int x = -1, y = -1;
            if (PlayerMayShoot() && Nearest(target, &x, &y))
                CBrinewar::ShootAt(x, y);
            return false;
        },
        20000};
}

std::vector<GameHarness::Step> BattleMoments::Steps()
{
    // The comma expression stores the cell and yields true; && keeps it from running when no such
    // cell is left.
    auto longest = [this](int* x, int* y) {
        return Nearest([](const BattleCell& c) { return c.ship && c.ship->GetLength() == 4; }, x, y) &&
            (m_nHitCell[0] = *x, m_nHitCell[1] = *y, true);
    };
    return {
        {"battle", [](GameHarness& g) {
             g.StartGame(true, nullptr, nullptr, NATION_ENGLAND, NATION_HOLLAND);
             return g_pBattle != nullptr;
         }},
        Capture("start", 3.0),
        Capture("start+0.25s", 0.25),
        Fire("a miss", [](int* x, int* y) {
            return Nearest([](const BattleCell& c) { return c.ship == nullptr; }, x, y);
        }),
        Capture("miss", 0.2),
        Capture("miss+0.25s", 0.25),
        Fire("a hit", longest),
        Capture("hit", 0.3),
        FireUntil("the ship's other cells", [this]() { return EnemyCell(m_nHitCell[0], m_nHitCell[1]).ship->IsSinking(); },
            [this](const BattleCell& c) { return c.ship == EnemyCell(m_nHitCell[0], m_nHitCell[1]).ship; }),
        Capture("sink", 2.0),
        FireUntil("the rest of the fleet", []() { return Battle::gameOver != 0; },
            [](const BattleCell& c) { return c.ship != nullptr; }),
        Capture("orbit", 4.0),
        Capture("orbit+8s", 8.0),
    };
}
