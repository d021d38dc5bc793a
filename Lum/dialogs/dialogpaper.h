// A menu screen on paper in the wooden frame, sliding in over the main menu from one screen edge:
// the frame, its captions placed in design pixels from the dialog's corner, and the keys the
// information screens share.
#pragma once

#include <memory>
#include <string>

#include "Lum/lucontainer.h"
#include "Lum/ludialog.h"

class LUMShapeSimple;

class LUDialogPaper : public LUContainer, public LUDialog {
public:
    // Title colour of every screen on paper.
    static constexpr D3DCOLOR kTitleColour = 0xFF206E01u;

    LUDialogPaper(int32_t id, const std::string& name, const RECT& rect, LUObject* parent, int32_t dialogId,
                  int32_t slideDirection);
    ~LUDialogPaper() override;

    void OnActivate() override;
    // Slides out; the slide switches to the next dialog once it is gone.
    void Close() override;
    // Tab, '(' and '&' move the focus; Esc goes back to the main menu.
    bool OnChar(char ch) override;
    HRESULT Destroy() override;

    // The picture that carries a screen's text, null on the screens without one.
    LUMShapeSimple* GetPicture() const { return m_pPicture.get(); }

protected:
    // The frame named after the dialog around "menu\paper.dds", borders of 70 design pixels.
    void SetPaperShape();
    // LUContainer::Create, tracing a result other than 0 under the screen's source place.
    HRESULT CreateTraced(IDirect3DDevice3* device, const char* source, int line);
    // Text of font 0 at x, y design pixels from the dialog's corner, moved by the slide; the title
    // is centred across the dialog at 48 design pixels down.
    void DrawCaption(IDirect3DDevice3* device, const char* text, float scale, D3DCOLOR colour, uint32_t flags,
                     int designX, int designY) const;
    void DrawTitle(IDirect3DDevice3* device, const char* text) const;
    // A line of font 0 centred across the dialog at y design pixels below its top, moved by the slide.
    void DrawLine(IDirect3DDevice3* device, const char* text, float scale, D3DCOLOR colour, int designY) const;
    // Makes the picture over the screen rect `area` with the device.
    void MakePicture(IDirect3DDevice3* device, const RECT& area, const char* texture);
    // Draws the picture, when there is one, moved by the slide.
    void DrawPicture(IDirect3DDevice3* device) const;

    // Screen pixels of a thousandths rect, relative to the dialog.
    static RECT PermilleRect(int l, int t, int r, int b);
    static RECT DesignRect(int l, int t, int r, int b);
    static float DesignX(int v);
    static float DesignY(int v);
    static void ShowDialog(int dialogId);

private:
    std::unique_ptr<LUMShapeSimple> m_pPicture;
};
