/*
 * Asks for confirmation before quitting: No goes back to the main menu, and Yes only raises a flag
 * on the game object.
 */
#include "Lum/dialogs/dialogexit.h"

#include "game/CBrinewar.h"

LUDialogExit::LUDialogExit(int32_t id, const std::string& name, const RECT& rect, LUObject* parent)
    : LUDialogChoice(id, name, rect, parent, DLG_EXIT, "No", "Yes") {
    // The board runs from 64 to 190, so the title at 48 starts above it and the three warning
    // lines at 90, 125 and 160 lie on it.
    SetBoard(190, 64, 190);
}

LUDialogExit::~LUDialogExit() = default;

void LUDialogExit::Draw(IDirect3DDevice3* device, int dx, int dy, bool active) {
    LUContainer::Draw(device, dx, dy, active);
    DrawBoard(device, active);
    DrawLine(device, "Exit", 0.6f, kTitleColour, 48);
    DrawLine(device, "Are you sure?", 0.8f, kWarningColour, 90);
    DrawLine(device, "If you quit now,", 0.8f, kWarningColour, 125);
    DrawLine(device, "your progress will be lost!", 0.8f, kWarningColour, 160);
}

bool LUDialogExit::OnCommand(const LUMessage* message) {
    if (message->event != LUEVT_CLICK) return true;
    if (message->senderId == ID_NO) {
        BackToMainMenu();
    } else if (message->senderId == ID_YES) {
        // The main loop ends at its next check.
        if (CBrinewar* game = CBrinewar::GetInstance()) game->m_bQuit = 1;
    }
    return true;
}
