/*
 * Collects typed characters in m_Text and draws them with a blinking caret. The caret is never
 * stored: Draw appends it for display, and OnChar appends it to the text it measures, so an
 * accepted character leaves room for it.
 */
#include "Lum/controls/luedit.h"

#include <cstdint>

#include "Lum/controls/lutextservices.h"
#include "Lum/lumshapewithfixedborders2side.h"

LUEdit::LUEdit(int32_t id, const std::string& texture, const RECT& rect, LUObject* parent)
    : LUObject(id, texture, rect, parent) {}

LUEdit::~LUEdit() = default;

bool LUEdit::CaretShown() const {
    const LUTextServices* services = LUTextServices::Current();
    if (!m_bFocused || !services) return false;
    // Time is cut into thirds of a second: 400 ms gives 1, caret shown; 700 ms gives 2, caret
    // hidden.
    return (long long)(services->RunningTimeMs() * 0.003) % 2 != 0;
}

void LUEdit::Draw(IDirect3DDevice3* device, int dx, int dy, bool active) {
    LUObject::Draw(device, dx, dy, active);
    LUHost* host = LUHost::Current();
    if (!host) return;
    const std::string shown = CaretShown() ? m_Text + "_" : m_Text;
    const int x = int(float(m_Rect.left + dx) + 0.072f * float(host->PermilleToPixelsX(1000)));
    const int y = int(float(m_Rect.top + dy) + 0.67f * float((m_Rect.bottom - m_Rect.top) / 2));
    host->DrawTextScaled(0.6f, 0.6f, device, float(x), float(y), shown.c_str(), 0xFFFFFFFFu, 0x10, 0);
}

bool LUEdit::OnChar(char ch) {
    // Backspace is handled first, as the test for control characters below would refuse it.
    if (ch == 8) {
        if (!m_Text.empty()) m_Text.pop_back();
        return false;
    }
    // Space and controls are refused, so are bytes of 128 and more (negative as a signed byte).
    const signed char c = static_cast<signed char>(ch);
    if (c <= 32) return false;
    LUHost* host = LUHost::Current();
    const LUTextServices* services = LUTextServices::Current();
    if (!host || !services) return false;
    const std::string candidate = m_Text + ch + "_";
    // On a screen 1000 pixels wide a candidate of 269 is accepted (26900 < 27000) and one of 270
    // is refused.
    const int width = int(services->TextWidth(0, candidate.c_str()));
    // Exactly 0.27 of the screen, compared in integers so that rounding cannot let an equal width in.
    if (int64_t(width) * 100 < int64_t(host->PermilleToPixelsX(1000)) * 27) m_Text += ch;
    return false;
}

HRESULT LUEdit::Create(IDirect3DDevice3* device) {
    if (!m_Name.empty()) {
        LUHost* host = LUHost::Current();
        const int cap = host ? host->ScaleX(80) : 80;
        SetShape(new LUMShapeWithFixedBorders2Side(m_Rect, m_Name, cap));
    }
    const HRESULT result = LUObject::Create(device);
    // Other success codes are folded into S_OK; failures are negative and pass through.
    return result < 0 ? result : S_OK;
}
