#include "Lum/dialogs/dialogselectflag.h"

#include "Lum/controls/lubutton.h"
#include "Lum/controls/luradiobutton.h"
#include "Lum/controls/lustatic.h"
#include "Lum/controls/lustaticattachedtoradio.h"
#include "Lum/lusystem.h"
#include "game/CBrinewar.h"

namespace {

struct NationRow {
    const char* flag;
    const char* label;
    D3DCOLOR colour;
};

// By nation index. Spain's orange, Holland's blue and England's red are darker than the flags'
// own, so that every name reads on the pale box (4.5 to 1 at least).
const NationRow kNations[] = {
    {"menu\\flags\\Fl-Spain.dds", "Spain", 0xFFA25401u},
    {"menu\\flags\\Fl-Portugal.dds", "Portugal", 0xFF08753Bu},
    {"menu\\flags\\Fl-Holland.dds", "Holland", 0xFF216AB5u},
    {"menu\\flags\\Fl-England.dds", "England", 0xFFD40302u},
    {"menu\\flags\\Fl-France.dds", "France", 0xFF0315FFu},
    {"menu\\flags\\Fl-None.dds", "None", 0xFF885600u},
};

}  // namespace

LUDialogSelectFlag::LUDialogSelectFlag(int32_t id, const std::string& name, const RECT& rect, LUObject* parent)
    : LUDialogPaper(id, name, rect, parent, DLG_SELECTFLAG, SLIDE_TOP) {}

LUDialogSelectFlag::~LUDialogSelectFlag() = default;

void LUDialogSelectFlag::AddRow(int index, LURadioButton*& previous) {
    const int y = 90 + 55 * index;
    // The radio comes last in the row but the box must know it, so it is made first.
    auto* radio = new LURadioButton(-1, "menu\\radiobuttons.dds", "", 1, DesignRect(43, y, 63, y + 20), this,
                                    "Button1", previous, nullptr, false);
    if (previous) previous->m_pNext = radio;
    previous = radio;
    const NationRow& nation = kNations[index];
    AddChild(new LUStaticAttachedToRadio(-1, "menu\\flag-box.256x45dds.dds", DesignRect(80, y - 8, 336, y + 37), this,
                                         radio));
    AddChild(new LUStatic(-1, nation.flag, DesignRect(83, y - 6, 144, y + 27), this));
    AddChild(new LUStatic(-1, "", nation.label, 1, nation.colour, DesignRect(190, y - 6, 190, y + 27), this));
    AddChild(radio);
}

HRESULT LUDialogSelectFlag::Create(IDirect3DDevice3* device) {
    SetPaperShape();
    LURadioButton* previous = nullptr;
    for (int i = 0; i < NATION_COUNT; ++i) {
        AddRow(i, previous);
        if (i == 0) m_pFirstRadio = previous;
    }
    previous->SetChecked(true, true);
    AddChild(new LUStatic(-1, "menu\\Next-Back.dds", PermilleRect(39, 577, 320, 621), this));
    AddChild(new LUButton(ID_BACK, "", "Back", 1, PermilleRect(60, 571, 150, 614), this, "Button1"));
    AddChild(new LUButton(ID_NEXT, "", "Next", 1, PermilleRect(210, 571, 300, 614), this, "Button1"));
    return CreateTraced(device, "dialogs\\dialogSelectFlag", 174);
}

void LUDialogSelectFlag::Draw(IDirect3DDevice3* device, int dx, int dy, bool active) {
    LUContainer::Draw(device, dx, dy, active);
    DrawTitle(device, "Choose your flag");
}

bool LUDialogSelectFlag::OnChar(char ch) {
    if (ch != 27 && ch != '\r') return LUDialogPaper::OnChar(ch);
    // The focused control sees the key first: Enter on a focused Back goes back, then forward.
    LUContainer::OnChar(ch);
    if (ch == 27)
        GoBack();
    else
        Submit();
    return false;
}

bool LUDialogSelectFlag::OnCommand(const LUMessage* message) {
    if (message->event != LUEVT_CLICK) return true;
    if (message->senderId == ID_BACK)
        GoBack();
    else if (message->senderId == ID_NEXT)
        Submit();
    return true;
}

void LUDialogSelectFlag::Submit() {
    int nation = 0;
    const LURadioButton* radio = m_pFirstRadio;
    while (radio && !radio->IsSelected()) {
        radio = radio->m_pNext;
        ++nation;
    }
    // One radio of the chain is always chosen; without one the game keeps the nation it had.
    if (!radio) return;
    if (CBrinewar* game = CBrinewar::GetInstance()) game->m_nPlayerNation = nation;
    if (LUSystem* system = LUSystem::GetInstance()) system->NotifyAndShowDialog(DLG_SELECTSHIPS);
}

void LUDialogSelectFlag::GoBack() {
    CBrinewar* game = CBrinewar::GetInstance();
    if (game && game->m_nGameMode == GAMEMODE_NETWORK) {
        game->LeaveNetworkGame();
        game->ShowServerList();
        return;
    }
    ShowDialog(DLG_NEWGAME);
}
