// The real game in a battle against the computer, with the map open: aimed and fired at from the
// map by posted mouse messages, then the frame saved and read back by its pixels, and the names'
// contrast measured on it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../game_app/GameHarness.h"
#include "Lum/dialogs/dialoggameui.h"
#include "Lum/dialogs/dialogmap.h"
#include "Lum/lupoint.h"
#include "PanelFrame.h"
#include "game/Battle.h"

namespace {

// The centre of an enemy cell of the map, in screen pixels.
LUPoint EnemyCell(int x, int y) {
    const LUPoint origin = LUPoint::FromDesign(654 + 193, 45);
    const LUPoint step = LUPoint::FromDesign(15 * x + 7, 15 * y + 7);
    return {origin.x + step.x, origin.y + step.y};
}

struct Shot {
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
    const uint8_t* At(int x, int y) const { return &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    // A design point on this frame; the GUI system that knows the scale is gone once the game ends.
    LUPoint Design(int x, int y) const { return {int(float(x) * float(width) / 1024.0f), int(float(y) * float(height) / 768.0f)}; }
};

TEST(BattleWithTheMap, AimFireAndLookAtTheFrame) {
    GameHarness game;
    Shot withNames, withoutNames;
    LUPoint aimed, shot;
    int shotCode = -1, namesGoneAt = 0;
    std::vector<GameHarness::Step> steps = {
        {"battle", [](GameHarness& g) {
             g.SetPlayerName("Nadia");
             g.StartGame(true, nullptr, nullptr, NATION_ENGLAND, NATION_HOLLAND);
             g.SetOpponentName("Computer");
             return true;
         }},
        {"settle", [](GameHarness& g) { return g.frames >= 10; }},
        {"aim at (2, 3)", [&](GameHarness& g) {
             shot = EnemyCell(2, 3);
             g.MoveTo(shot.x, shot.y);
             return true;
         }},
        {"aimed", [](GameHarness&) { return g_pMapDialog && g_pMapDialog->GetAimedX() == 2; }},
        {"fire", [&](GameHarness& g) {
             g.Click(shot.x, shot.y);
             return true;
         }},
        {"landed and the player's turn again",
         [&](GameHarness&) {
             shotCode = g_pMapDialog->GetEnemyGrid()[2 + 10 * 3];
             return shotCode != LUDialogMap::CELL_EMPTY && Battle::turnState == Battle::PlayerToShoot;
         },
         3000},
        {"aim at (6, 5)", [&](GameHarness& g) {
             aimed = EnemyCell(6, 5);
             g.MoveTo(aimed.x, aimed.y);
             return true;
         }},
        {"aimed again", [](GameHarness& g) {
             return g_pMapDialog->GetAimedX() == 6 && g.frames % 2 == 0;
         }},
        {"frame with the names", [&](GameHarness& g) {
             EXPECT_TRUE(g.SaveBackBuffer(std::string(BRINEWAR_BINARY_DIR) + "/screens/battle_map.png"));
             EXPECT_TRUE(g.ReadBackBuffer(&withNames.width, &withNames.height, &withNames.pixels));
             g.SetPlayerName("");
             g.SetOpponentName("");
             namesGoneAt = g.frames;
             return true;
         }},
        {"frame without them", [&](GameHarness& g) {
             if (g.frames <= namesGoneAt) return false;
             EXPECT_TRUE(g.ReadBackBuffer(&withoutNames.width, &withoutNames.height, &withoutNames.pixels));
             return true;
         }},
    };
    ASSERT_EQ(game.Play(steps), 0) << game.FailedStep();
    ASSERT_FALSE(withNames.pixels.empty());
    std::printf("battle frame %d x %d; the shot at (2, 3) shows code %d\n", withNames.width, withNames.height, shotCode);

    // The aim mark's yellow frame along the top of (6, 5), left of the cursor; the landing's mark on
    // (2, 3), not the water.
    const LUPoint cellTop = {aimed.x - 4, aimed.y - withNames.Design(0, 7).y};
    const uint8_t* mark = withNames.At(cellTop.x, cellTop.y);
    EXPECT_GT(mark[0], 200);
    EXPECT_GT(mark[1], 170);
    EXPECT_LT(mark[2], 90);
    const uint8_t* landing = withNames.At(shot.x, shot.y);
    EXPECT_GT(std::abs(landing[0] - 158) + std::abs(landing[1] - 199) + std::abs(landing[2] - 209), 90)
        << int(landing[0]) << " " << int(landing[1]) << " " << int(landing[2]);

    // The names: what the frame with them changed, against what lies there without them.
    const struct {
        const char* name;
        int designX, designY;
        D3DCOLOR colour;
    } names[] = {{"Nadia", 320, 642, 0xFF0000FFu}, {"Computer", 700, 642, 0xFFFF0000u}};
    for (const auto& n : names) {
        const LUPoint at = withNames.Design(n.designX, n.designY);
        const LUPoint half = withNames.Design(64, 20);
        int ink = 0;
        double worst = 1e9;
        for (int y = at.y - 2; y < at.y + half.y; ++y)
            for (int x = at.x - half.x; x < at.x + half.x; ++x) {
                const uint8_t* a = withNames.At(x, y);
                const uint8_t* b = withoutNames.At(x, y);
                if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) < 48) continue;
                ++ink;
                worst = std::min(worst, Contrast(Luminance(n.colour), Luminance(b)));
            }
        std::printf("in the battle frame, \"%s\": %d pixels, least contrast %.2f\n", n.name, ink, worst);
        EXPECT_GT(ink, 50) << n.name;
        EXPECT_GE(worst, 4.5) << n.name;
    }
}

}  // namespace
