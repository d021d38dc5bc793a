// Plays seeded games of the computer's targeting against random fleets and reports how many shots
// it needs to sink a whole fleet, and how fast it decides.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "game/Battle.h"
#include "game/BattleField.h"
#include "game/CShip.h"
#include "game/Random.h"

namespace {

const int kGames = 10000;

}  // namespace

int main() {
    std::vector<int> shots;
    shots.reserve(kGames);
    long long decisions = 0;
    std::chrono::steady_clock::duration deciding{};
    for (int game = 0; game < kGames; ++game) {
        // Reseeding per game, from 1 to 10000, makes a game's random sequence independent of how
        // many numbers the earlier games drew.
        Random::Seed(static_cast<unsigned int>(game + 1));
        BattleField field(0, 0.025f, 40.0f, CVector3(-22.0f, 0.0f, 0.0f));
        field.CreateRandomFleet(nullptr, 0);
        int n = 0;
        while (!field.AllShipsSunk()) {
            int x = 0, y = 0;
            // Only the choice of target is timed; laying out the fleet and applying the shot are
            // not.
            const auto start = std::chrono::steady_clock::now();
            const bool found = Battle::ChooseTarget(field, &x, &y);
            deciding += std::chrono::steady_clock::now() - start;
            ++decisions;
            // Without a target the game stops early, but its shots so far are still recorded
            // below.
            if (!found) break;
            ++n;
            // The outcome must be recorded before the next turn, because the field is all that
            // ChooseTarget is given to decide from.
            BattleCell& cell = field.Cell(x, y);
            if (cell.ship)
                cell.ship->OnHit(nullptr, x, y);
            else
                cell.state = Missed;
        }
        shots.push_back(n);
    }
    std::sort(shots.begin(), shots.end());
    double sum = 0;
    for (int s : shots) sum += s;
    const double seconds = std::chrono::duration<double>(deciding).count();
    std::printf("mean shots: %.2f\n", sum / kGames);
    // The indexes rely on the sort above: 5000 is the upper of the two middle games, and 9500
    // marks the 95th percentile.
    std::printf("median shots: %d\n", shots[kGames / 2]);
    std::printf("p95 shots: %d\n", shots[static_cast<size_t>(kGames * 0.95)]);
    std::printf("max shots: %d\n", shots.back());
    std::printf("decisions per second: %.0f\n", seconds > 0 ? decisions / seconds : 0.0);
    return 0;
}
