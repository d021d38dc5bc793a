// The placement field: a 10 x 10 grid on the placement screen. It tracks the cell under the
// pointer, picks up a placed ship by the segment pressed and moves it, and every frame lays the
// ship being moved (picked up here or dragged from the dock) under the pointer, showing whether
// it fits, leaves the field or touches another ship. The right button turns ships; the dialog's
// buttons clear the field or place the whole fleet at random. Its parent is the placement dialog.
#pragma once

#include <memory>
#include <vector>

#include "Lum/controls/luplayfieldcell.h"
#include "Lum/luobject.h"
#include "game/FleetPlacement.h"

class CShipLayout;
class LUMShapeSimple;
class LUMShapeSimpleLineRect;

class LUPlayField : public LUObject {
public:
    LUPlayField(int32_t id, const std::string& name, const RECT& rect, LUObject* parent);
    ~LUPlayField() override;

    void Draw(IDirect3DDevice3* device, int dx, int dy, bool active) override;
    bool OnLButtonDown(int x, int y, uint32_t keyFlags) override;
    bool OnLButtonUp(int x, int y, uint32_t keyFlags) override;
    bool OnRButtonUp(int x, int y, uint32_t keyFlags) override;
    bool OnMouseMove(int x, int y, uint32_t keyFlags) override;
    HRESULT Create(IDirect3DDevice3* device) override;
    HRESULT Destroy() override;
    // A ship in hand stays where it was last laid.
    void LetGo() override;

    void ClearShips();
    void AutoSet();
    bool RotateShipInPlace(int x, int y);

    int GetHoveredX() const { return m_nHoveredX; }
    int GetHoveredY() const { return m_nHoveredY; }
    bool IsInHand() const { return m_bInHand; }
    CShipLayout* GetShipInHand() const { return m_pShipInHand; }
    int GetGrabIndex() const { return m_nGrabIndex; }
    const FleetPlacement& GetPlacement() const { return m_Placement; }

private:
    // The ship being placed this frame: the one picked up here, else the one dragged from the dock.
    CShipLayout* ActiveShip() const;
    void DropShipInHand();
    CShipLayout* ShipAtCode(int code) const;
    void DrawShipHighlight(IDirect3DDevice3* device, int dx, int dy, const CShipLayout& ship, int x, int y,
                           PlacementStatus status);

    FleetPlacement m_Placement;
    std::vector<LUPlayFieldCell> m_Cells;
    bool m_bInHand = false;
    int m_nHoveredX = 0;
    int m_nHoveredY = 0;
    CShipLayout* m_pShipInHand = nullptr;
    int m_nGrabIndex = 0;
    std::unique_ptr<LUMShapeSimpleLineRect> m_pOuterFrame;
    std::unique_ptr<LUMShapeSimpleLineRect> m_pInnerFrame;
    std::unique_ptr<LUMShapeSimple> m_pGridBacking;
};
