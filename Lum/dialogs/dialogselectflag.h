// The nation screen: six rows of a flag, its name and a radio button, one of them always chosen
// (None at first), Back to the name and Next to fleet placement.
#pragma once

#include "Lum/dialogs/dialogpaper.h"

class LURadioButton;

class LUDialogSelectFlag : public LUDialogPaper {
public:
    enum { ID_BACK = 0, ID_NEXT = 1 };

    LUDialogSelectFlag(int32_t id, const std::string& name, const RECT& rect, LUObject* parent);
    ~LUDialogSelectFlag() override;

    void Draw(IDirect3DDevice3* device, int dx, int dy, bool active) override;
    bool OnChar(char ch) override;
    bool OnCommand(const LUMessage* message) override;
    HRESULT Create(IDirect3DDevice3* device) override;

    // Hands the chosen nation's index to the game and goes on to fleet placement.
    void Submit();
    void GoBack();

    // The first radio of the chain, Spain's.
    LURadioButton* GetFirstRadio() const { return m_pFirstRadio; }

private:
    void AddRow(int index, LURadioButton*& previous);

    LURadioButton* m_pFirstRadio = nullptr;
};
