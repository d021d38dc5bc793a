/*
 * Mouse moves keep the hovered cell current, and Draw does the placing: it lifts the active ship,
 * paints the grid, lays the ship again at the pointer and colours its cells by the resulting
 * status. Pressing picks a ship up and the right button flips the active one, so both show on the
 * field at the next Draw. With no active ship, the right button turns the ship on the hovered cell
 * at once. Draw indexes the full grid of cells, so it needs Create to have run and no Destroy
 * since.
 */
#include "Lum/controls/luplayfield.h"

#include <algorithm>

#include "Lum/dialogs/dialogselectships.h"
#include "Lum/lumshapesimple.h"
#include "Lum/lumshapesimplelinerect.h"
#include "Lum/lupoint.h"
#include "game/CShipLayout.h"

namespace {
const D3DCOLOR kShipTint = 0xFFFF0000u;
// Grey, not white: the grid's backing is white, and a white outline there would wipe out the
// grid's lines under the ship that hangs off the field.
const D3DCOLOR kOffFieldTint = 0xFF8A8A8Au;
const D3DCOLOR kTouchingTint = 0xFF000000u;

int32_t PackPosition(int x, int y) {
    return int32_t((uint32_t(y) << 16) | (uint32_t(x) & 0xFFFFu));
}

LUMShapeSimpleLineRect* Outline(const RECT& rect) {
    auto* outline = new LUMShapeSimpleLineRect(rect, "");
    outline->SetColor(LUPlayFieldCell::kDefaultTint);
    return outline;
}

// Turns a pointer coordinate into a cell index, limited to the grid so that a pointer over the
// border names an edge cell. With gridStart 130 and cellSize 40, pointer 215 gives 85 / 40 = 2. A
// rectangle too small for whole-pixel cells gives 0 instead of a division by zero.
int Cell(int pointer, int gridStart, int cellSize) {
    const int cell = cellSize > 0 ? (pointer - gridStart) / cellSize : 0;
    return std::min(std::max(cell, 0), FleetPlacement::CELLS - 1);
}
}  // namespace

LUPlayField::LUPlayField(int32_t id, const std::string& name, const RECT& rect, LUObject* parent)
    : LUObject(id, name, rect, parent) {}

LUPlayField::~LUPlayField() = default;

HRESULT LUPlayField::Create(IDirect3DDevice3* device) {
    SetShape(new LUMShapeSimple(m_Rect, m_Name, 0xFFFFFFFFu));
    m_pShape->Create(device);
    // The grid sits inside the picture's painted border, which is not quite even.
    const LUPoint topLeft = LUPoint::FromDesign(30, 32), bottomRight = LUPoint::FromDesign(27, 28);
    const float left = float(m_Rect.left + topLeft.x), top = float(m_Rect.top + topLeft.y);
    const float w = float(m_Rect.right - bottomRight.x - m_Rect.left - topLeft.x) / 10.0f;
    const float h = float(m_Rect.bottom - bottomRight.y - m_Rect.top - topLeft.y) / 10.0f;
    // Emptied first, so a second Create does not append another grid.
    m_Cells.clear();
    RECT cell = {};
    for (int j = 0; j < FleetPlacement::CELLS; ++j)
        for (int i = 0; i < FleetPlacement::CELLS; ++i) {
            // Both edges are computed from the grid's start and truncated last, so rounding does
            // not add up and neighbours share an edge: with left 100 and w 40.5, cell 0 spans 100
            // to 140 and cell 1 spans 140 to 181.
            cell = RECT{LONG(left + float(i) * w), LONG(top + float(j) * h), LONG(left + float(i + 1) * w),
                        LONG(top + float(j + 1) * h)};
            m_Cells.emplace_back(cell);
            m_Cells.back().Create(device);
        }
    // After the loops, cell is the bottom-right one, so its right and bottom are the grid's far
    // edges.
    const RECT inner = {LONG(left) - 1, LONG(top) - 1, cell.right + 1, cell.bottom + 1};
    m_pInnerFrame.reset(Outline(inner));
    m_pOuterFrame.reset(Outline(RECT{inner.left - 2, inner.top - 2, inner.right + 2, inner.bottom + 2}));
    m_pGridBacking.reset(new LUMShapeSimple(inner, "", 0xFFFFFFFFu));
    m_pGridBacking->SetDrawWithoutTexture(true);
    m_pInnerFrame->Create(device);
    m_pOuterFrame->Create(device);
    m_pGridBacking->Create(device);
    return S_OK;
}

HRESULT LUPlayField::Destroy() {
    LUObject::Destroy();
    for (LUPlayFieldCell& cell : m_Cells) cell.Release();
    m_Cells.clear();
    return S_OK;
}

CShipLayout* LUPlayField::ActiveShip() const {
    // A press on an empty cell also sets m_bInHand, with a null ship; the result is then null and
    // the dialog is not asked.
    if (m_bInHand) return m_pShipInHand;
    auto* dialog = dynamic_cast<LUDialogSelectShips*>(m_pParent);
    return dialog ? dialog->GetDraggedShip() : nullptr;
}

void LUPlayField::LetGo() { DropShipInHand(); }

void LUPlayField::DropShipInHand() {
    m_bInHand = false;
    m_pShipInHand = nullptr;
}

void LUPlayField::Draw(IDirect3DDevice3* device, int dx, int dy, bool active) {
    LUObject::Draw(device, dx, dy, active);
    if (m_pGridBacking) {
        m_pGridBacking->Draw(device, dx, dy, active);
        m_pOuterFrame->Draw(device, dx, dy, active);
        m_pInnerFrame->Draw(device, dx, dy, active);
    }
    // The pointer left the field with a ship in hand: the ship stays where it was last laid.
    if (m_bInHand && !m_bHover) DropShipInHand();
    // Asked after the drop above, so a ship just let go is not lifted again.
    CShipLayout* ship = ActiveShip();
    const bool laying = ship && m_bHover;
    int startX = m_nHoveredX, startY = m_nHoveredY;
    if (laying) {
        if (ship == m_pShipInHand)
            FleetPlacement::StartCell(*ship, m_nHoveredX, m_nHoveredY, m_nGrabIndex, &startX, &startY);
        // Lifted before the cells are painted, so the ship does not also show at its old place;
        // Lay puts it back below.
        m_Placement.Lift(ship);
    }
    // Free cells first: a neighbour's blue line drawn later would cover a ship's red edge.
    const int cells = FleetPlacement::CELLS * FleetPlacement::CELLS;
    for (int code = 0; code < cells; ++code)
        if (!ShipAtCode(code)) m_Cells[size_t(code)].Draw(device, dx, dy);
    for (int code = 0; code < cells; ++code)
        if (ShipAtCode(code)) m_Cells[size_t(code)].DrawTinted(device, dx, dy, kShipTint);
    if (!laying) return;
    const PlacementStatus status = m_Placement.Lay(ship, startX, startY);
    DrawShipHighlight(device, dx, dy, *ship, startX, startY, status);
}

// Undoes the row-by-row order in which Create fills m_Cells: code 37 is column 7, row 3.
CShipLayout* LUPlayField::ShipAtCode(int code) const {
    return m_Placement.ShipAt(code % FleetPlacement::CELLS, code / FleetPlacement::CELLS);
}

void LUPlayField::DrawShipHighlight(IDirect3DDevice3* device, int dx, int dy, const CShipLayout& ship, int x, int y,
                                    PlacementStatus status) {
    // A status other than the two tested here gets the touching colour.
    const D3DCOLOR tint = status == PLACEMENT_FITS ? kShipTint : status == PLACEMENT_OFF_FIELD ? kOffFieldTint
                                                                                               : kTouchingTint;
    for (int code : FleetPlacement::TintedCells(ship, x, y, status)) m_Cells[size_t(code)].DrawTinted(device, dx, dy, tint);
}

bool LUPlayField::OnMouseMove(int x, int y, uint32_t) {
    if (!m_bHover) return true;
    // The pointer is read against an even inset, not the drawn grid's.
    const LUPoint inset = LUPoint::FromDesign(30, 30);
    const int left = m_Rect.left + inset.x, top = m_Rect.top + inset.y;
    // Whole-pixel cells can leave a remainder at the far edge: a width of 405 gives cells of 40,
    // and a pointer 403 pixels in works out as cell 10, which Cell limits to 9.
    const int cellW = (m_Rect.right - inset.x - left) / 10, cellH = (m_Rect.bottom - inset.y - top) / 10;
    m_nHoveredX = Cell(x, left, cellW);
    m_nHoveredY = Cell(y, top, cellH);
    return true;
}

bool LUPlayField::OnLButtonDown(int x, int y, uint32_t) {
    m_nParam2 = PackPosition(x, y);
    Notify(LUEVT_PRESS);
    m_bInHand = true;
    // The ship is looked up by the cell the last OnMouseMove stored; x and y serve only the
    // notification.
    m_pShipInHand = m_Placement.ShipAt(m_nHoveredX, m_nHoveredY);
    if (m_pShipInHand) m_nGrabIndex = FleetPlacement::IndexOfCell(*m_pShipInHand, m_nHoveredX, m_nHoveredY);
    return true;
}

bool LUPlayField::OnLButtonUp(int x, int y, uint32_t) {
    m_nParam2 = PackPosition(x, y);
    Notify(LUEVT_CLICK);
    DropShipInHand();
    return true;
}

bool LUPlayField::OnRButtonUp(int, int, uint32_t) {
    // An active ship is only flipped here, since the next Draw lays it anew while the pointer is
    // over the field.
    CShipLayout* ship = ActiveShip();
    if (!ship) {
        RotateShipInPlace(m_nHoveredX, m_nHoveredY);
        return true;
    }
    ship->vertical = !ship->vertical;
    // A ship that fits turns about the grabbed segment; one that does not restarts at the pointer.
    if (ship == m_pShipInHand) m_nGrabIndex = FleetPlacement::IndexOfCell(*ship, m_nHoveredX, m_nHoveredY);
    return true;
}

bool LUPlayField::RotateShipInPlace(int x, int y) {
    return m_Placement.RotateShipInPlace(x, y);
}

void LUPlayField::ClearShips() {
    m_Placement.ClearShips();
}

void LUPlayField::AutoSet() {
    if (auto* dialog = dynamic_cast<LUDialogSelectShips*>(m_pParent)) m_Placement.AutoSet(dialog->m_Fleet);
}
