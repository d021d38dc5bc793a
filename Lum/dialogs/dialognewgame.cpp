/*
 * Builds the screen that asks for the player's name and turns its buttons and keys into a step
 * back to the main menu or on to the nation screen. Enter and a click on Next both end in Submit,
 * which gives the game its mode and the typed name before the screen changes. The Next button
 * follows the text of the edit, and the keyboard path respects the same condition.
 */
#include "Lum/dialogs/dialognewgame.h"

#include "Lum/controls/lubutton.h"
#include "Lum/controls/luedit.h"
#include "Lum/controls/lustatic.h"
#include "Lum/lusystem.h"
#include "game/CBrinewar.h"

LUDialogNewGame::LUDialogNewGame(int32_t id, const std::string& name, const RECT& rect, LUObject* parent)
    : LUDialogPaper(id, name, rect, parent, DLG_NEWGAME, SLIDE_TOP) {}

LUDialogNewGame::~LUDialogNewGame() = default;

HRESULT LUDialogNewGame::Create(IDirect3DDevice3* device) {
    SetPaperShape();
    m_pName = new LUEdit(-1, "menu\\edit_bg.dds", PermilleRect(47, 122, 352, 188), this);
    AddChild(m_pName);
    AddChild(new LUStatic(-1, "menu\\Next-Back.dds", PermilleRect(64, 348, 345, 391), this));
    AddChild(new LUButton(ID_BACK, "", "Back", 1, PermilleRect(78, 352, 182, 372), this, "Button1"));
    m_pNext = new LUButton(ID_NEXT, "", "Next", 1, PermilleRect(228, 352, 332, 372), this, "Button1");
    AddChild(m_pNext);
    const HRESULT result = LUContainer::Create(device);
    // Create has to come first here: the button takes its starting state from the edit's text, so
    // an empty name leaves Next disabled.
    if (SUCCEEDED(result)) UpdateNextButton();
    return result;
}

void LUDialogNewGame::OnActivate() {
    LUDialogPaper::OnActivate();
    SetFocus(m_pName);
}

void LUDialogNewGame::Draw(IDirect3DDevice3* device, int dx, int dy, bool active) {
    LUContainer::Draw(device, dx, dy, active);
    DrawTitle(device, "Enter your name");
}

void LUDialogNewGame::UpdateNextButton() {
    // Both pointers are null until Create has made the controls, so an earlier call does nothing.
    if (m_pNext && m_pName) m_pNext->SetEnabled(!m_pName->GetText().empty());
}

bool LUDialogNewGame::OnChar(char ch) {
    if (LUContainer::OnChar(ch)) return true;
    // The focused control has seen the character: the edit took it, or a button clicked on it,
    // so Enter on a focused Back still goes forward.
    if (ch == '\r') {
        // Enter obeys the button's state, so an empty name cannot be submitted from the keyboard.
        if (m_pNext && m_pNext->IsEnabled()) Submit();
    } else if (ch == 27) {
        ShowDialog(DLG_MAINMENU);
    } else {
        MoveFocusByKey(ch);
    }
    UpdateNextButton();
    return false;
}

bool LUDialogNewGame::OnCommand(const LUMessage* message) {
    if (message->event != LUEVT_CLICK) return true;
    if (message->senderId == ID_BACK)
        ShowDialog(DLG_MAINMENU);
    else if (message->senderId == ID_NEXT)
        Submit();
    return true;
}

void LUDialogNewGame::Submit() {
    if (CBrinewar* game = CBrinewar::GetInstance()) {
        // The nation and fleet screens read this mode later to tell a network game from this one,
        // so it is set before they are shown.
        game->m_nGameMode = GAMEMODE_COMPUTER;
        game->SetPlayerName(m_pName->GetText());
    }
    if (LUSystem* system = LUSystem::GetInstance()) {
        system->NotifyDialogs(DLG_SELECTFLAG);
        system->ShowDialog(DLG_SELECTFLAG);
    }
}
