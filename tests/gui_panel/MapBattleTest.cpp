// The map wired to a battle through the game's callbacks, as the game wires them: the battle's
// reports fill the map and the fleet icons, and a shot from the map is held to the rules of a click.
#include <gtest/gtest.h>

#include <memory>

#include "../game_battle/BattleTestSupport.h"
#include "Lum/controls/lufleetpanel.h"
#include "Lum/controls/lushipicon.h"
#include "PanelRig.h"
#include "game/Battle.h"
#include "game/Random.h"

namespace {

class MapBattle : public testing::Test {
protected:
    void SetUp() override {
        Random::Seed(7);
        g_pGameUI = rig.panel.get();
        g_pBattle = new Battle(nullptr, &camera, true, &fleet.list, nullptr, 0, 1, &CBrinewar::OnFleetStatus,
                               &CBrinewar::OnMapsChanged, &CBrinewar::OnTurnChanged, &CBrinewar::OnHoverCell,
                               &CBrinewar::OnWin, &CBrinewar::OnLose);
    }
    void TearDown() override {
        delete g_pBattle;
        g_pBattle = nullptr;
        g_pGameUI = nullptr;
    }

    // The centre of an enemy cell on the 1024 x 768 map.
    static int CellX(int x) { return 847 + 15 * x + 7; }
    static int CellY(int y) { return 45 + 15 * y + 7; }

    // Frames until the ball has landed and the player may shoot again, whoever shot in between.
    void RunUntilPlayersTurn() {
        for (int frame = 0; frame < 3000 && Battle::turnState != Battle::PlayerToShoot; ++frame)
            g_pBattle->Update(1.0f / 30.0f);
    }

    PanelRig rig{1024, 768, nullptr, &CBrinewar::ShootAt, &CBrinewar::HoverAt};
    Camera camera;
    LayoutFleet fleet;
};

TEST_F(MapBattle, TheFirstReportsFillTheMapAndTheIcons) {
    LUDialogMap& map = rig.Map();
    EXPECT_TRUE(map.IsAiming()) << "the player shoots first";
    int ownShipCells = 0;
    for (int i = 0; i < 100; ++i) {
        ownShipCells += map.GetOwnGrid()[i] == LUDialogMap::CELL_SHIP;
        EXPECT_EQ(map.GetEnemyGrid()[i], LUDialogMap::CELL_EMPTY) << i;
    }
    EXPECT_EQ(ownShipCells, 20);
    for (int side = 0; side < 2; ++side)
        for (int shipClass = 0; shipClass < 4; ++shipClass)
            for (LUShipIcon* icon : rig.panel->GetFleetPanel()->Icons(side, shipClass)) EXPECT_TRUE(icon->IsAlive());
}

TEST_F(MapBattle, AShotFromTheMapFliesAndTheSameCellCannotBeShotAgain) {
    LUDialogMap& map = rig.Map();
    rig.panel->OnMouseMove(CellX(4), CellY(7), 0);
    EXPECT_EQ(Battle::hoverCell[0], 4) << "the 3D field's mark follows the map";
    EXPECT_EQ(Battle::hoverCell[1], 7);
    rig.panel->OnLButtonDown(CellX(4), CellY(7), 0);
    EXPECT_EQ(Battle::turnState, Battle::ShotInFlight);
    EXPECT_FALSE(map.IsAiming()) << "the shot ends the aiming at once";
    EXPECT_EQ(map.GetAimedX(), -1);

    RunUntilPlayersTurn();
    ASSERT_EQ(Battle::turnState, Battle::PlayerToShoot);
    EXPECT_NE(map.GetEnemyGrid()[4 + 10 * 7], LUDialogMap::CELL_EMPTY) << "the landing is on the map";
    EXPECT_TRUE(map.IsAiming());

    rig.panel->OnMouseMove(CellX(4), CellY(7), 0);
    EXPECT_EQ(map.GetAimedX(), -1);
    rig.panel->OnLButtonDown(CellX(4), CellY(7), 0);
    EXPECT_EQ(Battle::turnState, Battle::PlayerToShoot) << "nothing fired at the shot cell";
}

TEST_F(MapBattle, AStaleAimIsRefusedByTheBattle) {
    // The battle's own hover report may aim the map at a cell the rules refuse: the click goes to
    // the battle, which checks it as it checks a click in the field.
    rig.panel->OnMouseMove(CellX(0), CellY(0), 0);
    rig.panel->OnLButtonDown(CellX(0), CellY(0), 0);
    RunUntilPlayersTurn();
    ASSERT_EQ(Battle::turnState, Battle::PlayerToShoot);
    rig.panel->SetMapAim(0, 0);
    rig.panel->OnLButtonDown(CellX(5), CellY(5), 0);
    EXPECT_EQ(Battle::turnState, Battle::PlayerToShoot);
}

}  // namespace
