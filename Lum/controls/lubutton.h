// A push button: a four-state skin (normal, disabled, hover, focused, stacked top to bottom), an
// optional centred caption, a click cue, and notifications for enter, leave, press, click and move.
#pragma once

#include <string>

#include "Lum/luobject.h"

class LUButton : public LUObject {
public:
    enum { STATE_NORMAL = 0, STATE_DISABLED = 1, STATE_HOVER = 2, STATE_FOCUSED = 3 };

    LUButton(int32_t id, const std::string& texture, const std::string& caption, int32_t fontId, const RECT& rect,
             LUObject* parent, const std::string& clickCue);
    LUButton(int32_t id, const std::string& texture, const RECT& rect, LUObject* parent, const std::string& clickCue);

    bool CanFocus() override { return true; }
    void Draw(IDirect3DDevice3* device, int dx, int dy, bool active) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    bool OnLButtonDown(int x, int y, uint32_t keyFlags) override;
    bool OnLButtonUp(int x, int y, uint32_t keyFlags) override;
    bool OnMouseMove(int x, int y, uint32_t keyFlags) override;
    bool OnChar(char ch) override;
    HRESULT Create(IDirect3DDevice3* device) override;

    int32_t GetState() const { return m_nState; }
    const std::string& GetCaption() const { return m_Caption; }

protected:
    // The mouse position as notifications carry it: y high, x low.
    static int32_t PackPosition(int x, int y) { return int32_t((uint32_t(y) << 16) | (uint32_t(x) & 0xFFFFu)); }
    static void Play(const std::string& cue);
    // Picks the state for this frame and returns the caption colour that goes with it.
    D3DCOLOR ChooseLook(bool active);
    // Draws the skin, when there is one, in the chosen state.
    void DrawShape(IDirect3DDevice3* device, int dx, int dy, bool active);
    // Makes the state-strip skin and builds it; a failure is traced under the given source place.
    void CreateStrip(IDirect3DDevice3* device, unsigned states, const char* source, int line);

    int32_t m_nState = STATE_NORMAL;
    int32_t m_nFontId;
    std::string m_Caption;
    std::string m_ClickCue;
};
