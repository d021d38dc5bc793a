/*
 * Brings up the display, the game and the GUI system for one test, and turns field cells and
 * controls into screen points for the pointer. SetUp goes from the display to the game's resources
 * and textures, and only then to the system and its dialog, since each step uses the one before.
 * Moving and pressing draw nothing by themselves; `pixels` changes only in Render, so a test has
 * to render before it looks at a result.
 */
#include "PlacementScreen.h"

#include <cstdlib>

#include "Lum/controls/lubutton.h"
#include "Lum/controls/ludragablestatic.h"
#include "Lum/lupoint.h"
#include "framework/CTexManager6.h"
#include "framework/PixelFormat.h"
#include "game/TextureTable.h"
#include "platform/gfx_testing.h"

void PlacementScreen::SetUp() {
    display = std::make_unique<testing_device::Display>(kWidth, kHeight);
    ASSERT_TRUE(display->Ok()) << display->Error();
    testing_device::FilterAsTheGame(display->Device());
    game = std::make_unique<Game>();
    game->UseExeDir(std::string(BRINEWAR_BINARY_DIR) + "/bin");
    ASSERT_TRUE(game->MountResources()) << "the generated resources in build/bin";
    CTexManager6& textures = *game->GetTextureManager();
    ASSERT_GE(textures.Init(display->DirectDraw(), display->Device()), 0);
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    ASSERT_GE(display->BackBuffer()->GetSurfaceDesc(&desc), 0);
    ASSERT_TRUE(TextureTable::LoadTextures(textures, game->GetFileSystem(), ClassifyPixelFormat(&desc.ddpfPixelFormat),
                                           nullptr, display->BackBuffer(), kWidth, kHeight, display->ZBuffer()));
    // The surface stays the display's; the game only borrows it until TearDown takes it back.
    game->m_pBackBuffer = display->BackBuffer();
    game->m_nWidth = kWidth;
    game->m_nHeight = kHeight;
    // A long frame: every slide ends within one frame.
    game->m_fFrameTime = 5000.0;
    system = std::make_unique<LUSystem>();
    ASSERT_GE(system->Create(display->Device(), kWidth, kHeight), 0);
    system->ShowDialog(DLG_SELECTSHIPS);
    system->SwitchToNext();
    // The cast gives null if another dialog is current, and the check below then stops SetUp
    // before `field` is read.
    dialog = dynamic_cast<LUDialogSelectShips*>(system->GetCurrent());
    ASSERT_NE(dialog, nullptr);
    field = dialog->GetField();
    Render();
    ASSERT_EQ(dialog->GetSlideY(), 0.0f) << "the screen has slid in";
}

void PlacementScreen::TearDown() {
    // The system goes first because its dialogs still reach the game when they are destroyed, as
    // when the fleet pointer is cleared.
    system.reset();
    // TearDown also runs after a SetUp that failed early, when there may be no game yet. The
    // borrowed surface is taken away before the game is destroyed.
    if (game) game->m_pBackBuffer = nullptr;
    game.reset();
}

void PlacementScreen::Render() {
    ASSERT_GE(system->Render(display->Device()), 0);
    int w = 0, h = 0;
    ASSERT_TRUE(PlatformReadSurfacePixels(display->BackBuffer(), &w, &h, &pixels));
    ASSERT_EQ(w, kWidth);
    ASSERT_EQ(h, kHeight);
}

void PlacementScreen::Save(const std::string& name) const {
    const std::string folder = std::string(BRINEWAR_BINARY_DIR) + "/screens";
    ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
    ASSERT_TRUE(PlatformWritePng(folder + "/" + name, kWidth, kHeight, pixels));
}

POINT PlacementScreen::CellCentre(int x, int y) const {
    const RECT& r = field->GetRect();
    const LUPoint inset = LUPoint::FromDesign(30, 30);
    // Whole pixels per cell, unlike CellRect: an inner width of 305 gives cells of 30, and the
    // centre of column 3 lies 3 * 30 + 15 = 105 past the inset.
    const int cellW = (r.right - r.left - 2 * inset.x) / 10, cellH = (r.bottom - r.top - 2 * inset.y) / 10;
    return POINT{r.left + inset.x + x * cellW + cellW / 2, r.top + inset.y + y * cellH + cellH / 2};
}

RECT PlacementScreen::CellRect(int x, int y) const {
    const RECT& r = field->GetRect();
    const LUPoint topLeft = LUPoint::FromDesign(30, 32), bottomRight = LUPoint::FromDesign(27, 28);
    const float left = float(r.left + topLeft.x), top = float(r.top + topLeft.y);
    // Kept as a fraction so that rounding does not add up over ten cells. An inner width of 305
    // gives 30.5, so column 3 runs from 91 to 122 past the inset, and its right edge is column 4's
    // left edge.
    const float w = float(r.right - bottomRight.x - r.left - topLeft.x) / 10.0f;
    const float h = float(r.bottom - bottomRight.y - r.top - topLeft.y) / 10.0f;
    return RECT{LONG(left + float(x) * w), LONG(top + float(y) * h), LONG(left + float(x + 1) * w),
                LONG(top + float(y + 1) * h)};
}

POINT PlacementScreen::CentreOf(const LUObject* object) const {
    // The object must exist: Dock and ChildWithCaption return null for an unknown index or
    // caption, and nothing here checks for it.
    const RECT& r = object->GetRect();
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

LUObject* PlacementScreen::Dock(size_t index) const {
    size_t seen = 0;
    // Only draggable children are counted, since `seen` goes up only after the cast succeeds;
    // other controls between them do not shift the index.
    for (LUObject* child : dialog->GetChildren())
        if (dynamic_cast<LUDragableStatic*>(child) && seen++ == index) return child;
    return nullptr;
}

LUObject* PlacementScreen::ChildWithCaption(const char* caption) const {
    for (LUObject* child : dialog->GetChildren())
        if (auto* button = dynamic_cast<LUButton*>(child))
            if (button->GetCaption() == caption) return child;
    return nullptr;
}

// Afterwards `pixels` still shows the ship in hand, because the frame is drawn before the release.
void PlacementScreen::DragFromDock(size_t index, int x, int y) {
    Press(CentreOf(Dock(index)));
    MoveTo(CellCentre(x, y));
    Render();
    Release(CellCentre(x, y));
}

void PlacementScreen::MoveShip(int fromX, int fromY, int toX, int toY) {
    // The segment picked up is what lands on the target cell, so for a longer ship that need not
    // be its first cell.
    Press(CellCentre(fromX, fromY));
    MoveTo(CellCentre(toX, toY));
    Render();
    Release(CellCentre(toX, toY));
}
