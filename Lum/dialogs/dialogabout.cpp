/*
 * Builds a paper dialog from a framed Back button and one large picture, then draws the picture
 * and the title over the container's own drawing. Its one command, a click on Back, asks for the
 * main menu.
 */
#include "Lum/dialogs/dialogabout.h"

#include "Lum/controls/lubutton.h"
#include "Lum/controls/lustaticwithfixedborders.h"

LUDialogAbout::LUDialogAbout(int32_t id, const std::string& name, const RECT& rect, LUObject* parent)
    : LUDialogPaper(id, name, rect, parent, DLG_ABOUT, SLIDE_LEFT) {}

LUDialogAbout::~LUDialogAbout() = default;

HRESULT LUDialogAbout::Create(IDirect3DDevice3* device) {
    SetPaperShape();
    AddChild(new LUStaticWithFixedBorders(-1, "menu\\Combo_box.dds", PermilleRect(293, 705, 443, 750), this));
    // The box spans 293 to 443 and the button 338 to 403, so the frame shows on both sides of the
    // caption.
    AddChild(new LUButton(ID_BACK, "", "Back", 1, PermilleRect(338, 701, 403, 742), this, "Button1"));
    // The picture runs 140 design pixels below the frame.
    const RECT area{m_Rect.left + LONG(DesignX(30)), m_Rect.top + LONG(DesignY(80)), m_Rect.right - LONG(DesignX(30)),
                    m_Rect.bottom + LONG(DesignY(140))};
    // At a scale of 1, a frame from (100, 200) to (500, 500) gives a picture from (130, 280) to
    // (470, 640).
    MakePicture(device, area, "menu\\about.dds");
    return CreateTraced(device, "dialogs\\dialogAbout", 83);
}

void LUDialogAbout::Draw(IDirect3DDevice3* device, int dx, int dy, bool active) {
    LUContainer::Draw(device, dx, dy, active);
    DrawPicture(device);
    DrawTitle(device, "About");
}

bool LUDialogAbout::OnCommand(const LUMessage* message) {
    if (message->senderId == ID_BACK && message->event == LUEVT_CLICK) ShowDialog(DLG_MAINMENU);
    return true;
}
