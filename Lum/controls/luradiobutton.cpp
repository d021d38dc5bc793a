/*
 * Keeps the selection of a linked chain of buttons and draws each from a strip, picking the state
 * from the selection on each draw. The constructor sets only this button's own links, so whoever
 * builds the chain must also set the neighbours' links to it.
 */
#include "Lum/controls/luradiobutton.h"

#include "Lum/luhost.h"

LURadioButton::LURadioButton(int32_t id, const std::string& texture, const std::string& caption, int32_t fontId,
                             const RECT& rect, LUObject* parent, const std::string& clickCue,
                             LURadioButton* previous, LURadioButton* next, bool selected)
    : LUButton(id, texture, caption, fontId, rect, parent, clickCue), m_pNext(next), m_pPrevious(previous),
      m_bSelected(selected) {}

// Sends no notice to the parent. In a chain A, B, C, a click on B calls C with (false, true) and A
// with (false, false), so each clears itself and what lies beyond it and B alone stays selected.
// The walks stop at a null link, so the chain must not form a ring.
void LURadioButton::SetChecked(bool checked, bool towardNext) {
    m_bSelected = checked;
    if (checked || towardNext)
        for (LURadioButton* r = m_pNext; r; r = r->m_pNext) r->m_bSelected = false;
    if (checked || !towardNext)
        for (LURadioButton* r = m_pPrevious; r; r = r->m_pPrevious) r->m_bSelected = false;
}

bool LURadioButton::OnLButtonUp(int x, int y, uint32_t) {
    m_bSelected = true;
    if (m_pNext) m_pNext->SetChecked(false, true);
    if (m_pPrevious) m_pPrevious->SetChecked(false, false);
    m_nParam2 = PackPosition(x, y);
    Notify(LUEVT_CLICK);
    return false;
}

HRESULT LURadioButton::Create(IDirect3DDevice3* device) {
    CreateStrip(device, 2, "controls\\luradiobutton", 97);
    return S_OK;
}

void LURadioButton::Draw(IDirect3DDevice3* device, int dx, int dy, bool active) {
    m_nState = m_bSelected ? 1 : 0;
    DrawShape(device, dx, dy, active);
    LUHost* host = LUHost::Current();
    if (m_Caption.empty() || !host) return;
    const int x = m_Rect.right + dx + host->ScaleX(10);
    // The caption is also raised slightly: 2 pixels when PermilleToPixelsX(1000) gives 1024, 4
    // when it gives 2048.
    const int y = m_Rect.top + (m_Rect.bottom - m_Rect.top) / 2 + dy - (host->PermilleToPixelsX(1000) * 2) / 1024;
    host->DrawTextScaled(0.8f, 0.8f, device, float(x), float(y), m_Caption.c_str(), 0xFF885600u, 0x10, m_nFontId);
}
