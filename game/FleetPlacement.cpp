/*
 * Keeps a grid of ship pointers and each ship's own cell list in agreement while ships are laid,
 * turned and cleared. Lay and RotateShipInPlace check the surroundings before a ship stays, each
 * with its own rule for the field's edge. AutoSet clears the field and tries random layouts, then
 * falls back to fixed rows. Ships belong to the caller; the grid only points to them.
 */
#include "game/FleetPlacement.h"

#include <algorithm>

#include "game/CShipLayout.h"
#include "game/Random.h"

namespace {
// Draws of a free spot for one ship before the fleet is laid out afresh, and fresh layouts
// before the fixed one is used: a crowded field must never keep the game drawing forever.
const int kSpotDraws = 1000;
const int kFleetAttempts = 100;

// Row by row: (3, 4) is 43. The result is unique only for cells inside the field.
int Code(int x, int y) {
    return x + FleetPlacement::CELLS * y;
}

void Step(const CShipLayout& ship, int* x, int* y) {
    if (ship.vertical)
        ++*y;
    else
        ++*x;
}
}  // namespace

FleetPlacement::FleetPlacement() {
    std::fill(std::begin(m_Cells), std::end(m_Cells), nullptr);
}

// The placed flag is left to the caller: Lay sets it afterwards, and a turn keeps it because the
// ship goes straight back.
void FleetPlacement::Lift(CShipLayout* ship) {
    for (CShipLayout*& cell : m_Cells)
        if (cell == ship) cell = nullptr;
    ship->cells.clear();
}

// Cells are claimed one at a time and all given back on failure. A horizontal ship of length 4
// from (7, 0) claims columns 7 to 9, fails at 10 and is lifted again. The first cell that fails
// decides the status.
PlacementStatus FleetPlacement::Lay(CShipLayout* ship, int x, int y) {
    Lift(ship);
    PlacementStatus status = PLACEMENT_FITS;
    for (int i = 0; i < ship->length && status == PLACEMENT_FITS; ++i, Step(*ship, &x, &y)) {
        if (!Inside(x, y)) {
            status = PLACEMENT_OFF_FIELD;
            break;
        }
        for (int nx = x - 1; nx <= x + 1; ++nx)
            for (int ny = y - 1; ny <= y + 1; ++ny) {
                const CShipLayout* other = ShipAt(nx, ny);
                // The block also covers cells this ship has just claimed, which must not count as
                // touching.
                if (other && other != ship) status = PLACEMENT_TOUCHING;
            }
        if (status != PLACEMENT_FITS) break;
        ship->AddCell(Code(x, y));
        m_Cells[Code(x, y)] = ship;
    }
    ship->placed = status == PLACEMENT_FITS;
    if (!ship->placed) Lift(ship);
    return status;
}

std::vector<int> FleetPlacement::TintedCells(const CShipLayout& ship, int x, int y, PlacementStatus status) {
    std::vector<int> own;
    for (int i = 0; i < ship.length; ++i, Step(ship, &x, &y))
        if (Inside(x, y)) own.push_back(Code(x, y));
    if (status != PLACEMENT_TOUCHING) return own;
    std::vector<int> ring;
    for (int code : own)
        for (int nx = code % CELLS - 1; nx <= code % CELLS + 1; ++nx)
            for (int ny = code / CELLS - 1; ny <= code / CELLS + 1; ++ny) {
                const int neighbour = Code(nx, ny);
                // The coordinates must be tested, not the code: (-1, 1) gives 9, which is also the
                // code of (9, 0).
                if (!Inside(nx, ny) || neighbour == code) continue;
                if (std::find(ring.begin(), ring.end(), neighbour) == ring.end()) ring.push_back(neighbour);
            }
    return ring;
}

bool FleetPlacement::IsCellFreeFor(int x, int y, const CShipLayout* ship) const {
    for (int nx = x - 1; nx <= x + 1; ++nx)
        for (int ny = y - 1; ny <= y + 1; ++ny) {
            // Stricter than Lay: a cell on the field's edge always fails, so a turn can only end
            // in rows and columns 1 to 8.
            if (!Inside(nx, ny)) return false;
            const CShipLayout* held = ShipAt(nx, ny);
            if (held && held != ship) return false;
        }
    return true;
}

bool FleetPlacement::RotateShipInPlace(int x, int y) {
    CShipLayout* ship = ShipAt(x, y);
    if (!ship) return false;
    // The cell's place in the list keeps the pivot fixed: a horizontal ship on (3, 5), (4, 5), (5,
    // 5) turned about (4, 5) has k = 1 and goes to (4, 4), (4, 5), (4, 6). This relies on the
    // cells being listed from the start cell on.
    const int k = IndexOfCell(*ship, x, y);
    std::vector<int> turned;
    for (int i = 0; i < ship->length; ++i) {
        // A vertical ship turns to lie along its row, a horizontal one along its column.
        const int nx = ship->vertical ? x - k + i : x;
        const int ny = ship->vertical ? y : y - k + i;
        if (!Inside(nx, ny) || !IsCellFreeFor(nx, ny, ship)) return false;
        turned.push_back(Code(nx, ny));
    }
    // Only now, with every new cell tested, is the ship touched, so a refused turn leaves it as it
    // was.
    Lift(ship);
    for (int code : turned) {
        ship->AddCell(code);
        m_Cells[code] = ship;
    }
    ship->vertical = !ship->vertical;
    return true;
}

void FleetPlacement::ClearShips() {
    for (CShipLayout*& cell : m_Cells) {
        if (!cell) continue;
        // A ship is met once for each of its cells; clearing it again changes nothing.
        cell->cells.clear();
        cell->placed = false;
        cell = nullptr;
    }
}

bool FleetPlacement::FindFreeSpot(int w, int h, int* outX, int* outY) const {
    for (int draw = 0; draw < kSpotDraws; ++draw) {
        // The range keeps the box inside the field: width 4 gives x from 0 to 6, ending at column
        // 9 at most. Both w and h must be at most 10, or the modulus reaches zero.
        const int x = Random::Next() % (CELLS + 1 - w);
        const int y = Random::Next() % (CELLS + 1 - h);
        bool free = true;
        // The ring is clipped at the edge, so ships may lie along the border.
        for (int cx = std::max(x - 1, 0); cx <= std::min(x + w, CELLS - 1) && free; ++cx)
            for (int cy = std::max(y - 1, 0); cy <= std::min(y + h, CELLS - 1) && free; ++cy)
                if (ShipAt(cx, cy)) free = false;
        if (free) {
            *outX = x;
            *outY = y;
            return true;
        }
    }
    return false;
}

// Does no checks and frees no old cells: the caller must have cleared the field and chosen a spot
// that fits, with the orientation already set.
void FleetPlacement::LayFrom(CShipLayout* ship, int x, int y) {
    ship->cells.clear();
    for (int i = 0; i < ship->length; ++i, Step(*ship, &x, &y)) {
        ship->AddCell(Code(x, y));
        m_Cells[Code(x, y)] = ship;
    }
    ship->placed = true;
}

bool FleetPlacement::PlaceFleetAtRandom(const std::vector<CShipLayout*>& fleet) {
    for (CShipLayout* ship : fleet) {
        if (!ship) continue;
        ship->vertical = Random::Next() % 100 > 50;
        const int w = ship->vertical ? 1 : ship->length, h = ship->vertical ? ship->length : 1;
        int x = 0, y = 0;
        // Ships laid before the failure stay on the field; AutoSet clears them before its next
        // step.
        if (!FindFreeSpot(w, h, &x, &y)) return false;
        LayFrom(ship, x, y);
    }
    return true;
}

void FleetPlacement::PlaceFleetInRows(const std::vector<CShipLayout*>& fleet) {
    int x = 0, y = 0;
    for (CShipLayout* ship : fleet) {
        if (!ship) continue;
        // Lengths 4, 3, 3 go to columns 0 to 3 and 5 to 7 of row 0, then, as 9 + 3 exceeds 10, to
        // row 2. Skipping a row keeps the ships apart.
        if (x + ship->length > CELLS) {
            x = 0;
            y += 2;
        }
        if (y >= CELLS) return;
        ship->vertical = false;
        LayFrom(ship, x, y);
        x += ship->length + 1;
    }
}

// The work is bounded: at most 100 layouts, each with up to 1000 draws per ship, before the fixed
// rows are used.
void FleetPlacement::AutoSet(const std::vector<CShipLayout*>& fleet) {
    for (int attempt = 0; attempt < kFleetAttempts; ++attempt) {
        ClearShips();
        if (PlaceFleetAtRandom(fleet)) return;
    }
    ClearShips();
    PlaceFleetInRows(fleet);
}

int FleetPlacement::IndexOfCell(const CShipLayout& ship, int x, int y) {
    const auto found = std::find(ship.cells.begin(), ship.cells.end(), Code(x, y));
    // 0 is also the index of the first cell, so a caller that must tell the two apart asks ShipAt
    // first, as RotateShipInPlace does.
    return found == ship.cells.end() ? 0 : int(found - ship.cells.begin());
}

// Steps back from a held segment to the start: index 2 of a vertical ship on (4, 6) gives (4, 4).
// The result may lie off the field, which Lay reports.
void FleetPlacement::StartCell(const CShipLayout& ship, int x, int y, int index, int* startX, int* startY) {
    *startX = ship.vertical ? x : x - index;
    *startY = ship.vertical ? y - index : y;
}
