/*
 * Shows the result of a battle and offers the main menu or another game. The won flag is not
 * stored: it picks the dialog id, and IsWon reads the result back from that id.
 */
#include "Lum/dialogs/dialogendgame.h"

#include "game/CBrinewar.h"

LUDialogEndGame::LUDialogEndGame(int32_t id, const std::string& name, const RECT& rect, LUObject* parent, bool won)
    : LUDialogChoice(id, name, rect, parent, won ? DLG_ENDGAME_WON : DLG_ENDGAME_LOST, "Main menu", "Play again") {
    // Set in the constructor because Create reads it. The board covers 80 to 188, around the lines
    // at 108 and 160; a lost game has no board, so DrawBoard returns at once.
    if (won) SetBoard(134, 80, 188);
}

LUDialogEndGame::~LUDialogEndGame() = default;

void LUDialogEndGame::Draw(IDirect3DDevice3* device, int dx, int dy, bool active) {
    LUContainer::Draw(device, dx, dy, active);
    DrawBoard(device, active);
    DrawLine(device, "Game over", 0.6f, kTitleColour, 48);
    if (IsWon()) {
        DrawLine(device, "Congratulations", 0.8f, kWonColour, 108);
        DrawLine(device, "You have won", 0.8f, kWonColour, 160);
    } else {
        DrawLine(device, "You have lost", 0.8f, kLostColour, 120);
    }
}

bool LUDialogEndGame::OnCommand(const LUMessage* message) {
    if (message->event != LUEVT_CLICK) return true;
    if (message->senderId == ID_MAINMENU)
        BackToMainMenu();
    else if (message->senderId == ID_PLAYAGAIN)
        PlayAgain();
    return true;
}

void LUDialogEndGame::PlayAgain() {
    // Goes straight to the flag selection, and a missing game object skips only the state change.
    ShowDialog(DLG_SELECTFLAG);
    if (CBrinewar* game = CBrinewar::GetInstance()) game->SetAppState(APPSTATE_MENU);
}
