// The keys the four network screens share: the focused control first, '(' and '&' move the
// focus, Esc does what the screen's Cancel or Back does.
#pragma once

#include "Lum/dialogs/dialogpaper.h"

class LUDialogNetwork : public LUDialogPaper {
public:
    using LUDialogPaper::LUDialogPaper;

    bool OnChar(char ch) override;

protected:
    // Esc; the result is OnChar's.
    virtual bool OnEscape() = 0;
    // Any other character the focused control has seen.
    virtual void OnOtherChar() {}
    // The way back from every network screen.
    static void ShowServerList();
};
