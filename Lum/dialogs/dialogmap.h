// The flat map of both fields in the top-right corner of the battle screen: the player's field on
// the left, the enemy's on the right, 10 x 10 cells each, showing misses, hits and the player's
// own ships. While the player may shoot, the pointer aims at an enemy cell and a press fires.
#pragma once

#include <string>

#include "Lum/lucontainer.h"
#include "Lum/lupoint.h"

class LUMShapeSimple;
class LUMShapeSimpleLineRect;

class LUDialogMap : public LUContainer {
public:
    // A cell of the enemy field, (-1, -1) for none.
    typedef void (*CellCallback)(int x, int y);
    typedef void (*CloseCallback)();

    enum { CELL_EMPTY = 0, CELL_MISS = 1, CELL_HIT = 2, CELL_SHIP = 3 };
    enum { GRID_SIZE = 10, CELL_COUNT = 100, ID_CLOSE = 40 };

    // No parent: the rectangle is absolute.
    LUDialogMap(int32_t id, const std::string& name, const RECT& rect, CellCallback fire, CellCallback aim,
                CloseCallback close);
    ~LUDialogMap() override;

    void Draw(IDirect3DDevice3* device, int dx, int dy, bool active) override;
    void OnMouseLeave() override;
    bool OnLButtonDown(int x, int y, uint32_t keyFlags) override;
    bool OnLButtonUp(int x, int y, uint32_t keyFlags) override;
    bool OnMouseMove(int x, int y, uint32_t keyFlags) override;
    bool OnCommand(const LUMessage* message) override;
    HRESULT Create(IDirect3DDevice3* device) override;
    HRESULT Destroy() override;
    void OnActivate() override {}
    void Close() override {}

    // Cells x + 10 y, codes CELL_*.
    void SetGrids(const int own[CELL_COUNT], const int enemy[CELL_COUNT]);
    void SetAimedCell(int x, int y);
    // Whether the player may aim and fire now; either way nothing stays aimed.
    void ResetAim(bool enable);

    // The untouched enemy cell under the pointer at (x, y), or false when there is none or aiming
    // is off. The edge lines of the grid belong to no cell.
    bool CellAt(int x, int y, int* cellX, int* cellY) const;

    int GetAimedX() const { return m_nAimedX; }
    int GetAimedY() const { return m_nAimedY; }
    bool IsAiming() const { return m_bAiming; }
    const int* GetOwnGrid() const { return m_pOwnGrid; }
    const int* GetEnemyGrid() const { return m_pEnemyGrid; }

private:
    void DrawCell(IDirect3DDevice3* device, int code, LUMShapeSimpleLineRect* outline, int x, int y);
    void Aim(int x, int y);

    int* m_pOwnGrid;
    int* m_pEnemyGrid;
    LUMShapeSimple* m_pMiss = nullptr;
    LUMShapeSimple* m_pHit = nullptr;
    LUMShapeSimple* m_pShip = nullptr;
    LUMShapeSimple* m_pAimMark = nullptr;
    LUMShapeSimpleLineRect* m_pEnemyOutline = nullptr;
    LUMShapeSimpleLineRect* m_pOwnOutline = nullptr;
    LUPoint m_OwnOrigin;
    LUPoint m_EnemyOrigin;
    int m_nAimedX = -1;
    int m_nAimedY = -1;
    bool m_bAiming = false;
    CellCallback m_pfnFire;
    CellCallback m_pfnAim;
    CloseCallback m_pfnClose;
};
