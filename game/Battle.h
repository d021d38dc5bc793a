// One battle: both fields with their fleets, the player's shots, the computer's answers, the flight
// of each ball, where it lands, whose turn it is, and the end after a pause. It reports what the
// in-game panel shows through six plain callbacks. There is at most one battle at a time; its state
// is static and set anew by each battle's set-up.
#pragma once

#include <vector>

#include "platform/wintypes.h"

class BattleEffects;
class BattleField;
class Camera;
class CannonShot;
class CShipLayout;
struct RenderContext;

class Battle {
public:
    enum TurnState { ComputerToShoot = 0, ShotInFlight = 1, PlayerToShoot = 2 };
    // Bound on the computer's random search before it takes the first untouched cell.
    enum { MAX_SEARCH_DRAWS = 10000 };

    typedef void (*FleetStatusCallback)(int player[4], int opponent[4]);
    typedef void (*MapsCallback)(int player[100], int opponent[100]);
    typedef void (*TurnCallback)(bool playerMayShoot);
    typedef void (*HoverCallback)(int x, int y);
    typedef void (*WinCallback)(int score);
    typedef void (*LoseCallback)();

    // The battle takes ownership of the effects (null: a battle of rules alone, without smoke,
    // fire, debris, splashes or sound).
    Battle(RenderContext* context, Camera* camera, bool vsComputer, const std::vector<CShipLayout*>* playerLayouts,
           const std::vector<CShipLayout*>* opponentLayouts, int playerNation, int opponentNation,
           FleetStatusCallback onFleetStatus, MapsCallback onMaps, TurnCallback onTurn, HoverCallback onHover,
           WinCallback onWin, LoseCallback onLose, BattleEffects* effects = nullptr);
    ~Battle();

    // Once a frame. The win or lose callback may end the battle from inside: nothing of it is
    // touched after either is called.
    void Update(float dt);

    void OnPlayerClick(Camera* camera, POINT point);
    void OnMouseMove(Camera* camera, POINT point);
    // The player's shot from a click or from the panel's map: accepted only while the player may
    // shoot, at an untouched cell of the target field. False when refused.
    bool TryPlayerShot(int x, int y);
    // Fires the shooter's shot at cell (x, y) of the target field; callers check the cell.
    void Shoot(int x, int y);
    void SetHoverCell(int x, int y);
    void RestoreTurn();
    int CountPlayerShipsAfloat() const;
    int CountOpponentShipsAfloat() const;

    // The main pass: fields, ships, then fire, smoke and drops.
    void Render(RenderContext* context);
    // The pass into the sea's reflection, seen by the mirrored camera.
    void RenderReflection(RenderContext* context);
    // The ball and the debris of the first scene pass.
    void RenderShotAndDebris(RenderContext* context);

    // The network variant: the peer's shot and aim. A peer's cell off the field is refused (false).
    bool ShootTwin(int x, int y);
    void SetAimedCell(int x, int y);

    // The computer's target on the given side's field (0 the player's, 1 the opponent's): always an
    // untouched cell while one is left; false when none is.
    static bool ChooseComputerTarget(int side, int* x, int* y);
    static bool ChooseTarget(const BattleField& field, int* x, int* y);

    // The landing of the ball (the ball's callback).
    static void ResolveShot(int x, int y);

    static float riggingTimer;
    static float computerDelay;
    static float gameOverTimer;
    static BYTE gameOver;
    static LoseCallback onLose;
    static WinCallback onWin;
    static HoverCallback onHover;
    static TurnCallback onTurn;
    static MapsCallback onMaps;
    static FleetStatusCallback onFleetStatus;
    static BattleEffects* effects;
    static Camera* camera;
    static CannonShot* shot;
    static BYTE vsComputer;
    static RenderContext* context;
    static BattleField* playerField;
    static BattleField* opponentField;
    static int turnState;
    static BYTE lastShotMissed;
    static BYTE shotLanded;
    static BYTE shotAcknowledged;
    static int shooter;
    static int hoverCell[2];
    static int aimedCell[2];

private:
    static void Setup(const std::vector<CShipLayout*>* playerLayouts, const std::vector<CShipLayout*>* opponentLayouts,
                      int playerNation, int opponentNation);
    static void Fire(int x, int y, bool fromPeer);
    static void BeginGameOver();
    static void ReportFleetStatus();
    static void ReportMaps();
    static void Turn(bool playerMayShoot);
    static void PlayCue(const char* name);
    static float DrawRiggingTimer();
    static BattleField* TargetField();
    static BattleField* OwnField();
    static bool PlayerMayShoot();
};
