// A single-line text entry: printable characters up to a width limit, Backspace, and a blinking
// "_" caret while focused.
#pragma once

#include <string>

#include "Lum/luobject.h"

class LUEdit : public LUObject {
public:
    LUEdit(int32_t id, const std::string& texture, const RECT& rect, LUObject* parent);
    ~LUEdit() override;

    bool CanFocus() override { return true; }
    void Draw(IDirect3DDevice3* device, int dx, int dy, bool active) override;
    // Never consumes the character, so the dialog sees it too.
    bool OnChar(char ch) override;
    HRESULT Create(IDirect3DDevice3* device) override;

    std::string GetText() const { return m_Text; }
    void SetText(const std::string& text) { m_Text = text; }
    // Shown on odd thirds of a second while focused.
    bool CaretShown() const;

private:
    std::string m_Text;
};
