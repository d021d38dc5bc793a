/*
 * Turns mouse and key input into notifications, and picks the skin state and caption colour afresh
 * on every draw. Create builds the strip skin; Draw runs ChooseLook first, because that sets
 * m_nState, which DrawShape then hands to the skin. The input handlers leave the state alone.
 */
#include "Lum/controls/lubutton.h"

#include "Lum/luhost.h"
#include "Lum/lumshapesimplewithstates.h"
#include "framework/TraceDirectDrawError.h"

LUButton::LUButton(int32_t id, const std::string& texture, const std::string& caption, int32_t fontId,
                   const RECT& rect, LUObject* parent, const std::string& clickCue)
    : LUObject(id, texture, rect, parent), m_nFontId(fontId), m_Caption(caption), m_ClickCue(clickCue) {}

// With an empty caption Draw stops before the text, so font 0 is never used.
LUButton::LUButton(int32_t id, const std::string& texture, const RECT& rect, LUObject* parent,
                   const std::string& clickCue)
    : LUButton(id, texture, "", 0, rect, parent, clickCue) {}

void LUButton::Play(const std::string& cue) {
    if (LUHost* host = LUHost::Current()) host->PlayCue(cue.c_str());
}

void LUButton::OnMouseEnter() {
    LUObject::OnMouseEnter();
    Notify(LUEVT_MOUSEENTER);
}

void LUButton::OnMouseLeave() {
    LUObject::OnMouseLeave();
    Notify(LUEVT_MOUSELEAVE);
}

bool LUButton::OnLButtonDown(int x, int y, uint32_t) {
    Play(m_ClickCue);
    // Stored before Notify, so that the position is in place when the press is reported.
    m_nParam2 = PackPosition(x, y);
    Notify(LUEVT_PRESS);
    return false;
}

// Silent, since the cue has already sounded on the press.
bool LUButton::OnLButtonUp(int, int, uint32_t) {
    Notify(LUEVT_CLICK);
    return false;
}

bool LUButton::OnMouseMove(int x, int y, uint32_t) {
    m_nParam2 = PackPosition(x, y);
    Notify(LUEVT_CHANGE);
    return true;
}

bool LUButton::OnChar(char ch) {
    if (ch == '\r' || ch == ' ') {
        Play(m_ClickCue);
        Notify(LUEVT_CLICK);
    }
    return true;
}

// A button without a texture name gets no shape, and DrawShape then draws nothing.
void LUButton::CreateStrip(IDirect3DDevice3* device, unsigned states, const char* source, int line) {
    if (m_Name.empty()) return;
    SetShape(new LUMShapeSimpleWithStates(m_Rect, m_Name, states));
    const HRESULT hr = LUObject::Create(device);
    if (FAILED(hr)) TraceDirectDrawError(hr, source, line);
}

HRESULT LUButton::Create(IDirect3DDevice3* device) {
    CreateStrip(device, 4, "controls\\lubutton", 162);
    return S_OK;
}

D3DCOLOR LUButton::ChooseLook(bool active) {
    // The order of the tests is the priority: disabled beats focused, focused beats hover. An
    // enabled button drawn with active false looks disabled too.
    if (!m_bEnabled || !active) {
        m_nState = STATE_DISABLED;
        return 0xFF8C5D08u;
    }
    if (m_bFocused) {
        m_nState = STATE_FOCUSED;
        return 0xFFEF8A18u;
    }
    if (m_bHover) {
        m_nState = STATE_HOVER;
        return 0xFFFF0000u;
    }
    m_nState = STATE_NORMAL;
    return 0xFF206E01u;
}

void LUButton::DrawShape(IDirect3DDevice3* device, int dx, int dy, bool active) {
    if (!m_pShape) return;
    // The cast relies on the shape having come from CreateStrip; a derived class that sets another
    // kind must not call DrawShape.
    static_cast<LUMShapeSimpleWithStates*>(m_pShape)->SetState(DWORD(m_nState));
    m_pShape->Draw(device, dx, dy, active);
}

void LUButton::Draw(IDirect3DDevice3* device, int dx, int dy, bool active) {
    const D3DCOLOR colour = ChooseLook(active);
    DrawShape(device, dx, dy, active);
    LUHost* host = LUHost::Current();
    if (m_Caption.empty() || !host) return;
    const int x = m_Rect.left + (m_Rect.right - m_Rect.left) / 2 + dx;
    const int y = m_Rect.top + (m_Rect.bottom - m_Rect.top) / 2 + dy;
    host->DrawTextScaled(0.8f, 0.8f, device, float(x), float(y), m_Caption.c_str(), colour, 0x11, m_nFontId);
}
