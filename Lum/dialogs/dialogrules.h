// One of the two pages of rules: a picture carrying the text, Close back to the main menu, and
// Next (first page) or Back (second page) to the other page.
#pragma once

#include <string>

#include "Lum/dialogs/dialogpaper.h"

class LUDialogRules : public LUDialogPaper {
public:
    enum { ID_CLOSE = 0, ID_BACK = 17, ID_NEXT = 18 };

    // Page 0 or 1.
    LUDialogRules(int32_t id, const std::string& name, const RECT& rect, LUObject* parent, int32_t page);
    ~LUDialogRules() override;

    void Draw(IDirect3DDevice3* device, int dx, int dy, bool active) override;
    bool OnCommand(const LUMessage* message) override;
    HRESULT Create(IDirect3DDevice3* device) override;

private:
    void BuildButtonsPage1();
    void BuildButtonsPage2();
    // Close and the page button on two bars that meet under the middle of the pair.
    void BuildButtonRow(int32_t id, const char* caption);
};
