/*
 * Runs the rules and turns of one battle between two fields. A click or map choice, the computer's
 * choice or a peer's shot ends in Fire, which launches the ball; Update moves the ball and hands
 * it ResolveShot, which settles hit or miss and sets the landing flags. Update then keeps the turn
 * after a hit or passes it on after a miss. Setup must have created the fields and the ball before
 * other methods run, since they are used without a null check, while effects and the callbacks may
 * be null.
 */
#include "game/Battle.h"

#include "game/BattleEffects.h"
#include "game/BattleField.h"
#include "game/CShip.h"
#include "game/Camera.h"
#include "game/CannonShot.h"
#include "game/Random.h"

float Battle::riggingTimer = 0.0f;
float Battle::computerDelay = 0.0f;
float Battle::gameOverTimer = 0.0f;
BYTE Battle::gameOver = 0;
Battle::LoseCallback Battle::onLose = nullptr;
Battle::WinCallback Battle::onWin = nullptr;
Battle::HoverCallback Battle::onHover = nullptr;
Battle::TurnCallback Battle::onTurn = nullptr;
Battle::MapsCallback Battle::onMaps = nullptr;
Battle::FleetStatusCallback Battle::onFleetStatus = nullptr;
BattleEffects* Battle::effects = nullptr;
Camera* Battle::camera = nullptr;
CannonShot* Battle::shot = nullptr;
BYTE Battle::vsComputer = 0;
RenderContext* Battle::context = nullptr;
BattleField* Battle::playerField = nullptr;
BattleField* Battle::opponentField = nullptr;
int Battle::turnState = Battle::PlayerToShoot;
BYTE Battle::lastShotMissed = 0;
BYTE Battle::shotLanded = 0;
BYTE Battle::shotAcknowledged = 0;
// 0 while the player has the turn, 1 while the other side has it. TargetField and OwnField follow
// from it, and at the end of the battle it names the winner.
int Battle::shooter = 0;
int Battle::hoverCell[2] = {-1, -1};
int Battle::aimedCell[2] = {-1, -1};

namespace {

const float kFieldHeight = 0.025f;
const float kFieldSize = 40.0f;
const float kComputerDelay = 2.0f;
const float kGameOverPause = 15.0f;
const int kPointsPerCell = 100;

// With a non-negative draw this yields -1 to 1 in steps of 0.02: a draw of 75 gives 25 * 0.02 =
// 0.5.
float SmokeDraw() { return static_cast<float>(Random::Next() % 101 - 50) * 0.02f; }

}  // namespace

Battle::Battle(RenderContext* renderContext, Camera* sceneCamera, bool bVsComputer,
               const std::vector<CShipLayout*>* playerLayouts, const std::vector<CShipLayout*>* opponentLayouts,
               int playerNation, int opponentNation, FleetStatusCallback fleetStatus, MapsCallback maps,
               TurnCallback turn, HoverCallback hover, WinCallback win, LoseCallback lose, BattleEffects* fx) {
    context = renderContext;
    camera = sceneCamera;
    onFleetStatus = fleetStatus;
    onMaps = maps;
    onTurn = turn;
    onHover = hover;
    onWin = win;
    onLose = lose;
    effects = fx;
    vsComputer = bVsComputer ? 1 : 0;
    shooter = 0;
    Setup(playerLayouts, opponentLayouts, playerNation, opponentNation);
}

Battle::~Battle() {
    delete playerField;
    delete opponentField;
    delete effects;
    delete shot;
    playerField = opponentField = nullptr;
    effects = nullptr;
    shot = nullptr;
}

float Battle::DrawRiggingTimer() {
    // A draw of 15000 becomes 0.5, then 1.5 * 1.5 + 3 = 5.25; non-negative draws keep the result
    // between 3 and 6.
    return (static_cast<float>(Random::Next() % 20001 - 10000) * 0.0001f + 1.0f) * 1.5f + 3.0f;
}

void Battle::Setup(const std::vector<CShipLayout*>* playerLayouts, const std::vector<CShipLayout*>* opponentLayouts,
                   int playerNation, int opponentNation) {
    // With a size of 40 the fields span x from -42 to -2 and from 2 to 42, which leaves a strip of
    // 4 between them.
    playerField = new BattleField(0, kFieldHeight, kFieldSize, CVector3(-22.0f, 0.0f, 0.0f));
    opponentField = new BattleField(1, kFieldHeight, kFieldSize, CVector3(22.0f, 0.0f, 0.0f));
    shot = new CannonShot(context);

    // A null list becomes an empty one, which fails IsValidFleet and so ends in a random fleet.
    playerField->CreateFleetFromLayouts(context, playerLayouts ? *playerLayouts : std::vector<CShipLayout*>(),
                                        playerNation);
    if (!vsComputer && opponentLayouts)
        opponentField->CreateFleetFromLayouts(context, *opponentLayouts, opponentNation);
    else
        opponentField->CreateRandomFleet(context, opponentNation);

    // Both ways of creating a fleet leave its ships hidden, so the player's own must be shown
    // here.
    for (CShip* ship : playerField->ships)
        if (ship && !ship->IsSunk()) ship->SetVisible(true);
    for (CShip* ship : opponentField->ships)
        if (ship) ship->SetVisible(false);

    lastShotMissed = 0;
    shotLanded = 0;
    shotAcknowledged = vsComputer ? 0 : 1;
    gameOver = 0;
    gameOverTimer = 0.0f;
    computerDelay = 0.0f;
    turnState = PlayerToShoot;
    aimedCell[0] = aimedCell[1] = -1;
    riggingTimer = DrawRiggingTimer();

    Turn(true);
    ReportFleetStatus();
    ReportMaps();

    // The target grid stands fully visible until the first shot lands.
    if (!opponentField->fadeFrozen) {
        // While frozen, the field's Update leaves the fade alone and GridAlpha returns the full
        // value; ResolveShot ends this.
        opponentField->fadeFrozen = 1;
        opponentField->fade = Shown;
    }
}

BattleField* Battle::TargetField() { return shooter == 0 ? opponentField : playerField; }

BattleField* Battle::OwnField() { return shooter == 0 ? playerField : opponentField; }

void Battle::Turn(bool playerMayShoot) {
    if (onTurn) onTurn(playerMayShoot);
}

void Battle::PlayCue(const char* name) {
    if (effects) effects->PlayCue(name);
}

// PlayerToShoot is set only while shooter is 0, so shooter need not be tested as well.
bool Battle::PlayerMayShoot() { return !gameOver && turnState == PlayerToShoot; }

void Battle::ReportFleetStatus() {
    // Entry i counts the ships of length i + 1, so a fresh fleet reports 4, 3, 2, 1.
    int player[4], opponent[4];
    playerField->CountAfloatByLength(player);
    opponentField->CountAfloatByLength(opponent);
    if (onFleetStatus) onFleetStatus(player, opponent);
}

void Battle::ReportMaps() {
    int player[100], opponent[100];
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y) {
            const BattleCell& own = playerField->Cell(x, y);
            const BattleCell& target = opponentField->Cell(x, y);
            // 0 is open water, 1 a miss, 2 a hit and 3 an intact cell of an own ship; the hit is
            // tested first so that a damaged cell does not report 3. Cell (3, 2) goes to index 23.
            player[y * 10 + x] = own.state == Hit ? 2 : own.state == Missed ? 1 : (!own.empty ? 3 : 0);
            // The opponent's map never shows where its hidden ships lie.
            opponent[y * 10 + x] = target.state == Hit ? 2 : target.state == Missed ? 1 : 0;
        }
    if (onMaps) onMaps(player, opponent);
}

void Battle::RestoreTurn() {
    Turn(turnState == PlayerToShoot);
    ReportFleetStatus();
    ReportMaps();
}

int Battle::CountPlayerShipsAfloat() const { return playerField->CountShipsAfloat(); }

int Battle::CountOpponentShipsAfloat() const { return opponentField->CountShipsAfloat(); }

void Battle::OnPlayerClick(Camera* cam, POINT point) {
    if (!PlayerMayShoot()) return;
    int x = 0, y = 0;
    if (TargetField()->PickCell(static_cast<float>(point.x), static_cast<float>(point.y), *cam, &x, &y))
        TryPlayerShot(x, y);
}

void Battle::OnMouseMove(Camera* cam, POINT point) {
    if (!PlayerMayShoot()) return;
    BattleField* target = TargetField();
    int x = 0, y = 0;
    // A cell already shot at counts like a point off the field: no hover cell, and both grids fade
    // out. Repeating the fade calls on each move does no harm, since a fade already running in the
    // asked direction simply goes on.
    if (target->PickCell(static_cast<float>(point.x), static_cast<float>(point.y), *cam, &x, &y) &&
        target->Cell(x, y).state == Untouched) {
        hoverCell[0] = x;
        hoverCell[1] = y;
        target->FadeGridIn();
        OwnField()->FadeGridOut();
    } else {
        hoverCell[0] = hoverCell[1] = -1;
        playerField->FadeGridOut();
        opponentField->FadeGridOut();
    }
    if (onHover) onHover(hoverCell[0], hoverCell[1]);
}

bool Battle::TryPlayerShot(int x, int y) {
    if (!PlayerMayShoot() || !BattleField::Inside(x, y) || TargetField()->Cell(x, y).state != Untouched) return false;
    Shoot(x, y);
    return true;
}

void Battle::SetHoverCell(int x, int y) {
    if (turnState != PlayerToShoot) return;
    hoverCell[0] = x;
    hoverCell[1] = y;
    if (onHover) onHover(x, y);
}

void Battle::Shoot(int x, int y) { Fire(x, y, false); }

bool Battle::ShootTwin(int x, int y) {
    if (!BattleField::Inside(x, y)) return false;
    // The flags left by the last shot are cleared before the ball leaves, so Update cannot pass
    // the turn on until this one lands.
    shotLanded = 0;
    shotAcknowledged = 0;
    Fire(x, y, true);
    return true;
}

void Battle::SetAimedCell(int x, int y) {
    aimedCell[0] = x;
    aimedCell[1] = y;
}

// Launches the shooter's ball from one of its ships and closes the turn to input; the cell's state
// is left for ResolveShot. The shooter does not change here, so TargetField still names the same
// field at the landing.
void Battle::Fire(int x, int y, bool fromPeer) {
    BattleField* target = TargetField();
    float scale = 1.0f;
    const CVector3 muzzle = OwnField()->PickMuzzle(&scale);
    const CVector3 velocity = target->BallisticVelocity(muzzle, x, y);
    shot->Launch(true, fromPeer || shooter == 1, scale, CMatrix3(), muzzle, x, y, velocity);
    hoverCell[0] = hoverCell[1] = -1;

    // Puffs are made only for the local player's shots. The random numbers are drawn even without
    // effects, so the block takes twelve draws in either case.
    if (!fromPeer && shooter == 0) {
        for (int puff = 0; puff < 3; ++puff) {
            const float dz = SmokeDraw();
            const float dy = SmokeDraw() + 5.0f;
            const float dx = SmokeDraw();
            const float size = static_cast<float>(Random::Next() % 5) + 1.0f;
            if (effects) effects->AddShootSmoke(muzzle + CVector3(dx, dy, dz), size);
        }
    }
    playerField->FadeGridOut();
    opponentField->FadeGridOut();

    // A hidden ship that this ball sinks is seen as the ball arrives.
    CShip* ship = target->Cell(x, y).ship;
    if (ship && ship->WouldSink(x, y)) ship->SetVisible(true);

    if (shooter == 0) {
        PlayCue("PlayerShoot");
        PlayCue("PlayerWhizzLong");
    } else {
        PlayCue("OppShoot");
        PlayCue("OppWhizz");
    }
    // This makes PlayerMayShoot false and holds back the computer, so neither fires a second ball
    // before Update settles this one.
    turnState = ShotInFlight;
    Turn(false);
}

void Battle::ResolveShot(int x, int y) {
    shotLanded = 1;
    // Against the computer the landing is acknowledged at once; otherwise Update waits until
    // shotAcknowledged is set as well.
    if (vsComputer) shotAcknowledged = 1;
    BattleField* target = TargetField();
    BattleCell& cell = target->Cell(x, y);
    CVector3 c;
    target->CellToWorld(&c, x, y);
    if (!cell.empty && cell.ship) {
        CShip* ship = cell.ship;
        ship->OnHit(effects, x, y);
        if (ship->IsSunk()) {
            ship->SetVisible(true);
            // The counts by length change only when a ship sinks, so a plain hit sends no fleet
            // status.
            ReportFleetStatus();
        }
        if (camera) camera->SavePoseAndShake();
        if (effects) effects->SpawnDebris(CVector3(c.x, 0.0f, c.z));
        lastShotMissed = 0;
        // lastShotMissed is already 0, so Update leaves shooter with the side that sank the last
        // ship, and the end of the pause reads the winner from it.
        if (target->AllShipsSunk()) BeginGameOver();
    } else {
        cell.state = Missed;
        lastShotMissed = 1;
        if (effects) effects->StartSplash(CVector3(c.x, 0.0f, c.z));
        PlayCue("Miss");
    }
    ReportMaps();
    for (BattleField* field : {playerField, opponentField})
        if (field->fadeFrozen) {
            field->fadeFrozen = 0;
            // FadeGridOut in Fire has already moved the frozen grid to FadingOut; Shown makes it
            // go on from full alpha instead of fading away as soon as it thaws.
            field->fade = Shown;
        }
}

void Battle::Render(RenderContext* renderContext) {
    playerField->Render(renderContext, aimedCell[0], aimedCell[1]);
    opponentField->Render(renderContext, hoverCell[0], hoverCell[1]);
    playerField->RenderShips(renderContext);
    opponentField->RenderShips(renderContext);
    if (effects) {
        effects->RenderFire(renderContext, camera);
        effects->RenderSmoke(renderContext, camera);
        effects->RenderDrops(renderContext, camera);
    }
}

void Battle::RenderReflection(RenderContext* renderContext) {
    playerField->RenderShips(renderContext);
    opponentField->RenderShips(renderContext);
    RenderShotAndDebris(renderContext);
    if (effects && camera) {
        // The effects face the viewer of the reflection.
        Camera mirrored;
        camera->GetMirrored(&mirrored);
        effects->RenderDrops(renderContext, &mirrored);
        effects->RenderFire(renderContext, &mirrored);
        effects->RenderSmoke(renderContext, &mirrored);
    }
}

void Battle::RenderShotAndDebris(RenderContext* renderContext) {
    shot->Render(renderContext);
    if (effects) effects->RenderDebris(renderContext);
}

void Battle::BeginGameOver() {
    // Stops new shots from the player and the computer during the pause, while Update goes on
    // moving fields, effects and ball.
    gameOver = 1;
    gameOverTimer = kGameOverPause;
    if (camera) camera->SetAutoOrbit(true);
    for (BattleField* field : {playerField, opponentField})
        for (CShip* ship : field->ships)
            if (ship && !ship->IsSunk()) ship->SetVisible(true);
}

void Battle::Update(float dt) {
    playerField->Update(dt);
    opponentField->Update(dt);
    if (effects) effects->Update(dt);

    if (!gameOver && vsComputer && shooter == 1 && turnState == ComputerToShoot) {
        computerDelay -= dt;
        int x = 0, y = 0;
        if (computerDelay <= 0.0f && ChooseComputerTarget(0, &x, &y)) Shoot(x, y);
    }

    riggingTimer -= dt;
    if (riggingTimer <= 0.0f) {
        riggingTimer = DrawRiggingTimer();
        PlayCue(Random::Next() % 2 ? "Rigging1" : "Rigging2");
    }

    if (camera) camera->Update(dt);
    shot->Update(dt, &Battle::ResolveShot);

    if (shotLanded && shotAcknowledged) {
        // A hit keeps the turn. After the player's miss shooter goes from 0 to 1 and the computer
        // waits for a delay of 2; after the computer's miss it returns to 0.
        if (lastShotMissed) shooter ^= 1;
        if (shooter == 1) {
            turnState = ComputerToShoot;
            computerDelay = kComputerDelay;
            Turn(false);
        } else {
            turnState = PlayerToShoot;
            Turn(true);
        }
        // Cleared so that one landing settles the turn once and not again on the next frame.
        shotLanded = 0;
        shotAcknowledged = 0;
    }

    if (gameOver) {
        gameOverTimer -= dt;
        if (gameOverTimer <= 0.0f) {
            // Cleared before the callback, so a battle that outlives it does not report its end
            // again.
            gameOver = 0;
            if (camera) camera->SetAutoOrbit(false);
            if (shooter == 0) {
                int score = 0;
                for (const CShip* ship : playerField->ships) {
                    if (!ship || ship->IsSunk()) continue;
                    // Only unhit cells of ships still afloat score: a three-cell ship with one hit
                    // brings 200, an untouched fleet of 20 cells 2000.
                    for (int i = 0; i < ship->GetLength(); ++i)
                        if (!ship->IsCellHit(i)) score += kPointsPerCell;
                }
                if (onWin) onWin(score);
            } else if (onLose) {
                onLose();
            }
            // The callback may have deleted the battle: nothing is touched from here on.
            return;
        }
    }
}

namespace {

// A neighbour's state, or -1 outside the field.
int StateAt(const BattleField& field, int x, int y) {
    return BattleField::Inside(x, y) ? static_cast<int>(field.Cell(x, y).state) : -1;
}

bool Open(int state) { return state == -1 || state == Untouched; }

int HitsAround(const BattleField& field, int x, int y) {
    int hits = 0;
    for (int nx = x - 1; nx <= x + 1; ++nx)
        for (int ny = y - 1; ny <= y + 1; ++ny)
            if ((nx != x || ny != y) && StateAt(field, nx, ny) == Hit) ++hits;
    return hits;
}

// Untouched cells in a row from (x, y) in direction (dx, dy), at most limit.
int UntouchedRun(const BattleField& field, int x, int y, int dx, int dy, int limit) {
    int run = 0;
    while (run < limit && StateAt(field, x + dx * (run + 1), y + dy * (run + 1)) == Untouched) ++run;
    return run;
}

// Whether a ship of the given length could still pass through cell (x, y) along a row or a column.
bool Fits(const BattleField& field, int x, int y, int length) {
    if (length <= 1) return true;
    // A longer run would not change the answer, so the count stops at length - 1. At x = 0 with
    // two untouched cells to the right, length 3 gives 1 + 0 + 2 = 3 and fits. The cell itself
    // counts as 1 untested, so it must be untouched.
    const int limit = length - 1;
    if (1 + UntouchedRun(field, x, y, -1, 0, limit) + UntouchedRun(field, x, y, 1, 0, limit) >= length) return true;
    return 1 + UntouchedRun(field, x, y, 0, -1, limit) + UntouchedRun(field, x, y, 0, 1, limit) >= length;
}

struct HitEntry {
    int x, y;
};

// Looks for a cell that continues a ship already hit but not sunk. Hits are tried in random order;
// one that offers no cell is dropped from the list, so the loop ends, and false means that no hit
// leads further.
bool Hunt(const BattleField& field, int* outX, int* outY) {
    std::vector<HitEntry> hits;
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y) {
            const BattleCell& cell = field.Cell(x, y);
            if (cell.state == Hit && cell.ship && !cell.ship->IsSunk()) hits.push_back(HitEntry{x, y});
        }
    while (!hits.empty()) {
        const unsigned int e = static_cast<unsigned int>(Random::Next()) % hits.size();
        const HitEntry entry = hits[e];
        const int x = entry.x, y = entry.y;
        const int l = StateAt(field, x - 1, y), r = StateAt(field, x + 1, y);
        const int u = StateAt(field, x, y - 1), d = StateAt(field, x, y + 1);
        // A hit with another hit on one side and a miss or hit on the other cannot be extended
        // along that line. With hits at (3, 4) and (4, 4) and a miss at (2, 4), entry (3, 4) is
        // blocked and (4, 4) offers (5, 4).
        const bool blocked = (l == Hit && !Open(r)) || (r == Hit && !Open(l)) || (u == Hit && !Open(d)) ||
                             (d == Hit && !Open(u));
        std::vector<HitEntry> candidates;
        if (!blocked) {
            // A hit neighbour fixes the ship's direction, so cells across that line are left out;
            // a lone hit offers its untouched cells on all four sides.
            if (u != Hit && d != Hit) {
                if (l == Untouched) candidates.push_back(HitEntry{x - 1, y});
                if (r == Untouched) candidates.push_back(HitEntry{x + 1, y});
            }
            if (l != Hit && r != Hit) {
                if (u == Untouched) candidates.push_back(HitEntry{x, y - 1});
                if (d == Untouched) candidates.push_back(HitEntry{x, y + 1});
            }
        }
        // A cell beside a second line of hits cannot belong to the same ship.
        std::vector<HitEntry> kept;
        for (const HitEntry& c : candidates)
            if (HitsAround(field, c.x, c.y) <= 1) kept.push_back(c);
        if (!kept.empty()) {
            const HitEntry& chosen = kept[static_cast<unsigned int>(Random::Next()) % kept.size()];
            *outX = chosen.x;
            *outY = chosen.y;
            return true;
        }
        hits.erase(hits.begin() + e);
    }
    return false;
}

}  // namespace

bool Battle::ChooseComputerTarget(int side, int* x, int* y) {
    return ChooseTarget(side == 0 ? *playerField : *opponentField, x, y);
}

bool Battle::ChooseTarget(const BattleField& field, int* outX, int* outY) {
    // Finishing a damaged ship comes first. Neither this nor the search below looks at the ship of
    // an untouched cell, so hidden positions do not influence the choice.
    if (Hunt(field, outX, outY)) return true;

    int afloat[4];
    field.CountAfloatByLength(afloat);
    // The shortest length still afloat: counts of 0, 2, 1, 1 give 2. It stays 0 when all are sunk,
    // and then an untouched cell is taken without the Fits test.
    int smallest = 0;
    for (int i = 0; i < 4 && !smallest; ++i)
        if (afloat[i]) smallest = i + 1;

    for (int draw = 0; draw < MAX_SEARCH_DRAWS; ++draw) {
        const int x = Random::Next() % 10;
        const int y = Random::Next() % 10;
        if (field.Cell(x, y).state != Untouched) continue;
        if (smallest == 0 || Fits(field, x, y, smallest)) {
            *outX = x;
            *outY = y;
            return true;
        }
    }
    // The bound ran out (possible only when ships touch): any untouched cell, in scan order.
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y)
            if (field.Cell(x, y).state == Untouched) {
                *outX = x;
                *outY = y;
                return true;
            }
    return false;
}
