// The battle state's mouse and keyboard: the in-game panel sees the pointer first, the 3D field
// gets what the panel leaves; arrow keys, right drags and the screen edges turn the camera, left
// drags and the up and down arrows zoom it, Escape goes back to the menu. The state it keeps (the
// key table, drags and edges) is the game's.
#pragma once

#include <cstdint>

#include "platform/win32.h"

class CBrinewar;

class BattleInput {
public:
    // One window message in the battle state; the pointer is read from the system, not the message.
    static void OnMessage(CBrinewar& game, UINT uMsg, WPARAM wParam);
    // The keys and screen edges held during a frame of that many milliseconds.
    static void SteerCamera(CBrinewar& game, double frameMs);
    // Forgets every key, drag and edge, as when the battle is left: what is let go elsewhere is
    // never seen.
    static void LetGo(CBrinewar& game);

private:
    // True when the in-game panel leaves the pointer at p to the field.
    static bool PanelLeavesMove(POINT p);
    static void StartDrag(CBrinewar& game, uint8_t* drag);
};
