/*
 * Offers each key to the container, then to focus movement, then to the Esc and other-key hooks.
 */
#include "Lum/dialogs/dialognetwork.h"

#include "game/CBrinewar.h"

bool LUDialogNetwork::OnChar(char ch) {
    if (LUContainer::OnChar(ch) || MoveFocusByKey(ch)) return true;
    if (ch == 27) return OnEscape();
    OnOtherChar();
    return false;
}

void LUDialogNetwork::ShowServerList() {
    if (CBrinewar* game = CBrinewar::GetInstance()) game->ShowServerList();
}
