// A picture that acts as the label of a radio button: pressing it presses the radio, clicking it
// selects the radio.
#pragma once

#include "Lum/controls/lustatic.h"

class LURadioButton;

class LUStaticAttachedToRadio : public LUStatic {
public:
    LUStaticAttachedToRadio(int32_t id, const std::string& texture, const RECT& rect, LUObject* parent,
                            LURadioButton* radio);

    bool OnLButtonDown(int x, int y, uint32_t keyFlags) override;
    bool OnLButtonUp(int x, int y, uint32_t keyFlags) override;

private:
    LURadioButton* m_pRadio;
};
