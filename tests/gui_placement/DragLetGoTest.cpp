// A drag held while the placement screen closes: Escape with a dock picture or a ship of the field
// in hand, the button let go on the nation screen. Back on placement nothing follows the pointer.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Lum/controls/lubutton.h"
#include "Lum/controls/ludragablestatic.h"
#include "PlacementScreen.h"
#include "game/CShipLayout.h"
#include "game/Random.h"

namespace {

// Copies the cells by value, because the dialog's ships change in place and a list of pointers
// would compare equal after any move.
std::vector<std::vector<int>> CellsOf(const std::vector<CShipLayout*>& fleet) {
    std::vector<std::vector<int>> cells;
    for (const CShipLayout* ship : fleet) cells.push_back(ship->cells);
    return cells;
}

// A free cell of the field beside the ship.
bool FreeCellNextTo(const FleetPlacement& placement, const CShipLayout& ship, POINT* cell) {
    // A code holds the row in its tens and the column in its units: 47 is column 7, row 4. The
    // block of nine round each cell is searched, with the bounds checked before ShipAt is asked.
    // The ship's own cells are occupied and so are passed over; a ship without cells gives false.
    for (int code : ship.cells)
        for (int y = code / 10 - 1; y <= code / 10 + 1; ++y)
            for (int x = code % 10 - 1; x <= code % 10 + 1; ++x)
                if (x >= 0 && x < 10 && y >= 0 && y < 10 && !placement.ShipAt(x, y)) {
                    *cell = POINT{x, y};
                    return true;
                }
    return false;
}

TEST_F(PlacementScreen, ADragHeldThroughEscapeIsLetGoWithTheScreen) {
    struct Case {
        const char* what;
        std::function<void()> pickUp;
        const char* shot;  // the screen back after Escape, under build/screens
    };
    // The pick-ups press and move but never release, so each leaves a drag under way for the loop
    // below.
    const Case cases[] = {
        {"a dock picture",
         [&] {
             Press(CentreOf(Dock(0)));
             MoveTo(CellCentre(2, 2));
         },
         "placement_back_after_dock_drag.png"},
        {"a ship of a whole fleet carried where it touches another",
         [&] {
             // A fixed seed makes Auto set lay the same fleet in each run.
             Random::Seed(11);
             Click(ChildWithCaption("Auto set"));
             // An enabled Next stands for a whole fleet, so ships 0 and 9 both have the cells that
             // are read next.
             ASSERT_TRUE(dialog->GetNextButton()->IsEnabled());
             POINT touching{};
             ASSERT_TRUE(FreeCellNextTo(field->GetPlacement(), *dialog->m_Fleet[0], &touching));
             const int yacht = dialog->m_Fleet[9]->cells.at(0);
             Press(CellCentre(yacht % 10, yacht / 10));
             MoveTo(CellCentre(touching.x, touching.y));
         },
         "placement_back_after_touching_drag.png"},
        {"a ship of the field",
         [&] {
             // The ship must first lie on the field, since the drag under test starts there and
             // not in the dock.
             DragFromDock(9, 4, 4);
             Press(CellCentre(4, 4));
             MoveTo(CellCentre(5, 5));
         },
         "placement_back_after_field_drag.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Click(ChildWithCaption("Reset"));
        c.pickUp();
        Render();
        // A drag from the dock shows in GetDraggedShip, one on the field in IsInHand; either will
        // do.
        ASSERT_TRUE(dialog->GetDraggedShip() || field->IsInHand()) << "a drag under way";

        system->OnChar(27);
        Render();  // slides out
        Render();  // and switches
        ASSERT_NE(system->GetCurrent(), dialog);
        // The release goes to the screen now current, so the placement dialog never hears of it
        // and has to end the drag on its own.
        system->OnMouseMove(5, 5, 0);
        system->OnLButtonUp(5, 5, 0);  // on the nation screen

        system->ShowDialog(DLG_SELECTSHIPS);
        system->SwitchToNext();
        // Taken before the pointer moves again, so any difference later comes from those moves.
        const auto before = CellsOf(dialog->m_Fleet);  // as last laid before Escape
        for (const POINT p : {CellCentre(7, 2), CellCentre(3, 6), CellCentre(8, 8)}) {
            MoveTo(p);
            Render();
        }
        Save(c.shot);
        EXPECT_EQ(dialog->GetCapture(), nullptr);
        EXPECT_EQ(dialog->GetDraggedShip(), nullptr);
        EXPECT_FALSE(field->IsInHand());
        EXPECT_FALSE(static_cast<LUDragableStatic*>(Dock(0))->IsDragging());
        EXPECT_EQ(CellsOf(dialog->m_Fleet), before) << "no ship follows the pointer with no button held";
        // The cases leave different fleets behind, so the expected state of Next is worked out
        // from the ships and not fixed in the table.
        bool whole = true;
        for (const CShipLayout* ship : dialog->m_Fleet) whole = whole && ship->placed;
        EXPECT_EQ(dialog->GetNextButton()->IsEnabled(), whole) << "Next follows the fleet as let go";
    }
}

}  // namespace
