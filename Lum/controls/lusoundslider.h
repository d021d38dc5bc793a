// A slider that, while dragged, sets the sound-effects volume and plays a preview cue each time
// the value passes a twentieth of its range.
#pragma once

#include <string>

#include "Lum/controls/luslider.h"

class LUSoundSlider : public LUSlider {
public:
    LUSoundSlider(int32_t id, const RECT& rect, LUObject* parent, const std::string& previewCue);
    ~LUSoundSlider() override;

    void SetValue(int v) override;

private:
    std::string m_PreviewCue;
};
