// A button on a wheel: drawn turned about the wheel centre and answering hits in a ring sector.
#pragma once

#include "Lum/controls/lubutton.h"

class LURadialButton : public LUButton {
public:
    // Angles in radians, 0 straight above the centre and growing clockwise; radii and the
    // distance in pixels; the centre in screen pixels.
    LURadialButton(int32_t id, const std::string& texture, const RECT& rect, float distance, float wheelAngle,
                   float ownAngle, float minAngle, float maxAngle, float innerRadius, float outerRadius,
                   int32_t centreX, int32_t centreY, LUObject* parent, const std::string& clickCue);

    bool HitTest(const POINT* point) override;
    HRESULT Create(IDirect3DDevice3* device) override;

private:
    float m_fDistance;
    float m_fWheelAngle;
    float m_fOwnAngle;
    int32_t m_nCentreX;
    int32_t m_nCentreY;
    float m_fMinAngle;
    float m_fMaxAngle;
    float m_fInnerRadius;
    float m_fOuterRadius;
};
