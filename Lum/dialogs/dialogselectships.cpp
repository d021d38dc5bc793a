/*
 * Builds the fleet placement screen and hands the finished fleet to the game. Create fills m_Fleet
 * with the layouts of the dock pictures, in the order the pictures are added. Releases, let-go,
 * Reset and Auto set may change those layouts, so each ends in UpdateNext, which works out the
 * state of Next afresh from the placed flags. SubmitFleet checks once more, then gives the game a
 * pointer to m_Fleet itself. Create must have run before commands arrive, because the handlers use
 * m_pField and m_pNext directly.
 */
#include "Lum/dialogs/dialogselectships.h"

#include "Lum/controls/lubutton.h"
#include "Lum/controls/ludragablestatic.h"
#include "Lum/controls/luplayfield.h"
#include "Lum/controls/lustatic.h"
#include "Lum/controls/lustaticwithfixedborders.h"
#include "Lum/luhost.h"
#include "Lum/lumshapesimple.h"
#include "Lum/lumshapewithfixedborders.h"
#include "Lum/lupoint.h"
#include "Lum/lusystem.h"
#include "game/BattleField.h"
#include "game/CBrinewar.h"
#include "game/CShipLayout.h"

namespace {
const D3DCOLOR kCaptionColour = 0xFF885600u;
const D3DCOLOR kHelpColour = 0xFFFF0000u;
// The paper darkened almost to black: pure red reaches 4.5 : 1 only on such a ground.
const D3DCOLOR kHelpBoardTint = 0xFF0E0C0Au;

struct HelpLine {
    const char* text;
    int x, y;
    int font;
    D3DCOLOR colour;
    uint32_t flags;
};

// Positions are design pixels from the dialog's corner. The red lines step down by 22, from 109 to
// 241, and have to stay inside the board that Create lays from 94 to 256.
const HelpLine kHelpLines[] = {
    {"Set your ships", 64, 48, 0, LUDialogPaper::kTitleColour, 0x10},
    {"Drag the ship", 433, 109, 1, kHelpColour, 0x12},
    {"onto the field", 433, 131, 1, kHelpColour, 0x12},
    {"holding down", 433, 153, 1, kHelpColour, 0x12},
    {"the left mouse button", 433, 175, 1, kHelpColour, 0x12},
    {"Rotate it with the right", 433, 197, 1, kHelpColour, 0x12},
    {"mouse button", 433, 219, 1, kHelpColour, 0x12},
    {"or use 'Auto set' button", 433, 241, 1, kHelpColour, 0x12},
};

}  // namespace

LUDialogSelectShips::LUDialogSelectShips(int32_t id, const std::string& name, const RECT& rect, LUObject* parent)
    : LUDialogPaper(id, name, rect, parent, DLG_SELECTSHIPS, SLIDE_TOP) {}

LUDialogSelectShips::~LUDialogSelectShips() {
    // The game must not keep pointing at layouts that go with this screen.
    CBrinewar* game = CBrinewar::GetInstance();
    // Compared by address, so a fleet the game got from elsewhere is left alone.
    if (game && game->m_pPlayerFleet == &m_Fleet) game->m_pPlayerFleet = nullptr;
}

// The picture owns its layout and m_Fleet only borrows it, so these pointers are good only while
// the child lives.
void LUDialogSelectShips::AddShip(const char* picture, int length, int left, int top, int right, int bottom) {
    auto* ship = new LUDragableStatic(-1, "menu\\under_ship_bg.dds", picture, DesignRect(left, top, right, bottom), this,
                                      length);
    AddChild(ship);
    m_Fleet.push_back(ship->GetLayout());
}

void LUDialogSelectShips::AddCaption(const char* text, int left, int top, int right, int bottom) {
    AddChild(new LUStatic(-1, "", text, 1, kCaptionColour, DesignRect(left, top, right, bottom), this));
}

HRESULT LUDialogSelectShips::Create(IDirect3DDevice3* device) {
    SetPaperShape();
    AddShip("menu\\1_Galley70x75.dds", 4, 56, 93, 149, 186);
    AddCaption("galley", 183, 176, 188, 186);
    AddShip("menu\\1_Galleon.dds", 3, 56, 205, 134, 283);
    AddShip("menu\\1_Galleon.dds", 3, 144, 205, 222, 283);
    AddCaption("galleon", 248, 279, 276, 279);
    AddShip("menu\\1_Carrack.dds", 2, 56, 306, 126, 376);
    AddShip("menu\\1_Carrack.dds", 2, 132, 306, 202, 376);
    AddShip("menu\\1_Carrack.dds", 2, 208, 306, 278, 376);
    AddCaption("carrack", 314, 371, 324, 371);
    AddShip("menu\\1_Yahta.dds", 1, 56, 394, 118, 456);
    AddShip("menu\\1_Yahta.dds", 1, 124, 394, 186, 456);
    AddShip("menu\\1_Yahta.dds", 1, 192, 394, 254, 456);
    AddShip("menu\\1_Yahta.dds", 1, 260, 394, 322, 456);
    AddCaption("yacht", 350, 451, 360, 451);
    m_pField = new LUPlayField(-1, "menu\\PlayField.jpg", DesignRect(446, 94, 806, 454), this);
    AddChild(m_pField);
    // Children are drawn in the order they are added, so this bar must come before Back and Next,
    // or it would be painted over them. The same holds for the boxes behind Auto set and Reset.
    AddChild(new LUStatic(-1, "menu\\Next-Back.dds", PermilleRect(280, 625, 561, 669), this));
    AddChild(new LUButton(ID_BACK, "", "Back", 1, PermilleRect(301, 619, 391, 662), this, "Button1"));
    m_pNext = new LUButton(ID_NEXT, "", "Next", 1, PermilleRect(451, 619, 541, 662), this, "Button2");
    // No ship has been placed yet; UpdateNext enables the button later.
    m_pNext->SetEnabled(false);
    AddChild(m_pNext);
    AddChild(new LUStaticWithFixedBorders(-1, "menu\\Combo_box.dds", PermilleRect(455, 45, 605, 90), this));
    AddChild(new LUButton(ID_AUTOSET, "", "Auto set", 1, PermilleRect(500, 41, 565, 82), this, "Button1"));
    AddChild(new LUStaticWithFixedBorders(-1, "menu\\Combo_box.dds", PermilleRect(615, 45, 765, 90), this));
    AddChild(new LUButton(ID_RESET, "", "Reset", 1, PermilleRect(660, 41, 725, 82), this, "Button1"));
    // DesignRect counts from the dialog's corner, but these two shapes have no parent to add it,
    // so the corner is added by hand.
    const RECT area = DesignRect(262, 94, 445, 256);
    const RECT board = {m_Rect.left + area.left, m_Rect.top + area.top, m_Rect.left + area.right,
                        m_Rect.top + area.bottom};
    const LUPoint rim = LUPoint::FromDesign(6, 6);
    m_pHelpBoard.reset(new LUMShapeSimple(board, "menu\\paper.dds", kHelpBoardTint));
    m_pHelpFrame.reset(new LUMShapeWithFixedBorders(board, "menu\\under_ship_bg.dds", "", rim.x, rim.y));
    // The board and its frame are not children: the container neither creates nor draws them, so
    // both are done by hand here and in Draw.
    m_pHelpBoard->Create(device);
    m_pHelpFrame->Create(device);
    // This comes after the last AddChild because the container creates just the children already
    // in its list. A failure is traced and goes no further.
    CreateTraced(device, "dialogs\\dialogSelectships", 236);
    return S_OK;
}

void LUDialogSelectShips::Draw(IDirect3DDevice3* device, int dx, int dy, bool active) {
    // The container moves the slide on first, so the offsets read below belong to this frame and
    // the board keeps step with the paper.
    LUContainer::Draw(device, dx, dy, active);
    // Create makes both shapes together, so testing one covers both. The text follows them because
    // it has to lie on top.
    if (m_pHelpBoard) {
        m_pHelpBoard->Draw(device, int(m_fSlideX), int(m_fSlideY), active);
        m_pHelpFrame->Draw(device, int(m_fSlideX), int(m_fSlideY), active);
    }
    LUHost* host = LUHost::Current();
    if (!host) return;
    for (const HelpLine& line : kHelpLines) {
        const int x = int(float(m_Rect.left) + DesignX(line.x) + m_fSlideX);
        const int y = int(float(m_Rect.top) + DesignY(line.y) + m_fSlideY);
        host->DrawTextScaled(0.7f, 0.7f, device, float(x), float(y), line.text, line.colour, line.flags, line.font);
    }
}

bool LUDialogSelectShips::OnLButtonUp(int x, int y, uint32_t keyFlags) {
    // The controls see the release first, so a ship dropped by it has its final placed flag when
    // the fleet is counted.
    LUContainer::OnLButtonUp(x, y, keyFlags);
    UpdateNext();
    return true;
}

void LUDialogSelectShips::LetGo() {
    LUDialogPaper::LetGo();
    UpdateNext();
}

bool LUDialogSelectShips::OnChar(char ch) {
    // Escape leads back to the nation, not to the main menu as on the other paper screens.
    if (ch != 27) return LUDialogPaper::OnChar(ch);
    // The focused control still sees the key, as on the other screens, but the paper's own
    // handling is bypassed.
    LUContainer::OnChar(ch);
    ShowDialog(DLG_SELECTFLAG);
    return false;
}

bool LUDialogSelectShips::OnCommand(const LUMessage* message) {
    if (message->event != LUEVT_CLICK) return true;
    switch (message->senderId) {
        case ID_BACK:
            ShowDialog(DLG_SELECTFLAG);
            break;
        case ID_NEXT:
            SubmitFleet();
            break;
        case ID_RESET:
            m_pField->ClearShips();
            // With the focus dropped, a following key press reaches no control until the player
            // moves the focus again.
            SetFocus(nullptr);
            UpdateNext();
            break;
        case ID_AUTOSET:
            m_pField->AutoSet();
            SetFocus(nullptr);
            UpdateNext();
            break;
        default:
            break;
    }
    return true;
}

CShipLayout* LUDialogSelectShips::GetDraggedShip() const {
    // The capture may be null or some other kind of control; the cast gives null for both.
    auto* ship = dynamic_cast<LUDragableStatic*>(m_pCapture);
    return ship ? ship->GetLayout() : nullptr;
}

void LUDialogSelectShips::UpdateNext() {
    // An empty fleet must not count as whole, and the loop alone would let it pass. With nine
    // ships placed and one still in the dock the result is false.
    bool whole = !m_Fleet.empty();
    for (const CShipLayout* ship : m_Fleet) whole = whole && ship->placed;
    // Null until Create has made the button.
    if (m_pNext) m_pNext->SetEnabled(whole);
}

void LUDialogSelectShips::SubmitFleet() {
    CBrinewar* game = CBrinewar::GetInstance();
    // Brings the button up to date with the layouts, so that IsEnabled below speaks for the fleet
    // as it is now.
    UpdateNext();
    // Next can be reached from the keyboard after a Reset; a battle must never start with ships
    // that lie nowhere.
    if (!game || !m_pNext->IsEnabled() || !BattleField::IsValidFleet(m_Fleet)) return;
    // The game gets the address of the member and no copy, so this screen must outlive that use or
    // take the pointer back, as the destructor does. It is set before the network call and the
    // wait box, so the fleet is in place for both.
    game->m_pPlayerFleet = &m_Fleet;
    if (game->m_nGameMode == GAMEMODE_NETWORK) game->SendBeforeGameInfo();
    if (LUSystem* system = LUSystem::GetInstance()) {
        system->ShowDialog(DLG_MESSAGE);
        // Switches at once; otherwise the change would wait for the slide out to end.
        system->SwitchToNext();
    }
}
