// The placement field's outlines as drawn: every placed ship framed in red on all four sides, and
// the grid's lines still drawn round a ship being dragged, wherever it is held.
#include <string>

#include "PlacementScreen.h"

namespace {

// The pixels of a cell's outer outline: the middles of its left, right, top and bottom lines.
std::vector<POINT> EdgeMiddles(const RECT& r) {
    const LONG cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    return {{r.left, cy}, {r.right, cy}, {cx, r.top}, {cx, r.bottom}};
}

TEST_F(PlacementScreen, EveryPlacedShipIsRedOnAllFourSides) {
    Click(ChildWithCaption("Auto set"));
    MoveTo(CentreOf(ChildWithCaption("Reset")));
    Render();
    Save("placement_fleet.png");
    int checked = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            if (!field->GetPlacement().ShipAt(x, y)) continue;
            for (const POINT& p : EdgeMiddles(CellRect(x, y))) {
                const uint8_t* c = At(p.x, p.y);
                EXPECT_TRUE(c[0] > 200 && c[1] < 60 && c[2] < 60)
                    << "cell " << x << ", " << y << " at " << p.x << ", " << p.y << ": " << int(c[0]) << " "
                    << int(c[1]) << " " << int(c[2]);
                ++checked;
            }
        }
    EXPECT_EQ(checked, 4 * 20) << "ten ships of 20 cells in all";
}

TEST_F(PlacementScreen, TheGridKeepsItsLinesRoundADraggedShip) {
    struct Case {
        const char* what;
        size_t dock;
        int x, y;
        bool turned;
    } const cases[] = {
        {"the galley fitting in the middle", 0, 4, 3, false},
        {"the galley over the bottom edge", 0, 7, 8, false},
        {"the galley on the last row", 0, 2, 9, false},
        {"a galleon turned over the right edge", 1, 8, 4, true},
        {"a carrack touching a placed yacht", 3, 5, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Click(ChildWithCaption("Reset"));
        DragFromDock(9, 6, 6);
        Press(CentreOf(Dock(c.dock)));
        MoveTo(CellCentre(c.x, c.y));
        if (c.turned) RightClick(CellCentre(c.x, c.y));
        Render();
        if (c.dock == 0 && c.y == 8) Save("placement_dragging.png");
        int white = 0;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                for (const POINT& p : EdgeMiddles(CellRect(x, y))) {
                    const uint8_t* px = At(p.x, p.y);
                    // The backing under the lines is white; a line drawn white is a line lost.
                    if (px[0] >= 240 && px[1] >= 240 && px[2] >= 240) ++white;
                }
        EXPECT_EQ(white, 0);
        Release(CellCentre(c.x, c.y));
    }
}

}  // namespace
