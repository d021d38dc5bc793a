/*
 * Asks for a session name and hosts a session under it. Typing passes through OnOtherChar, which
 * keeps Next in step with the edit box, and a click on Next runs Submit. Both use the pointers
 * that Create stores, so Create has to come first. Back and Esc both return to the server list.
 */
#include "Lum/dialogs/dialogcreateserver.h"

#include "Lum/controls/lubutton.h"
#include "Lum/controls/luedit.h"
#include "Lum/controls/lustatic.h"
#include "Lum/lusystem.h"
#include "game/CBrinewar.h"

LUDialogCreateServer::LUDialogCreateServer(int32_t id, const std::string& name, const RECT& rect, LUObject* parent)
    : LUDialogNetwork(id, name, rect, parent, DLG_CREATESERVER, SLIDE_BOTTOM) {}

LUDialogCreateServer::~LUDialogCreateServer() = default;

HRESULT LUDialogCreateServer::Create(IDirect3DDevice3* device) {
    SetPaperShape();
    m_pName = new LUEdit(-1, "menu\\edit_bg.dds", PermilleRect(47, 122, 352, 188), this);
    // The default text means that Next starts with a usable name, in line with the rule in
    // OnOtherChar.
    m_pName->SetText("UnnamedServer");
    AddChild(m_pName);
    AddChild(new LUStatic(-1, "menu\\Next-Back.dds", PermilleRect(64, 288, 345, 331), this));
    AddChild(new LUButton(ID_BACK, "", "Back", 1, PermilleRect(78, 292, 182, 312), this, "Button1"));
    m_pNext = new LUButton(ID_NEXT, "", "Next", 1, PermilleRect(228, 292, 332, 312), this, "Button1");
    AddChild(m_pNext);
    return LUContainer::Create(device);
}

void LUDialogCreateServer::Draw(IDirect3DDevice3* device, int dx, int dy, bool active) {
    LUContainer::Draw(device, dx, dy, active);
    DrawTitle(device, "Enter server name");
}

bool LUDialogCreateServer::OnEscape() {
    ShowServerList();
    return true;
}

void LUDialogCreateServer::OnOtherChar() {
    // An empty name disables Next; Submit itself does not test for one.
    m_pNext->SetEnabled(!m_pName->GetText().empty());
}

bool LUDialogCreateServer::OnCommand(const LUMessage* message) {
    if (message->event != LUEVT_CLICK) return true;
    if (message->senderId == ID_BACK)
        ShowServerList();
    else if (message->senderId == ID_NEXT)
        Submit();
    return true;
}

void LUDialogCreateServer::Submit() {
    CBrinewar* game = CBrinewar::GetInstance();
    // The null test must come first, as the rest of the condition uses game. A failed HostSession
    // leaves the dialog open with the typed name, so the player can try again.
    if (!game || FAILED(game->HostSession(m_pName->GetText().c_str(), game->GetPlayerName().c_str()))) return;
    if (LUSystem* system = LUSystem::GetInstance()) system->NotifyAndShowDialog(DLG_WAITPLAYER);
}
