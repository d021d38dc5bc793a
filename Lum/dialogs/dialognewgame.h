// The first screen of a new game: the player's name, Back to the main menu and Next to the nation
// screen. Next is enabled only while a name is typed.
#pragma once

#include "Lum/dialogs/dialogpaper.h"

class LUButton;
class LUEdit;

class LUDialogNewGame : public LUDialogPaper {
public:
    enum { ID_BACK = 0, ID_NEXT = 1 };

    LUDialogNewGame(int32_t id, const std::string& name, const RECT& rect, LUObject* parent);
    ~LUDialogNewGame() override;

    void Draw(IDirect3DDevice3* device, int dx, int dy, bool active) override;
    bool OnChar(char ch) override;
    bool OnCommand(const LUMessage* message) override;
    HRESULT Create(IDirect3DDevice3* device) override;
    // The caret is in the name whenever the screen comes in.
    void OnActivate() override;

    // Sets up a game against the computer under the typed name and goes on to the nation screen.
    void Submit();

    LUEdit* GetNameEdit() const { return m_pName; }
    LUButton* GetNextButton() const { return m_pNext; }

private:
    void UpdateNextButton();

    LUEdit* m_pName = nullptr;
    LUButton* m_pNext = nullptr;
};
