// The hub of the menus: a wheel of seven picture buttons around a pivot near the bottom of the
// screen, a pointer and its shadow that turn toward the button under the mouse, and a light over
// the pivot. It never slides: it is drawn from construction on and hands over at once.
#pragma once

#include "Lum/lucontainer.h"
#include "Lum/ludialog.h"

class LURadialButton;
class LURadialStatic;

class LUDialogMainMenu : public LUContainer, public LUDialog {
public:
    enum {
        ID_EXIT = 3,
        ID_ABOUT = 4,
        ID_OPTIONS = 5,
        ID_NEWGAME = 6,
        ID_RULES = 7,
        ID_HIGHSCORES = 8,
        ID_RESUME = 9,
    };

    LUDialogMainMenu(int32_t id, const std::string& name, const RECT& rect, LUObject* parent);
    ~LUDialogMainMenu() override;

    void Draw(IDirect3DDevice3* device, int dx, int dy, bool active) override;
    bool OnChar(char ch) override;
    bool OnCommand(const LUMessage* message) override;
    HRESULT Create(IDirect3DDevice3* device) override;
    // Stops the pointer where it stands and enables Resume exactly while a battle exists.
    void OnActivate() override;

    LURadialStatic* GetPointer() const { return m_pPointer; }
    LURadialStatic* GetPointerShadow() const { return m_pPointerShadow; }
    LURadialButton* GetResumeButton() const { return m_pResume; }

private:
    void AddWheelButtons();
    void OnClick(int buttonId);

    LURadialStatic* m_pPointer = nullptr;
    LURadialStatic* m_pPointerShadow = nullptr;
    LURadialButton* m_pResume = nullptr;
};
