// A picture turned about a pivot, whose angle follows a target with a speed that builds up far
// from it and dies down near it.
#pragma once

#include "Lum/controls/lustatic.h"

class LURadialStatic : public LUStatic {
public:
    LURadialStatic(int32_t id, const std::string& texture, const RECT& rect, int32_t pivotX, int32_t pivotY,
                   LUObject* parent);

    void Update(float timeSec, float dtSec) override;
    HRESULT Create(IDirect3DDevice3* device) override;

    // Radians, clockwise on the screen for a positive angle.
    void SetAngle(float angle);
    void SetTargetAngle(float angle) { m_fTargetAngle = angle; }
    float GetAngle() const { return m_fAngle; }
    float GetSpeed() const { return m_fSpeed; }

private:
    float m_fAngle = 0.0f;
    float m_fTargetAngle = 0.0f;
    int32_t m_nPivotX;
    int32_t m_nPivotY;
    float m_fSpeed = 0.0f;
};
