// The About screen: a picture carrying the text, reaching below the frame, and Back.
#pragma once

#include <string>

#include "Lum/dialogs/dialogpaper.h"

class LUDialogAbout : public LUDialogPaper {
public:
    enum { ID_BACK = 0 };

    LUDialogAbout(int32_t id, const std::string& name, const RECT& rect, LUObject* parent);
    ~LUDialogAbout() override;

    void Draw(IDirect3DDevice3* device, int dx, int dy, bool active) override;
    bool OnCommand(const LUMessage* message) override;
    HRESULT Create(IDirect3DDevice3* device) override;
};
