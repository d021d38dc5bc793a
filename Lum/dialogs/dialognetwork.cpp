#include "Lum/dialogs/dialognetwork.h"

#include "game/CBrinewar.h"

bool LUDialogNetwork::OnChar(char ch) {
    if (LUContainer::OnChar(ch)) return true;
    switch (ch) {
    case '(':
        FocusNext();
        return true;
    case '&':
        FocusPrev();
        return true;
    case 27:
        return OnEscape();
    default:
        OnOtherChar();
        return false;
    }
}

void LUDialogNetwork::ShowServerList() {
    if (CBrinewar* game = CBrinewar::GetInstance()) game->ShowServerList();
}
