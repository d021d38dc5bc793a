// A ship picture in the placement screen's dock: a frame with the ship on it, which the player
// drags onto the field. It owns the ship's layout; its picture shows while the ship is not on the
// field and follows the pointer while it is dragged.
#pragma once

#include <memory>
#include <string>

#include "Lum/luobject.h"
#include "game/CShipLayout.h"

class LUMShapeSimple;

class LUDragableStatic : public LUObject {
public:
    LUDragableStatic(int32_t id, const std::string& name, const std::string& picture, const RECT& rect,
                     LUObject* parent, int length);
    ~LUDragableStatic() override;

    void Draw(IDirect3DDevice3* device, int dx, int dy, bool active) override;
    bool OnLButtonDown(int x, int y, uint32_t keyFlags) override;
    bool OnLButtonUp(int x, int y, uint32_t keyFlags) override;
    bool OnMouseMove(int x, int y, uint32_t keyFlags) override;
    HRESULT Create(IDirect3DDevice3* device) override;
    void LetGo() override;

    CShipLayout* GetLayout() { return &m_Layout; }
    bool IsDragging() const { return m_bDragging; }

private:
    std::unique_ptr<LUMShapeSimple> m_pPicture;
    CShipLayout m_Layout;
    bool m_bDragging = false;
    int m_nCurrentX = 0;
    int m_nCurrentY = 0;
    int m_nPressX = 0;
    int m_nPressY = 0;
};
