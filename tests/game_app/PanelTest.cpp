// What the in-game panel shows of the battle: the nations a battle starts with, and the same
// maps, fleet counts, turn and nations on the panel made anew by a display-mode change.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "GameFolder.h"
#include "GameHarness.h"
#include "Lum/controls/lufleetpanel.h"
#include "Lum/controls/lushipicon.h"
#include "Lum/dialogs/dialoggameui.h"
#include "Lum/dialogs/dialogmap.h"
#include "Lum/lusystem.h"
#include "game/Battle.h"
#include "game/BattleField.h"
#include "game/CShip.h"

namespace {

// Everything the panel shows of a battle.
struct PanelView {
    std::vector<int> own, enemy;  // the map's cells
    std::vector<int> afloat;  // ship icons alive, both sides by class
    bool aiming = false;  // the player may aim on the map: the player's turn
    int playerNation = -1, opponentNation = -1;

    static PanelView Of(const LUDialogGameUI& panel)
    {
        PanelView v;
        const LUDialogMap* map = panel.GetMap();
        v.own.assign(map->GetOwnGrid(), map->GetOwnGrid() + LUDialogMap::CELL_COUNT);
        v.enemy.assign(map->GetEnemyGrid(), map->GetEnemyGrid() + LUDialogMap::CELL_COUNT);
        for (int side = 0; side < LUFleetPanel::SIDES; ++side)
            for (int shipClass = 0; shipClass < LUFleetPanel::CLASSES; ++shipClass) {
                int alive = 0;
                for (const LUShipIcon* icon : panel.GetFleetPanel()->Icons(side, shipClass))
                    alive += icon->IsAlive();
                v.afloat.push_back(alive);
            }
        v.aiming = map->IsAiming();
        v.playerNation = panel.GetPlayerNation();
        v.opponentNation = panel.GetOpponentNation();
        return v;
    }

    int Count(const std::vector<int>& cells, int code) const
    {
        int n = 0;
        for (int c : cells)
            n += c == code;
        return n;
    }

    bool operator==(const PanelView& o) const
    {
        return own == o.own && enemy == o.enemy && afloat == o.afloat && aiming == o.aiming &&
            playerNation == o.playerNation && opponentNation == o.opponentNation;
    }

    std::string Describe() const
    {
        std::ostringstream out;
        out << "own map: " << Count(own, LUDialogMap::CELL_SHIP) << " ships, " << Count(own, LUDialogMap::CELL_HIT)
            << " hits, " << Count(own, LUDialogMap::CELL_MISS) << " misses; enemy map: "
            << Count(enemy, LUDialogMap::CELL_HIT) << " hits, " << Count(enemy, LUDialogMap::CELL_MISS)
            << " misses; afloat:";
        for (int n : afloat)
            out << " " << n;
        out << "; aiming " << aiming << "; nations " << playerNation << " and " << opponentNation;
        return out.str();
    }
};

// An untouched cell of an enemy one-cell ship: a shot there sinks it.
bool FindEnemyYacht(int* x, int* y)
{
    for (*x = 0; *x < BattleField::CELLS; ++*x)
        for (*y = 0; *y < BattleField::CELLS; ++*y) {
            const BattleCell& cell = Battle::opponentField->Cell(*x, *y);
            if (cell.ship && cell.ship->GetLength() == 1 && cell.state == Untouched)
                return true;
        }
    *x = *y = -1;
    return false;
}

}  // namespace

TEST(GamePanel, EachBattleHandsItsNationsToThePanel)
{
    struct Nations {
        int player, opponent;
    };
    // Each differs from the one before on both sides; the computer may take the player's nation
    // or none.
    const std::vector<Nations> battles = {{NATION_ENGLAND, NATION_FRANCE}, {NATION_SPAIN, NATION_SPAIN},
        {NATION_HOLLAND, NATION_NEUTRAL}, {NATION_PORTUGAL, NATION_ENGLAND}};
    GameHarness game;
    std::vector<GameHarness::Step> steps;
    for (const Nations& n : battles)
        steps.push_back(GameHarness::After("a battle", 3, [n](GameHarness& g) {
            g.StartGame(true, nullptr, nullptr, n.player, n.opponent);
            EXPECT_EQ(g_pGameUI->GetPlayerNation(), n.player) << n.player << " against " << n.opponent;
            EXPECT_EQ(g_pGameUI->GetOpponentNation(), n.opponent) << n.player << " against " << n.opponent;
        }));
    ASSERT_EQ(game.Play(steps), 0);
    EXPECT_EQ(game.FailedStep(), "");
}

TEST(GamePanel, ANewModeBehindTheMenuShowsTheBattleOnTheNewPanel)
{
    GameFolder folder("panel_mode_change");
    folder.CopySettings();
    folder.LinkArchive();
    GameHarness game(folder.Path());
    PanelView before;
    int yachtX = -1, yachtY = -1;
    std::vector<GameHarness::Step> steps = {
        GameHarness::StartBattle(NATION_PORTUGAL, NATION_FRANCE),
        GameHarness::After("sink an enemy yacht", 5,
            [&](GameHarness&) {
                ASSERT_TRUE(FindEnemyYacht(&yachtX, &yachtY));
                EXPECT_TRUE(g_pBattle->TryPlayerShot(yachtX, yachtY));
            }),
        {"sunk, and the player's turn again",
            [&](GameHarness&) {
                return yachtX < 0 || (Battle::opponentField->Cell(yachtX, yachtY).state == Hit &&
                                         Battle::turnState == Battle::PlayerToShoot);
            },
            3000},
        {"Escape", [&](GameHarness& g) {
             before = PanelView::Of(*g_pGameUI);
             // What the new panel must not show by chance: a fresh one has none of it.
             EXPECT_EQ(before.Count(before.enemy, LUDialogMap::CELL_HIT), 1) << before.Describe();
             EXPECT_GT(before.Count(before.own, LUDialogMap::CELL_SHIP), 0) << before.Describe();
             EXPECT_EQ(before.afloat[LUFleetPanel::CLASSES], 3) << "enemy yachts afloat";
             EXPECT_TRUE(before.aiming);
             g.Key(VK_ESCAPE);
             return true;
         }},
        {"in the menu, Apply a new mode", [&](GameHarness& g) {
             if (g.m_nAppState != APPSTATE_MENU)
                 return false;
             EXPECT_TRUE(GameSettings::WriteSettings(folder.Path() + "/settings.xml", g.ModeId(1024, 768, 32), 800,
                 1000));
             g.GetLUSystem()->m_bVideoModeChangeRequested = true;
             return true;
         }},
        {"the new panel", [&](GameHarness& g) {
             EXPECT_EQ(g.m_nWidth, 1024u);
             const PanelView after = PanelView::Of(*g_pGameUI);
             EXPECT_TRUE(after == before) << "before: " << before.Describe() << "\nafter:  " << after.Describe();
             return true;
         }},
    };
    ASSERT_EQ(game.Play(steps), 0);
    EXPECT_EQ(game.FailedStep(), "");
}
