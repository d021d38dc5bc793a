// The question before the program ends: No (or Esc) goes back to the main menu, Yes quits.
#pragma once

#include "Lum/dialogs/dialogchoice.h"

class LUDialogExit : public LUDialogChoice {
public:
    enum { ID_NO = ID_LEFT, ID_YES = ID_RIGHT };
    // Pure red, on a dark board: it reaches 4.5 to 1 on nothing lighter.
    static constexpr D3DCOLOR kWarningColour = 0xFFFF0000u;

    LUDialogExit(int32_t id, const std::string& name, const RECT& rect, LUObject* parent);
    ~LUDialogExit() override;

    void Draw(IDirect3DDevice3* device, int dx, int dy, bool active) override;
    bool OnCommand(const LUMessage* message) override;
};
