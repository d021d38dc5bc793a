/*
 * Passes presses to a radio button it does not own, and on release selects that radio before
 * telling the parent, whose handler then finds the new selection in place.
 */
#include "Lum/controls/lustaticattachedtoradio.h"

#include "Lum/controls/luradiobutton.h"

LUStaticAttachedToRadio::LUStaticAttachedToRadio(int32_t id, const std::string& texture, const RECT& rect,
                                                 LUObject* parent, LURadioButton* radio)
    : LUStatic(id, texture, rect, parent), m_pRadio(radio) {}

bool LUStaticAttachedToRadio::OnLButtonDown(int x, int y, uint32_t keyFlags) {
    if (m_pRadio) m_pRadio->OnLButtonDown(x, y, keyFlags);
    return LUStatic::OnLButtonDown(x, y, keyFlags);
}

bool LUStaticAttachedToRadio::OnLButtonUp(int x, int y, uint32_t keyFlags) {
    // SetChecked sends no notice, so the click comes from this picture alone.
    if (m_pRadio) m_pRadio->SetChecked(true, true);
    return LUStatic::OnLButtonUp(x, y, keyFlags);
}
