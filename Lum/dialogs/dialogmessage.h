// The wait box between fleet placement and the battle: it comes in from above on every showing,
// and the GUI system starts the battle once it is fully in. Esc before then goes back to the fleet.
#pragma once

#include "Lum/dialogs/dialogpaper.h"

class LUDialogMessage : public LUDialogPaper {
public:
    LUDialogMessage(int32_t id, const std::string& name, const std::string& text, const RECT& rect, LUObject* parent,
                    int32_t dialogId, int32_t slideDirection);
    ~LUDialogMessage() override;

    void Draw(IDirect3DDevice3* device, int dx, int dy, bool active) override;
    bool OnChar(char ch) override;
    HRESULT Create(IDirect3DDevice3* device) override;
    // One box height above its place, whatever its last position.
    void OnActivate() override;
    // Starts the slide out at once.
    void Close() override;

    const std::string& GetText() const { return m_Text; }

private:
    std::string m_Text;
};
