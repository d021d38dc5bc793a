// One side's 10 x 10 play field in the scene: its cells with what lies in them and what was shot at
// them, the side's ten ships, and the translucent grid drawn over the sea. Cell (x, y) runs along
// world x and z and is stored at index x * 10 + y.
#pragma once

#include <vector>

#include "framework/CMatrix4.h"
#include "platform/wintypes.h"

class Camera;
class CShip;
class CShipLayout;
struct RenderContext;

enum CellState { Untouched = 0, Hit = 2, Missed = 3 };

enum GridFade { FadingOut = 0, FadingIn = 1, Shown = 2, Hidden = 3 };

struct BattleCell {
    CShip* ship;
    BYTE empty;
    DWORD state;
};

struct GridVertex {
    float x, y, z;
    DWORD diffuse;
    float u, v;
};

class BattleField {
public:
    enum { CELLS = 10, SHIPS = 10 };

    BattleField(int side, float height, float size, const CVector3& origin);
    ~BattleField();

    void CellToWorld(CVector3* out, int x, int y) const;
    void SetCellState(int x, int y, DWORD state);
    BattleCell& Cell(int x, int y) { return cells[x * CELLS + y]; }
    const BattleCell& Cell(int x, int y) const { return cells[x * CELLS + y]; }
    static bool Inside(int x, int y) { return x >= 0 && x < CELLS && y >= 0 && y < CELLS; }

    void Update(float dt);
    void FadeGridOut();
    void FadeGridIn();
    // The grid's alpha (0..0x80) as the next draw would use it.
    int GridAlpha() const;

    // The cell drawn under a screen point, or false when the point is off the field.
    bool PickCell(float sx, float sy, const Camera& camera, int* x, int* y) const;

    // The grid, the marked cells and the highlighted cell (-1 for none); then the ships.
    void Render(RenderContext* context, int highlightX, int highlightY);
    void RenderShips(RenderContext* context);

    // The fleets: ten ships at random under the no-touch rule, or from the placement's layouts.
    // A layout list that is not one valid fleet is replaced by a random fleet.
    void CreateRandomFleet(RenderContext* context, int nation);
    void CreateFleetFromLayouts(RenderContext* context, const std::vector<CShipLayout*>& layouts, int nation);
    static bool IsValidFleet(const std::vector<CShipLayout*>& layouts);

    // The muzzle of a random ship afloat (the field's centre when none is) and the ball's scale.
    CVector3 PickMuzzle(float* scale) const;
    // The launch velocity at 67.5 degrees that brings a ball from the muzzle down on cell (x, y).
    CVector3 BallisticVelocity(const CVector3& muzzle, int x, int y) const;

    int CountShipsAfloat() const;
    bool AllShipsSunk() const;
    void CountAfloatByLength(int counts[4]) const;

    float height;
    CMatrix3 orientation;
    CVector3 origin;
    int side;
    GridVertex grid[4];
    float size;
    float margin;
    float cellSize;
    float gap;
    BattleCell cells[CELLS * CELLS];
    CShip* ships[SHIPS];
    BYTE gridDrawn;
    int fade;
    float fadeTime;
    BYTE fadeFrozen;

private:
    void ClearShips();
    void ClearCells();
    bool PlaceFleetAtRandom();
    void PlaceFleetInScanOrder();
    void DrawCellQuad(RenderContext* context, int x, int y, const char* texture, DWORD colour);
};
