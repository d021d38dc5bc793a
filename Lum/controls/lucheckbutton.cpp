/*
 * Flips its checked flag on release and reports the same press and click events as a plain button.
 * The flip precedes Notify, so a click handler reads the new value from IsChecked.
 */
#include "Lum/controls/lucheckbutton.h"

LUCheckButton::LUCheckButton(int32_t id, const std::string& texture, const RECT& rect, LUObject* parent,
                             const std::string& pressCue, const std::string& releaseCue)
    : LUButton(id, texture, rect, parent, ""), m_PressCue(pressCue), m_ReleaseCue(releaseCue) {}

void LUCheckButton::Draw(IDirect3DDevice3* device, int dx, int dy, bool active) {
    ChooseLook(active);
    // Must follow ChooseLook, which has just overwritten the state; a checked button shows focused
    // even when disabled.
    if (m_bChecked) m_nState = STATE_FOCUSED;
    DrawShape(device, dx, dy, active);
}

bool LUCheckButton::OnLButtonDown(int x, int y, uint32_t) {
    if (!m_bChecked) Play(m_PressCue);
    m_nParam2 = PackPosition(x, y);
    Notify(LUEVT_PRESS);
    return false;
}

bool LUCheckButton::OnLButtonUp(int, int, uint32_t) {
    m_bChecked = !m_bChecked;
    if (!m_bChecked) Play(m_ReleaseCue);
    Notify(LUEVT_CLICK);
    return false;
}
