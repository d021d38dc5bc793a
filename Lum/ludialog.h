// The second base of every menu dialog: the id by which the GUI system finds it.
#pragma once

#include <cstdint>

enum LUDialogId : int32_t {
    DLG_MAINMENU = 0,
    DLG_OPTIONS = 1,
    DLG_NEWGAME = 3,
    DLG_HIGHSCORES = 5,
    DLG_SELECTFLAG = 7,
    DLG_SELECTSHIPS = 8,
    DLG_NETWORKGAMETYPE = 9,
    DLG_CREATESERVER = 10,
    DLG_WAITPLAYER = 11,
    DLG_WAITSERVER = 12,
    DLG_ABOUT = 13,
    DLG_RULES1 = 14,
    DLG_RULES2 = 15,
    DLG_ENDGAME_WON = 16,
    DLG_ENDGAME_LOST = 17,
    DLG_MESSAGE = 18,
    DLG_EXIT = 24,
};

class LUDialog {
public:
    virtual ~LUDialog() = default;
    virtual void OnNotify() {}

    int32_t m_nDialogId = 0;
};
