/*
 * Draws a picture with its caption at the middle of the rect, and turns button presses and
 * releases into notices to the parent. The position travels in m_nParam2, which must be filled
 * before Notify is called.
 */
#include "Lum/controls/lustatic.h"

#include "Lum/luhost.h"
#include "Lum/lumshapesimple.h"

LUStatic::LUStatic(int32_t id, const std::string& texture, const RECT& rect, LUObject* parent)
    : LUStatic(id, texture, "", 0, 0, rect, parent) {}

LUStatic::LUStatic(int32_t id, const std::string& texture, const std::string& caption, int32_t fontId,
                   D3DCOLOR colour, const RECT& rect, LUObject* parent)
    : LUObject(id, texture, rect, parent), m_Caption(caption), m_nFontId(fontId), m_Colour(colour) {
    SetShape(new LUMShapeSimple(m_Rect, texture, 0xFFFFFFFFu));
}

// A derived class may pass a null shape here and set its own in its constructor body, once m_Rect
// is ready. Caption, font and colour keep their empty defaults.
LUStatic::LUStatic(int32_t id, const std::string& texture, const RECT& rect, LUObject* parent, LUMShapeBase* shape)
    : LUObject(id, texture, rect, parent) {
    SetShape(shape);
}

void LUStatic::Draw(IDirect3DDevice3* device, int dx, int dy, bool active) {
    LUObject::Draw(device, dx, dy, active);
    LUHost* host = LUHost::Current();
    if (m_Caption.empty() || !host) return;
    // The caption moves with the picture, by the offset the container drew it with.
    const int x = m_Rect.left + (m_Rect.right - m_Rect.left) / 2 + dx;
    const int y = m_Rect.top + (m_Rect.bottom - m_Rect.top) / 2 + dy;
    host->DrawTextScaled(0.8f, 0.8f, device, float(x), float(y), m_Caption.c_str(), m_Colour, 0x11, m_nFontId);
}

bool LUStatic::OnLButtonDown(int x, int y, uint32_t) {
    // x goes in the low word and y in the high word: (300, 200) packs to 200 * 65536 + 300. The
    // mask keeps a negative x from overwriting y.
    m_nParam2 = int32_t((uint32_t(y) << 16) | (uint32_t(x) & 0xFFFFu));
    Notify(LUEVT_PRESS);
    return true;
}

bool LUStatic::OnLButtonUp(int x, int y, uint32_t) {
    m_nParam2 = int32_t((uint32_t(y) << 16) | (uint32_t(x) & 0xFFFFu));
    Notify(LUEVT_CLICK);
    return true;
}
