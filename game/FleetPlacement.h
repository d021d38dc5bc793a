// The rules of laying out a fleet on the 10 x 10 placement field, without any drawing: which
// layout holds each cell, laying a ship from a start cell under the no-touch rule, turning a
// placed ship about one of its cells, clearing the field and placing a whole fleet at random.
// Every layout it touches keeps its cells and placed flag in step with the field's cells.
#pragma once

#include <vector>

class CShipLayout;

enum PlacementStatus { PLACEMENT_FITS = 0, PLACEMENT_OFF_FIELD = 1, PLACEMENT_TOUCHING = 2 };

class FleetPlacement {
public:
    enum { CELLS = 10 };

    FleetPlacement();

    static bool Inside(int x, int y) { return x >= 0 && x < CELLS && y >= 0 && y < CELLS; }
    // The layout on the cell, null when the cell is free or off the field.
    CShipLayout* ShipAt(int x, int y) const { return Inside(x, y) ? m_Cells[x + CELLS * y] : nullptr; }

    // Takes the ship off the field: its cells are freed and its cell list emptied.
    void Lift(CShipLayout* ship);
    // Lays the ship from (x, y) along its orientation. A cell off the field or next to another
    // ship (corners included; the edge of the field does not count) stops it: the ship is then
    // left off the field with no cells and not placed.
    PlacementStatus Lay(CShipLayout* ship, int x, int y);
    // The cells that show a ship laid from (x, y) with that status: its own cells when it fits,
    // those inside the field when it leaves the field, and when it touches another ship the
    // in-field neighbours of its cells (a cell of its own only where it neighbours another).
    static std::vector<int> TintedCells(const CShipLayout& ship, int x, int y, PlacementStatus status);

    // The strict test of a turn in place: the whole 3 x 3 block around (x, y) lies inside the
    // field and holds nothing but this ship.
    bool IsCellFreeFor(int x, int y, const CShipLayout* ship) const;
    // Turns the ship on (x, y) about that cell. Nothing changes, and the result is false, when
    // the cell is free or a new cell fails the strict test.
    bool RotateShipInPlace(int x, int y);

    // Every ship on the field goes back to the dock; orientations stay as they are.
    void ClearShips();
    // Places the fleet at random in list order, each ship apart from the others.
    void AutoSet(const std::vector<CShipLayout*>& fleet);

    // Position of the cell (x, y) in the ship's cells, 0 when the ship does not hold it.
    static int IndexOfCell(const CShipLayout& ship, int x, int y);
    // The start cell of the ship when its segment at that index lies on (x, y).
    static void StartCell(const CShipLayout& ship, int x, int y, int index, int* startX, int* startY);

private:
    // The top-left cell of a free w x h box with a free ring around it; false when the draws
    // allowed for one ship found none.
    bool FindFreeSpot(int w, int h, int* x, int* y) const;
    bool PlaceFleetAtRandom(const std::vector<CShipLayout*>& fleet);
    // A fixed layout that always fits: horizontal ships in rows 0, 2, 4 ..., one cell apart.
    void PlaceFleetInRows(const std::vector<CShipLayout*>& fleet);
    void LayFrom(CShipLayout* ship, int x, int y);

    CShipLayout* m_Cells[CELLS * CELLS];
};
