/*
 * Supplies the shared body of two-button questions: the button bar, an optional dark board,
 * centred text lines and the way back to the main menu. A derived dialog calls SetBoard, if it
 * wants a board, before Create builds the shapes. In its Draw it then paints the container, the
 * board and the lines in that order, so that the text ends up on top. The board and the lines add
 * the slide offset themselves, which keeps them together while the dialog moves.
 */
#include "Lum/dialogs/dialogchoice.h"

#include "Lum/controls/lubutton.h"
#include "Lum/controls/lustaticwithfixedborderstruncated.h"
#include "Lum/luhost.h"
#include "Lum/lumshapesimple.h"
#include "Lum/lumshapewithfixedborders.h"
#include "Lum/lupoint.h"
#include "game/CBrinewar.h"

namespace {
// The paper darkened to a deep brown, as dark as pure red needs to reach 4.5 : 1 on it.
const D3DCOLOR kBoardTint = 0xFF1B120Bu;
// The frame's border in design pixels: its wood and brass take the outer third.
const int kBoardRim = 20;
}  // namespace

// The captions are kept as bare pointers and not read until Create, so the strings must live at
// least that long; literals do.
LUDialogChoice::LUDialogChoice(int32_t id, const std::string& name, const RECT& rect, LUObject* parent,
                               int32_t dialogId, const char* leftCaption, const char* rightCaption)
    : LUDialogPaper(id, name, rect, parent, dialogId, SLIDE_TOP), m_LeftCaption(leftCaption),
      m_RightCaption(rightCaption) {}

// Defined here, where both shape types are complete, because the header only declares them and
// unique_ptr needs the full type to delete.
LUDialogChoice::~LUDialogChoice() = default;

HRESULT LUDialogChoice::Create(IDirect3DDevice3* device) {
    SetPaperShape();
    // Two frames cut where they meet under the middle of the pair make one bar behind both buttons.
    AddChild(new LUStaticWithFixedBordersTruncated(-1, "menu\\Combo_box.dds", PermilleRect(45, 270, 245, 315), this, 1,
                                                   0.15f, 25));
    // The frames span 45 to 245 and 195 to 395, so they overlap around 220; this button is centred
    // on the left one, at 145.
    AddChild(new LUButton(ID_LEFT, "", m_LeftCaption, 1, PermilleRect(110, 266, 180, 307), this, "Button1"));
    AddChild(new LUStaticWithFixedBordersTruncated(-1, "menu\\Combo_box.dds", PermilleRect(195, 270, 395, 315), this,
                                                   0, 0.16f, 25));
    AddChild(new LUButton(ID_RIGHT, "", m_RightCaption, 1, PermilleRect(263, 266, 325, 307), this, "Button1"));
    // The half width stays 0 unless SetBoard was called, and then neither shape exists. With 190,
    // 64 and 190 the board is 380 design pixels wide and 126 high.
    if (m_nBoardHalfWidth > 0) {
        const int centre = m_Rect.left + (m_Rect.right - m_Rect.left) / 2;
        const int half = int(DesignX(m_nBoardHalfWidth));
        const RECT board = {centre - half, m_Rect.top + int(DesignY(m_nBoardTop)), centre + half,
                            m_Rect.top + int(DesignY(m_nBoardBottom))};
        const LUPoint rim = LUPoint::FromDesign(kBoardRim, kBoardRim);
        m_pBoard.reset(new LUMShapeSimple(board, "menu\\paper.dds", kBoardTint));
        m_pBoardFrame.reset(new LUMShapeWithFixedBorders(board, "menu\\under_ship_bg.dds", "", rim.x, rim.y));
        m_pBoard->Create(device);
        m_pBoardFrame->Create(device);
    }
    return LUContainer::Create(device);
}

void LUDialogChoice::SetBoard(int designHalfWidth, int designTop, int designBottom) {
    m_nBoardHalfWidth = designHalfWidth;
    m_nBoardTop = designTop;
    m_nBoardBottom = designBottom;
}

void LUDialogChoice::DrawBoard(IDirect3DDevice3* device, bool active) const {
    // Create sets both shapes together, so testing one is enough. The frame is drawn second to lie
    // over the board's edge.
    if (!m_pBoard) return;
    m_pBoard->Draw(device, int(m_fSlideX), int(m_fSlideY), active);
    m_pBoardFrame->Draw(device, int(m_fSlideX), int(m_fSlideY), active);
}

bool LUDialogChoice::OnChar(char ch) {
    // The children see the character first; Esc (27) and the focus keys count only when no child
    // took it.
    if (LUContainer::OnChar(ch)) return true;
    if (ch == 27)
        BackToMainMenu();
    else
        MoveFocusByKey(ch);
    return false;
}

void LUDialogChoice::BackToMainMenu() {
    CBrinewar* game = CBrinewar::GetInstance();
    // The network game is left before the state changes; without a game object the main menu is
    // still asked for.
    if (game) game->LeaveNetworkGame();
    ShowDialog(DLG_MAINMENU);
    if (game) game->SetAppState(APPSTATE_MENU);
}

void LUDialogChoice::DrawLine(IDirect3DDevice3* device, const char* text, float scale, D3DCOLOR colour,
                              int designY) const {
    LUHost* host = LUHost::Current();
    if (!host) return;
    // The centre comes from the resting rectangle plus the slide, while only designY is scaled,
    // since m_Rect is used as it stands.
    const int x = int(float(m_Rect.left + (m_Rect.right - m_Rect.left) / 2) + m_fSlideX);
    const int y = int(float(m_Rect.top) + m_fSlideY + DesignY(designY));
    host->DrawTextScaled(scale, scale, device, float(x), float(y), text, colour, 0x11, 0);
}
