/*
 * Keeps its own copies of the two fields and converts between mouse positions, cells and drawing
 * positions. A mouse move runs CellAt and passes the result to Aim, which stores the cell and
 * reports it; a press hands that stored cell to the fire callback. The map does not mark shots
 * itself: the owner supplies new contents with SetGrids and switches aiming with ResetAim. Create
 * makes the shapes that Draw uses unchecked, and Destroy gives them back.
 */
#include "Lum/dialogs/dialogmap.h"

#include <algorithm>
#include <cmath>

#include "Lum/controls/lubutton.h"
#include "Lum/lumshapesimple.h"
#include "Lum/lumshapesimplelinerect.h"
#include "Lum/lusystem.h"
#include "framework/CRenderStateGuard.h"

namespace {
// In units of a 1024 x 768 design. Ten cells make 150 units, so the own grid runs from 30 to 180
// and the enemy grid starts 13 units further on, at 193.
constexpr int kCellDesign = 15;
constexpr int kGridDesign = kCellDesign * LUDialogMap::GRID_SIZE;
constexpr D3DCOLOR kWhite = 0xFFFFFFFFu;
// Outlines draw without blending, so their zero alpha plays no part.
constexpr D3DCOLOR kEnemyOutline = 0x00FF0000u;
constexpr D3DCOLOR kOwnOutline = 0x000000FFu;

// Built at the origin, so the x and y of each Draw call place it and one shape serves all cells of
// its kind. The caller owns it and gives it back through Free.
LUMShapeSimple* MakePicture(IDirect3DDevice3* device, const char* texture) {
    auto* shape = new LUMShapeSimple(LUSystem::GetInstance()->RectFromDesign(0, 0, kCellDesign, kCellDesign), texture,
                                     kWhite);
    shape->Create(device);
    return shape;
}

LUMShapeSimpleLineRect* MakeOutline(D3DCOLOR colour) {
    const LUSystem* system = LUSystem::GetInstance();
    // Integer arithmetic that multiplies first: at a width of 1280, 15 * 1280 / 1024 gives 18, not
    // 18.75.
    const RECT cell = {0, 0, LONG(kCellDesign * system->m_nScreenWidth / 1024),
                       LONG(kCellDesign * system->m_nScreenHeight / 768)};
    auto* outline = new LUMShapeSimpleLineRect(cell, "");
    outline->SetColor(colour);  // builds it
    return outline;
}

// Releases before deleting, and clears the caller's pointer through the reference, so a second
// Destroy finds null and does nothing.
template <class T>
void Free(T*& shape) {
    if (!shape) return;
    shape->Release();
    delete shape;
    shape = nullptr;
}
}  // namespace

// The () after each new[] zeroes the grid, so every cell starts as CELL_EMPTY. Any of the three
// callbacks may be null; each is tested before its call.
LUDialogMap::LUDialogMap(int32_t id, const std::string& name, const RECT& rect, CellCallback fire, CellCallback aim,
                         CloseCallback close)
    : LUContainer(id, name, rect, nullptr), m_pOwnGrid(new int[CELL_COUNT]()), m_pEnemyGrid(new int[CELL_COUNT]()),
      m_pfnFire(fire), m_pfnAim(aim), m_pfnClose(close) {}

LUDialogMap::~LUDialogMap() {
    delete[] m_pOwnGrid;
    delete[] m_pEnemyGrid;
}

HRESULT LUDialogMap::Create(IDirect3DDevice3* device) {
    // Both origins are relative to the dialog's corner; CellAt and Draw add m_Rect.left and
    // m_Rect.top.
    m_OwnOrigin = LUPoint::FromDesign(30, 45);
    m_EnemyOrigin = LUPoint::FromDesign(193, 45);
    // The dialog's name doubles as the texture of its background.
    SetShape(new LUMShapeSimple(m_Rect, m_Name, kWhite));
    m_pMiss = MakePicture(device, "menu\\GameMenu_map_miss.dds");
    m_pHit = MakePicture(device, "menu\\GameMenu_map_striked.dds");
    m_pShip = MakePicture(device, "menu\\GameMenu_map_ship.dds");
    m_pAimMark = MakePicture(device, "menu\\GameMenu_map_select.dds");
    AddChild(new LUButton(ID_CLOSE, "menu\\GameMenu_mapclose_button.dds",
                          LUSystem::GetInstance()->RectFromDesign(356, 0, 368, 14), this, "Button3"));
    m_pEnemyOutline = MakeOutline(kEnemyOutline);
    m_pOwnOutline = MakeOutline(kOwnOutline);
    const HRESULT result = LUContainer::Create(device);
    return FAILED(result) ? result : S_OK;
}

HRESULT LUDialogMap::Destroy() {
    // These shapes were never added as children, so the container cannot release them.
    Free(m_pMiss);
    Free(m_pHit);
    Free(m_pShip);
    Free(m_pAimMark);
    Free(m_pEnemyOutline);
    Free(m_pOwnOutline);
    return LUContainer::Destroy();
}

void LUDialogMap::SetGrids(const int own[CELL_COUNT], const int enemy[CELL_COUNT]) {
    std::copy(own, own + CELL_COUNT, m_pOwnGrid);
    std::copy(enemy, enemy + CELL_COUNT, m_pEnemyGrid);
}

void LUDialogMap::SetAimedCell(int x, int y) {
    m_nAimedX = x;
    m_nAimedY = y;
}

void LUDialogMap::ResetAim(bool enable) {
    m_bAiming = enable;
    // Clears the aim without calling the aim callback, unlike Aim.
    SetAimedCell(-1, -1);
}

bool LUDialogMap::CellAt(int x, int y, int* cellX, int* cellY) const {
    if (!m_bAiming) return false;
    const LUSystem* system = LUSystem::GetInstance();
    const float px = float(m_Rect.left + m_EnemyOrigin.x), py = float(m_Rect.top + m_EnemyOrigin.y);
    const float sw = system->ScaleX(kGridDesign), sh = system->ScaleY(kGridDesign);
    if (!(px < float(x) && float(x) < px + sw && py < float(y) && float(y) < py + sh)) return false;
    // With a grid 150 pixels wide, a pointer 40 pixels in gives 2.67 and so column 2. The min
    // keeps rounding just inside the far edge from giving 10.
    const int cx = std::min(int(std::floor((float(x) - px) / sw * 10.0f)), GRID_SIZE - 1);
    const int cy = std::min(int(std::floor((float(y) - py) / sh * 10.0f)), GRID_SIZE - 1);
    // A cell already shot at cannot be aimed at again. The outputs are written only on success.
    if (m_pEnemyGrid[cx + GRID_SIZE * cy] != CELL_EMPTY) return false;
    *cellX = cx;
    *cellY = cy;
    return true;
}

void LUDialogMap::Aim(int x, int y) {
    SetAimedCell(x, y);
    if (m_pfnAim) m_pfnAim(x, y);
}

bool LUDialogMap::OnMouseMove(int x, int y, uint32_t keyFlags) {
    int cx = -1, cy = -1;
    if (!CellAt(x, y, &cx, &cy)) cx = cy = -1;
    // Reported on every move, even for an unchanged cell; off the grid or with aiming off the
    // callback gets (-1, -1).
    Aim(cx, cy);
    return LUContainer::OnMouseMove(x, y, keyFlags);
}

bool LUDialogMap::OnLButtonDown(int x, int y, uint32_t keyFlags) {
    // Fires at the stored cell, not at x and y. ResetAim clears that cell, which is what keeps a
    // press from firing once aiming is switched off.
    if (m_nAimedX != -1 && m_nAimedY != -1 && m_pfnFire) m_pfnFire(m_nAimedX, m_nAimedY);
    return LUContainer::OnLButtonDown(x, y, keyFlags);
}

bool LUDialogMap::OnLButtonUp(int x, int y, uint32_t keyFlags) {
    return LUContainer::OnLButtonUp(x, y, keyFlags);
}

void LUDialogMap::OnMouseLeave() {
    Aim(-1, -1);
    LUContainer::OnMouseLeave();
}

bool LUDialogMap::OnCommand(const LUMessage* message) {
    if (message->senderId == ID_CLOSE && message->event == LUEVT_CLICK) {
        ClearFocus();
        if (m_pfnClose) m_pfnClose();
    }
    return true;
}

void LUDialogMap::DrawCell(IDirect3DDevice3* device, int code, LUMShapeSimpleLineRect* outline, int x, int y) {
    // Indexed by the CELL_ codes, so the order must match the enum; the range test makes other
    // codes draw nothing. A CELL_SHIP in the enemy grid would be drawn too, so the caller of
    // SetGrids decides what the player may see.
    LUMShapeBase* const looks[] = {outline, m_pMiss, m_pHit, m_pShip};
    if (code >= CELL_EMPTY && code <= CELL_SHIP) looks[code]->Draw(device, x, y, true);
}

void LUDialogMap::Draw(IDirect3DDevice3* device, int dx, int dy, bool active) {
    CRenderStateGuard zTest(device, D3DRENDERSTATE_ZENABLE);
    // With the depth test off, later shapes cover earlier ones: background, cells, then the aim
    // mark.
    zTest.Set(FALSE);
    LUContainer::Draw(device, dx, dy, active);
    for (int x = 0; x < GRID_SIZE; ++x)
        for (int y = 0; y < GRID_SIZE; ++y) {
            // Scaled from the whole distance so that rounding does not add up: at a width of 1280
            // column 9 lies 168.75 pixels in, while nine steps of 18 would give 162.
            const LUPoint step = LUPoint::FromDesign(kCellDesign * x, kCellDesign * y);
            const int cell = x + GRID_SIZE * y;
            DrawCell(device, m_pOwnGrid[cell], m_pOwnOutline, m_Rect.left + m_OwnOrigin.x + step.x,
                     m_Rect.top + m_OwnOrigin.y + step.y);
            DrawCell(device, m_pEnemyGrid[cell], m_pEnemyOutline, m_Rect.left + m_EnemyOrigin.x + step.x,
                     m_Rect.top + m_EnemyOrigin.y + step.y);
        }
    if (m_bAiming && m_nAimedX != -1 && m_nAimedY != -1) {
        const LUPoint step = LUPoint::FromDesign(kCellDesign * m_nAimedX, kCellDesign * m_nAimedY);
        m_pAimMark->Draw(device, m_Rect.left + m_EnemyOrigin.x + step.x, m_Rect.top + m_EnemyOrigin.y + step.y, true);
    }
}
