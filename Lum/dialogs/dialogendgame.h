// The end of a battle, won or lost, over its own splash picture: Main menu (or Esc) goes back to
// the menus, Play again to the nation screen with the name kept.
#pragma once

#include "Lum/dialogs/dialogchoice.h"

class LUDialogEndGame : public LUDialogChoice {
public:
    enum { ID_MAINMENU = ID_LEFT, ID_PLAYAGAIN = ID_RIGHT };
    // Scarlet, on a dark board: it would not read on the paper.
    static constexpr D3DCOLOR kWonColour = 0xFFF92D00u;
    static constexpr D3DCOLOR kLostColour = 0xFF000000u;

    LUDialogEndGame(int32_t id, const std::string& name, const RECT& rect, LUObject* parent, bool won);
    ~LUDialogEndGame() override;

    void Draw(IDirect3DDevice3* device, int dx, int dy, bool active) override;
    bool OnCommand(const LUMessage* message) override;

    void PlayAgain();

private:
    bool IsWon() const { return m_nDialogId == DLG_ENDGAME_WON; }
};
