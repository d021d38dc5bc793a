/*
 * Takes the ellipse's centre and half axes from the rectangle once, at construction, so a later
 * change of the rectangle does not move the hit area.
 */
#include "Lum/controls/luroundbutton.h"

LURoundButton::LURoundButton(int32_t id, const std::string& texture, const RECT& rect, LUObject* parent,
                             const std::string& clickCue)
    : LUButton(id, texture, rect, parent, clickCue),
      m_fRadiusX(float(m_Rect.right - m_Rect.left) / 2.0f),
      m_fRadiusY(float(m_Rect.bottom - m_Rect.top) / 2.0f),
      m_nCentreX(m_Rect.left + (m_Rect.right - m_Rect.left) / 2),
      m_nCentreY(m_Rect.top + (m_Rect.bottom - m_Rect.top) / 2) {}

bool LURoundButton::HitTest(const POINT* point) {
    // Dividing by the half axes turns the ellipse into a unit circle; in a 100 by 50 button, 25
    // right and 15 down gives 0.25 + 0.36, a hit.
    const float ex = float(point->x - m_nCentreX) / m_fRadiusX;
    const float ey = float(point->y - m_nCentreY) / m_fRadiusY;
    return ex * ex + ey * ey <= 1.0f;
}
