/*
 * Records captions and cues on their way to the wrapped services, from construction until the
 * destructor makes the wrapped host current again.
 */
#include "TextTap.h"

namespace {
LUHost& Installed() {
    return *LUHost::Current();
}
}  // namespace

TextTap::TextTap()
    : m_Host(Installed()), m_Text(*LUTextServices::Current()), m_Audio(*LUAudioServices::Current()) {
    // Comes after the three references are taken; with this object already current, they could
    // lead back to it and calls would forward to themselves.
    LUHost::SetCurrent(this);
}

TextTap::~TextTap() {
    LUHost::SetCurrent(&m_Host);
}

void TextTap::PlayCue(const char* name) {
    cues.emplace_back(name);
    m_Host.PlayCue(name);
}

HRESULT TextTap::DrawTextScaled(float factorX, float factorY, IDirect3DDevice3* device, float x, float y,
                                const char* text, D3DCOLOR colour, uint32_t flags, int fontId) {
    // Recorded before drawText and paint are looked at, so a hidden or repainted caption keeps its
    // own colour here. Only factorX becomes the scale.
    texts.push_back(Text{text, x, y, factorX, colour, flags, fontId});
    return drawText ? m_Host.DrawTextScaled(factorX, factorY, device, x, y, text, paint ? paint : colour, flags, fontId)
                    : S_OK;
}

HRESULT TextTap::DrawText(IDirect3DDevice3* device, float x, float y, const char* text, D3DCOLOR colour,
                          uint32_t flags, int fontId) {
    texts.push_back(Text{text, x, y, 1.0f, colour, flags, fontId});
    return drawText ? m_Text.DrawText(device, x, y, text, paint ? paint : colour, flags, fontId) : S_OK;
}
