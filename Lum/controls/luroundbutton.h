// A button that answers hits only inside the ellipse of its rectangle.
#pragma once

#include "Lum/controls/lubutton.h"

class LURoundButton : public LUButton {
public:
    LURoundButton(int32_t id, const std::string& texture, const RECT& rect, LUObject* parent,
                  const std::string& clickCue);

    bool HitTest(const POINT* point) override;

private:
    float m_fRadiusX;
    float m_fRadiusY;
    int32_t m_nCentreX;
    int32_t m_nCentreY;
};
