/*
 * Shows a title and a text on a box that slides in and out. OnActivate and Close set the shown
 * flag and the slide offsets, and Draw adds the same offsets to the text so that it travels with
 * the paper. Esc bypasses the slide and switches to ship selection directly.
 */
#include "Lum/dialogs/dialogmessage.h"

#include "Lum/luhost.h"
#include "Lum/lusystem.h"

namespace {
constexpr D3DCOLOR kTextColour = 0xFF885600u;
}

LUDialogMessage::LUDialogMessage(int32_t id, const std::string& name, const std::string& text, const RECT& rect,
                                 LUObject* parent, int32_t dialogId, int32_t slideDirection)
    : LUDialogPaper(id, name, rect, parent, dialogId, slideDirection), m_Text(text) {}

LUDialogMessage::~LUDialogMessage() = default;

HRESULT LUDialogMessage::Create(IDirect3DDevice3* device) {
    SetPaperShape();
    return LUContainer::Create(device);
}

void LUDialogMessage::OnActivate() {
    m_nShown = 1;
    m_fSlideX = 0.0f;
    // Top minus bottom is the negative height: a box from 200 to 500 starts at -300.
    m_fSlideY = float(m_Rect.top - m_Rect.bottom);
}

void LUDialogMessage::Close() {
    m_nShown = 0;
    UpdateAnimation();
}

void LUDialogMessage::Draw(IDirect3DDevice3* device, int dx, int dy, bool active) {
    LUContainer::Draw(device, dx, dy, active);
    DrawTitle(device, "Waiting to complete operation");
    LUHost* host = LUHost::Current();
    if (!host) return;
    const int x = int(float(m_Rect.left + (m_Rect.right - m_Rect.left) / 2) + m_fSlideX);
    const int y = int(float(m_Rect.top + (m_Rect.bottom - m_Rect.top) / 2) + m_fSlideY);
    host->DrawTextScaled(0.7f, 0.7f, device, float(x), float(y), m_Text.c_str(), kTextColour, 0x11, 0);
}

bool LUDialogMessage::OnChar(char ch) {
    // Only an instance built with DLG_MESSAGE reacts to Esc (27). The result is false even then.
    if (m_nDialogId != DLG_MESSAGE || ch != 27) return false;
    // Back to the fleet at once, before the box is in and the battle starts.
    if (LUSystem* system = LUSystem::GetInstance()) {
        system->ShowDialog(DLG_SELECTSHIPS);
        system->SwitchToNext();
    }
    return false;
}
