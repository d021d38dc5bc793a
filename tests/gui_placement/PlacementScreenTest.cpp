// The placement screen through the GUI system at 800 x 600 with the generated resources: Next
// following the fleet, the hand-over, drags from the dock and on the field, the right button, the
// pointer over the margin, and the three tints as drawn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "Lum/controls/lubutton.h"
#include "Lum/controls/ludragablestatic.h"
#include "PlacementScreen.h"
#include "game/CShipLayout.h"
#include "game/Random.h"

namespace {

int C(int x, int y) {
    // The code a ship stores for a cell: C(7, 2) is 27, and 27 % 10 and 27 / 10 give back 7 and 2.
    return x + 10 * y;
}

// A free cell next to a ship other than `ship`, and a cell whose whole block is free of others.
bool FindCell(const FleetPlacement& placement, const CShipLayout* ship, bool touching, int* outX, int* outY) {
    // The outermost cells are left out, so the block of nine round each candidate stays on the
    // field and needs no bounds check.
    for (int y = 1; y < 9; ++y)
        for (int x = 1; x < 9; ++x) {
            // This also passes over the cell where `ship` itself lies.
            if (placement.ShipAt(x, y)) continue;
            bool near = false;
            // The ship's own cells do not count as a neighbour, because it leaves them when it is
            // moved.
            for (int nx = x - 1; nx <= x + 1; ++nx)
                for (int ny = y - 1; ny <= y + 1; ++ny)
                    near = near || (placement.ShipAt(nx, ny) && placement.ShipAt(nx, ny) != ship);
            // One comparison serves both searches: with `touching` true a cell beside another ship
            // is wanted, with false one whose whole block is clear. The first match by rows is
            // taken.
            if (near == touching) {
                *outX = x;
                *outY = y;
                return true;
            }
        }
    // The outputs are left as they were, so a caller has to test the result before using them.
    return false;
}

TEST_F(PlacementScreen, NextFollowsTheWholeFleetAtEachRelease) {
    // This ship fills a single cell, so a look round one cell is enough to tell whether it would
    // touch another.
    CShipLayout* yacht = dialog->m_Fleet[6];
    int x = 0, y = 0;
    struct Step {
        const char* what;
        std::function<void()> act;
        bool next;
    };
    // The steps run in this order on one screen, and each starts from the fleet the last one left.
    // The final step needs the yacht that the step before sent back to the dock.
    const Step steps[] = {
        {"first showing", [] {}, false},
        {"Auto set", [&] { Click(ChildWithCaption("Auto set")); }, true},
        {"Reset", [&] { Click(ChildWithCaption("Reset")); }, false},
        {"Auto set again", [&] { Click(ChildWithCaption("Auto set")); }, true},
        {"a yacht dropped next to another ship",
         [&] {
             ASSERT_TRUE(FindCell(field->GetPlacement(), yacht, true, &x, &y));
             // Read before the move, because the refused drop empties the list of cells.
             const int from = yacht->cells.at(0);
             MoveShip(from % 10, from / 10, x, y);
             EXPECT_FALSE(yacht->placed);
             EXPECT_TRUE(yacht->cells.empty()) << "back in the dock";
         },
         false},
        {"the same yacht dragged from the dock to free water",
         [&] {
             ASSERT_TRUE(FindCell(field->GetPlacement(), yacht, false, &x, &y));
             // Dock picture 6 belongs to the same fleet index as `yacht`.
             DragFromDock(6, x, y);
             EXPECT_EQ(yacht->cells, std::vector<int>{C(x, y)});
         },
         true},
    };
    // The steps are only stored above and first run below, so this seed settles both Auto sets.
    Random::Seed(11);
    for (const Step& step : steps) {
        step.act();
        // Checked straight after the step, with no extra frame, so Next has to follow the input
        // itself and not the drawing.
        EXPECT_EQ(dialog->GetNextButton()->IsEnabled(), step.next) << step.what;
    }
}

TEST_F(PlacementScreen, NextHandsTheFleetOverAndTheGameForgetsItWithTheScreen) {
    // Tried while the fleet is still in the dock; after Auto set the button would be enabled and
    // this would show nothing.
    Click(ChildWithCaption("Next"));
    EXPECT_EQ(game->m_pPlayerFleet, nullptr) << "a disabled Next gives nothing";
    Random::Seed(2);
    Click(ChildWithCaption("Auto set"));
    Click(ChildWithCaption("Next"));
    EXPECT_EQ(game->m_pPlayerFleet, &dialog->m_Fleet) << "the list itself, not a copy";
    ASSERT_NE(system->GetCurrent(), nullptr);
    EXPECT_EQ(dynamic_cast<LUDialog*>(system->GetCurrent())->m_nDialogId, DLG_MESSAGE)
        << "the wait box is current at once, without waiting for this screen to slide out";
    // Destroys the dialog that owns the fleet, so `dialog` and `field` must not be used after
    // this. The reset in TearDown then finds nothing left to destroy.
    system.reset();
    EXPECT_EQ(game->m_pPlayerFleet, nullptr) << "no pointer into a screen that is gone";
}

TEST_F(PlacementScreen, BackAndEscapeReturnToTheNationAndThePlacementWaitsThere) {
    Random::Seed(9);
    Click(ChildWithCaption("Auto set"));
    // A copy, so that it keeps the cells as they were while the screen is left and shown again.
    const std::vector<int> galley = dialog->m_Fleet[0]->cells;
    struct Case {
        const char* what;
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"Back", [&] { Click(ChildWithCaption("Back")); }},
        {"Escape", [&] { system->OnChar(27); }},
    };
    // The second case leaves the screen that the first one brought back, so the placement has to
    // survive both rounds.
    for (const Case& c : cases) {
        c.leave();
        // The nation screen is only next at this point; it becomes current once the placement
        // screen has slid out.
        ASSERT_NE(system->GetNext(), nullptr) << c.what;
        EXPECT_EQ(dynamic_cast<LUDialog*>(system->GetNext())->m_nDialogId, DLG_SELECTFLAG) << c.what;
        Render();  // slides out
        Render();  // and switches
        EXPECT_NE(system->GetCurrent(), dialog) << c.what;
        system->ShowDialog(DLG_SELECTSHIPS);
        system->SwitchToNext();
        Render();
        EXPECT_EQ(dialog->m_Fleet[0]->cells, galley) << c.what;
        EXPECT_TRUE(dialog->GetNextButton()->IsEnabled()) << c.what;
    }
}

TEST_F(PlacementScreen, AResetFromTheKeyboardTakesNextAwayAtOnce) {
    Random::Seed(4);
    Click(ChildWithCaption("Auto set"));
    ASSERT_TRUE(dialog->GetNextButton()->IsEnabled());
    LUObject* reset = ChildWithCaption("Reset");
    // The limit of eight Tabs turns a Reset that never gets the focus into a failed check instead
    // of an endless loop.
    for (int tabs = 0; tabs < 8 && dialog->GetFocus() != reset; ++tabs) system->OnChar('\t');
    ASSERT_EQ(dialog->GetFocus(), reset);
    system->OnChar('\r');
    // No frame is drawn between the key and this check.
    EXPECT_FALSE(dialog->GetNextButton()->IsEnabled());
    for (int tabs = 0; tabs < 8; ++tabs) {
        system->OnChar('\t');
        EXPECT_NE(dialog->GetFocus(), dialog->GetNextButton()) << "Tab never reaches a disabled Next";
    }
    // Called directly, past the disabled button, so the method itself has to refuse an incomplete
    // fleet.
    dialog->SubmitFleet();
    EXPECT_EQ(game->m_pPlayerFleet, nullptr) << "ships that lie nowhere never reach the battle";
}

TEST_F(PlacementScreen, ShipsDraggedFromTheDock) {
    struct Case {
        const char* what;
        int x, y;
        bool placed;
        std::vector<int> cells;
    };
    // The galley has four cells running down from the pointer: from row 2 it ends on row 5, while
    // from row 8 it would need rows 10 and 11, past the last row 9.
    const Case cases[] = {
        {"a galley on (7, 2) lies down the column", 7, 2, true, {C(7, 2), C(7, 3), C(7, 4), C(7, 5)}},
        {"a galley on (7, 8) would leave the field", 7, 8, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Click(ChildWithCaption("Reset"));
        const POINT dock = CentreOf(Dock(0));
        Render();
        // The three colour bytes are copied, because At points into `pixels` and the next frame
        // overwrites them.
        const std::vector<uint8_t> docked(At(dock.x, dock.y), At(dock.x, dock.y) + 3);
        DragFromDock(0, c.x, c.y);
        EXPECT_EQ(dialog->m_Fleet[0]->placed, c.placed);
        EXPECT_EQ(dialog->m_Fleet[0]->cells, c.cells);
        EXPECT_TRUE(dialog->m_Fleet[0]->vertical);
        EXPECT_EQ(dialog->GetCapture(), nullptr) << "the release ends the drag";
        MoveTo(POINT{0, 0});
        Render();
        const uint8_t* now = At(dock.x, dock.y);
        // The differences of the three channels are added up: 12 in each makes 36 and counts as a
        // change, 10 in each makes 30 and does not.
        const int change = std::abs(now[0] - docked[0]) + std::abs(now[1] - docked[1]) + std::abs(now[2] - docked[2]);
        EXPECT_EQ(change > 30, c.placed) << "the dock shows the ship exactly while it is not on the field";
    }
}

TEST_F(PlacementScreen, AShipPickedUpByItsThirdSegmentKeepsItUnderThePointer) {
    DragFromDock(0, 2, 1);
    ASSERT_EQ(dialog->m_Fleet[0]->cells, (std::vector<int>{C(2, 1), C(2, 2), C(2, 3), C(2, 4)}));
    // The galley runs from row 1 to row 4, so row 3 is its segment with index 2. Moving that
    // segment to (3, 3) puts the first cell at row 3 - 2 = 1.
    Press(CellCentre(2, 3));
    EXPECT_EQ(field->GetShipInHand(), dialog->m_Fleet[0]);
    EXPECT_EQ(field->GetGrabIndex(), 2);
    MoveTo(CellCentre(3, 3));
    Render();
    Release(CellCentre(3, 3));
    EXPECT_EQ(dialog->m_Fleet[0]->cells, (std::vector<int>{C(3, 1), C(3, 2), C(3, 3), C(3, 4)}));
    EXPECT_FALSE(field->IsInHand());
}

TEST_F(PlacementScreen, LeavingTheFieldWithAShipInHandLetsGoOfIt) {
    DragFromDock(9, 4, 4);
    Press(CellCentre(4, 4));
    // The frame after this move has the ship laid at (5, 6), the place it must keep once the
    // pointer leaves the field.
    MoveTo(CellCentre(5, 6));
    Render();
    MoveTo(CentreOf(Dock(0)));
    Render();
    EXPECT_FALSE(field->IsInHand());
    EXPECT_EQ(field->GetShipInHand(), nullptr);
    EXPECT_EQ(dialog->m_Fleet[9]->cells, std::vector<int>{C(5, 6)}) << "where it was last laid";
    // The left button has not been released anywhere in this test, so only leaving the field can
    // have ended the drag.
    MoveTo(CellCentre(8, 8));
    Render();
    EXPECT_EQ(dialog->m_Fleet[9]->cells, std::vector<int>{C(5, 6)}) << "no longer follows the pointer";
}

TEST_F(PlacementScreen, TheRightButtonFlipsADraggedShipOrTurnsAPlacedOne) {
    Press(CentreOf(Dock(3)));
    MoveTo(CellCentre(4, 4));
    // The left button is still held here, so this flips the ship in hand; dropped at (4, 4) it
    // then lies along the row to (5, 4).
    RightClick(CellCentre(4, 4));
    Render();
    Release(CellCentre(4, 4));
    EXPECT_FALSE(dialog->m_Fleet[3]->vertical);
    EXPECT_EQ(dialog->m_Fleet[3]->cells, (std::vector<int>{C(4, 4), C(5, 4)}));
    // Now the ship is placed and turns about the clicked cell. (5, 4) is its second segment and
    // stays so, which puts the first one above it at (5, 3).
    RightClick(CellCentre(5, 4));
    EXPECT_TRUE(dialog->m_Fleet[3]->vertical);
    EXPECT_EQ(dialog->m_Fleet[3]->cells, (std::vector<int>{C(5, 3), C(5, 4)}));
    RightClick(CellCentre(8, 8));
    Render();
    EXPECT_EQ(dialog->m_Fleet[3]->cells, (std::vector<int>{C(5, 3), C(5, 4)})) << "a free cell turns nothing";
}

TEST_F(PlacementScreen, APointerOverTheMarginReadsAsTheNearestEdgeCell) {
    const RECT& r = field->GetRect();
    struct Case {
        POINT at;
        int x, y;
    };
    // The right and bottom of a RECT lie just outside it, hence the - 1 for the last pixel inside.
    // In the last case only the row is pulled in from the margin: the middle of the width is where
    // column 5 begins.
    const Case cases[] = {
        {{r.left, r.top}, 0, 0},
        {{r.right - 1, r.top}, 9, 0},
        {{r.left, r.bottom - 1}, 0, 9},
        {{r.right - 1, r.bottom - 1}, 9, 9},
        {{(r.left + r.right) / 2, r.top + 2}, 5, 0},
    };
    for (const Case& c : cases) {
        MoveTo(c.at);
        EXPECT_EQ(field->GetHoveredX(), c.x) << c.at.x << ", " << c.at.y;
        EXPECT_EQ(field->GetHoveredY(), c.y) << c.at.x << ", " << c.at.y;
    }
}

// Where a cell's look shows: on its edge (the outer outline) or 2 pixels in (the inner one,
// drawn only while the cell is tinted; the white grid backing shows there otherwise).
enum Ring { EDGE = 0, INNER = 2 };

// One sample of the drawn field: the cell, how far in from its left edge to look, and the colour
// as 0xRRGGBB.
struct Look {
    int x, y;
    Ring ring;
    uint32_t rgb;
};

TEST_F(PlacementScreen, TheThreeTintsOfAShipBeingPlaced) {
    const uint32_t red = 0xFF0000, white = 0xFFFFFF, grey = 0x8A8A8A, black = 0x000000, blue = 0x034FAE;
    struct Case {
        const char* what;
        std::function<void()> drag;
        std::vector<Look> looks;
    };
    // Each drag leaves the button held, since the tints are read while the ship is still in hand.
    // The looks name both tinted cells and cells that must stay plain, so a tint spread too far
    // fails as well.
    const Case cases[] = {
        {"fits: the galley on (7, 2) in red",
         [&] {
             // From row 2 the galley reaches row 5, so (7, 5) is its last red cell and (7, 6) just
             // below must be plain.
             Press(CentreOf(Dock(0)));
             MoveTo(CellCentre(7, 2));
         },
         {{7, 2, INNER, red}, {7, 5, INNER, red}, {7, 6, INNER, white}, {2, 2, EDGE, blue}, {2, 2, INNER, white}}},
        // The dragged picture covers the cells round the pointer; the last row lies clear of it.
        {"off the field: the galley on (7, 7) shows the cells it has in grey",
         [&] {
             // Rows 7 to 10 would be needed and row 10 does not exist, so the cells that remain on
             // the field turn grey instead of red.
             Press(CentreOf(Dock(0)));
             MoveTo(CellCentre(7, 7));
         },
         {{7, 9, EDGE, grey}, {2, 9, EDGE, blue}, {7, 3, EDGE, blue}}},
        {"touching: a yacht on (4, 4) beside one on (5, 5) blackens its neighbours",
         [&] {
             // (5, 5) is a corner neighbour of (4, 4), which is enough to touch. The black goes to
             // the cells round the dragged yacht, the placed one's included, and not to the cell
             // under the pointer.
             DragFromDock(9, 5, 5);
             Press(CentreOf(Dock(8)));
             MoveTo(CellCentre(4, 4));
         },
         {{3, 3, INNER, black}, {5, 3, INNER, black}, {3, 5, INNER, black}, {5, 5, INNER, black},
          {4, 4, INNER, white}, {7, 7, EDGE, blue}}},
        {"a placed ship in red while another is dragged clear of it",
         [&] {
             // The blocks round the two yachts end at (2, 2) and begin at (4, 4), so (3, 3)
             // belongs to neither and stays white.
             DragFromDock(9, 5, 5);
             Press(CentreOf(Dock(8)));
             MoveTo(CellCentre(1, 1));
         },
         {{5, 5, INNER, red}, {1, 1, INNER, red}, {3, 3, INNER, white}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Click(ChildWithCaption("Reset"));
        c.drag();
        Render();
        for (const Look& look : c.looks) {
            const RECT r = CellRect(look.x, look.y);
            // The value of the ring is itself the offset in pixels, so changing the enum moves the
            // sample. Half the cell's height keeps it away from the corners.
            const uint8_t* p = At(r.left + look.ring, (r.top + r.bottom) / 2);
            const int want[3] = {int(look.rgb >> 16), int(look.rgb >> 8 & 0xFF), int(look.rgb & 0xFF)};
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(p[k], want[k], 24) << "cell " << look.x << ", " << look.y << (look.ring ? " inner" : " edge") << " channel " << k;
        }
        // Dropped outside the field to end the drag, so the Reset of the next case starts with no
        // ship in hand.
        Release(CentreOf(Dock(0)));
    }
}

}  // namespace
