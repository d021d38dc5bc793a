// A button of a chain in which selecting one clears the others; its caption stands to its right.
#pragma once

#include "Lum/controls/lubutton.h"

class LURadioButton : public LUButton {
public:
    LURadioButton(int32_t id, const std::string& texture, const std::string& caption, int32_t fontId,
                  const RECT& rect, LUObject* parent, const std::string& clickCue, LURadioButton* previous,
                  LURadioButton* next, bool selected);

    void Draw(IDirect3DDevice3* device, int dx, int dy, bool active) override;
    bool OnLButtonUp(int x, int y, uint32_t keyFlags) override;
    HRESULT Create(IDirect3DDevice3* device) override;

    // Checked: clears the whole chain on both sides. Unchecked: clears onward in one direction.
    void SetChecked(bool checked, bool towardNext);
    bool IsSelected() const { return m_bSelected; }

    LURadioButton* m_pNext;
    LURadioButton* m_pPrevious;

private:
    bool m_bSelected;
};
