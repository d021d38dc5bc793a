// A picture with an optional centred caption: never focused, tells its parent of presses and
// clicks with the mouse position.
#pragma once

#include <string>

#include "Lum/luobject.h"

class LUStatic : public LUObject {
public:
    LUStatic(int32_t id, const std::string& texture, const RECT& rect, LUObject* parent);
    LUStatic(int32_t id, const std::string& texture, const std::string& caption, int32_t fontId, D3DCOLOR colour,
             const RECT& rect, LUObject* parent);

    void Draw(IDirect3DDevice3* device, int dx, int dy, bool active) override;
    bool OnLButtonDown(int x, int y, uint32_t keyFlags) override;
    bool OnLButtonUp(int x, int y, uint32_t keyFlags) override;

    const std::string& GetCaption() const { return m_Caption; }

protected:
    // For the frames, which bring their own skin.
    LUStatic(int32_t id, const std::string& texture, const RECT& rect, LUObject* parent, LUMShapeBase* shape);

    std::string m_Caption;
    int32_t m_nFontId = 0;
    D3DCOLOR m_Colour = 0;
};
