// A slider that sets the music volume continuously while it is dragged.
#pragma once

#include "Lum/controls/luslider.h"

class LUMusicSlider : public LUSlider {
public:
    LUMusicSlider(int32_t id, const RECT& rect, LUObject* parent);
    ~LUMusicSlider() override;

    void SetValue(int v) override;
};
