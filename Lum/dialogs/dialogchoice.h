// A small question on paper: centred lines of text over a bar of two text buttons, 0 on the left
// and 1 on the right. Esc, like the left button of the end and exit questions, goes back to the
// main menu.
#pragma once

#include <memory>

#include "Lum/dialogs/dialogpaper.h"

class LUMShapeSimple;
class LUMShapeWithFixedBorders;

class LUDialogChoice : public LUDialogPaper {
public:
    enum { ID_LEFT = 0, ID_RIGHT = 1 };

    LUDialogChoice(int32_t id, const std::string& name, const RECT& rect, LUObject* parent, int32_t dialogId,
                   const char* leftCaption, const char* rightCaption);
    ~LUDialogChoice() override;

    // Tab, '(' and '&' move the focus between the buttons; Esc goes back to the main menu.
    bool OnChar(char ch) override;
    HRESULT Create(IDirect3DDevice3* device) override;

    // Shows the main menu and sets the game to the menu state.
    static void BackToMainMenu();

protected:
    // Puts a dark board in a thin wooden frame under lines whose colours read on nothing lighter:
    // centred across the dialog, designHalfWidth to either side, from designTop to designBottom
    // below the dialog's top. Called before Create.
    void SetBoard(int designHalfWidth, int designTop, int designBottom);
    // The board, when there is one, moved by the slide: after the children, before the lines.
    void DrawBoard(IDirect3DDevice3* device, bool active) const;

private:
    const char* m_LeftCaption;
    const char* m_RightCaption;
    int m_nBoardHalfWidth = 0;
    int m_nBoardTop = 0;
    int m_nBoardBottom = 0;
    std::unique_ptr<LUMShapeSimple> m_pBoard;
    std::unique_ptr<LUMShapeWithFixedBorders> m_pBoardFrame;
};
