/*
 * Shows one page of the rules as a picture on paper, with a row of two buttons below it. The same
 * class serves both pages: the dialog id fixed at construction decides the picture, its height and
 * whether the second button leads forward or back.
 */
#include "Lum/dialogs/dialogrules.h"

#include "Lum/controls/lubutton.h"
#include "Lum/controls/lustaticwithfixedborderstruncated.h"

namespace {
constexpr const char* kBar = "menu\\Combo_box.dds";
}

// The page is added to DLG_RULES1, so the ids of the two pages must follow each other; turning a
// page relies on this as well.
LUDialogRules::LUDialogRules(int32_t id, const std::string& name, const RECT& rect, LUObject* parent, int32_t page)
    : LUDialogPaper(id, name, rect, parent, DLG_RULES1 + page, SLIDE_LEFT) {}

LUDialogRules::~LUDialogRules() = default;

void LUDialogRules::BuildButtonRow(int32_t id, const char* caption) {
    // Both bars are 150 thousandths wide but start only 100 apart, so they overlap from 440 to
    // 490.
    AddChild(new LUStaticWithFixedBordersTruncated(-1, kBar, PermilleRect(340, 858, 490, 903), this, 1, 0.15f, 25));
    AddChild(new LUButton(ID_CLOSE, "", "Close", 1, PermilleRect(375, 854, 445, 895), this, "Button1"));
    AddChild(new LUStaticWithFixedBordersTruncated(-1, kBar, PermilleRect(440, 858, 590, 903), this, 0, 0.16f, 25));
    AddChild(new LUButton(id, "", caption, 1, PermilleRect(485, 854, 550, 895), this, "Button1"));
}

void LUDialogRules::BuildButtonsPage1() {
    BuildButtonRow(ID_NEXT, "Next");
}

void LUDialogRules::BuildButtonsPage2() {
    BuildButtonRow(ID_BACK, "Back");
}

HRESULT LUDialogRules::Create(IDirect3DDevice3* device) {
    SetPaperShape();
    const bool first = m_nDialogId == DLG_RULES1;
    if (first) BuildButtonsPage1();
    else BuildButtonsPage2();
    // The picture takes screen coordinates, so the dialog's corner is added here. With top 20 and
    // bottom 740 on a 1024 by 768 screen, the first page covers 100 to 660 and the second ends at
    // 640.
    const RECT area{m_Rect.left, m_Rect.top + LONG(DesignY(80)), m_Rect.right,
                    m_Rect.bottom - LONG(DesignY(first ? 80 : 100))};
    MakePicture(device, area, first ? "menu\\rules-1.dds" : "menu\\rules-2.dds");
    return CreateTraced(device, "dialogs\\dialogRules", 92);
}

void LUDialogRules::Draw(IDirect3DDevice3* device, int dx, int dy, bool active) {
    LUContainer::Draw(device, dx, dy, active);
    // Drawn after the container so that the text lies over the paper.
    DrawPicture(device);
    DrawTitle(device, "Rules");
}

bool LUDialogRules::OnCommand(const LUMessage* message) {
    if (message->event != LUEVT_CLICK) return true;
    switch (message->senderId) {
    case ID_CLOSE: ShowDialog(DLG_MAINMENU); break;
    case ID_NEXT: ShowDialog(m_nDialogId + 1); break;
    case ID_BACK: ShowDialog(m_nDialogId - 1); break;
    default: break;
    }
    return true;
}
