// The fleet placement screen: the dock with the ten ship pictures, the placement field, the help
// lines, Auto set and Reset, and Back and Next. Next is enabled once the whole fleet lies on the
// field; it hands the fleet to the game and opens the wait box that starts the battle.
#pragma once

#include <memory>
#include <vector>

#include "Lum/dialogs/dialogpaper.h"

class CShipLayout;
class LUButton;
class LUMShapeSimple;
class LUMShapeWithFixedBorders;
class LUPlayField;

class LUDialogSelectShips : public LUDialogPaper {
public:
    enum { ID_BACK = 0, ID_NEXT = 1, ID_AUTOSET = 25, ID_RESET = 26 };

    LUDialogSelectShips(int32_t id, const std::string& name, const RECT& rect, LUObject* parent);
    ~LUDialogSelectShips() override;

    void Draw(IDirect3DDevice3* device, int dx, int dy, bool active) override;
    bool OnLButtonUp(int x, int y, uint32_t keyFlags) override;
    // Next then follows the fleet as the let-go left it, as after a release.
    void LetGo() override;
    bool OnChar(char ch) override;
    bool OnCommand(const LUMessage* message) override;
    HRESULT Create(IDirect3DDevice3* device) override;

    // The layout of the dock picture being dragged, or null.
    CShipLayout* GetDraggedShip() const;
    // Gives the game this fleet and shows the wait box at once; a fleet that is not whole and
    // valid is kept back.
    void SubmitFleet();

    LUPlayField* GetField() const { return m_pField; }
    LUButton* GetNextButton() const { return m_pNext; }

    // Galley, two galleons, three carracks, four yachts; the dock pictures own them.
    std::vector<CShipLayout*> m_Fleet;

private:
    void AddShip(const char* picture, int length, int left, int top, int right, int bottom);
    void AddCaption(const char* text, int left, int top, int right, int bottom);
    // Next follows the fleet: enabled exactly when every ship lies on the field.
    void UpdateNext();

    LUButton* m_pNext = nullptr;
    LUPlayField* m_pField = nullptr;
    // A dark board in a thin wooden frame under the red help lines, which read on nothing lighter.
    std::unique_ptr<LUMShapeSimple> m_pHelpBoard;
    std::unique_ptr<LUMShapeWithFixedBorders> m_pHelpFrame;
};
