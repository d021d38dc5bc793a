/*
 * Builds the guest's waiting panel, a name field and one button, and refreshes the name whenever
 * the panel is activated. A click and Escape both end in Cancel, which leaves the session before
 * it goes back to the server list.
 */
#include "Lum/dialogs/dialogwaitserver.h"

#include "Lum/controls/lubutton.h"
#include "Lum/controls/luedit.h"
#include "Lum/controls/lustaticwithfixedborders.h"
#include "game/CBrinewar.h"

LUDialogWaitServer::LUDialogWaitServer(int32_t id, const std::string& name, const RECT& rect, LUObject* parent)
    : LUDialogNetwork(id, name, rect, parent, DLG_WAITSERVER, SLIDE_BOTTOM) {}

LUDialogWaitServer::~LUDialogWaitServer() = default;

HRESULT LUDialogWaitServer::Create(IDirect3DDevice3* device) {
    SetPaperShape();
    m_pServer = new LUEdit(-1, "menu\\edit_bg.dds", PermilleRect(47, 122, 352, 188), this);
    AddChild(m_pServer);
    AddChild(new LUStaticWithFixedBorders(-1, "menu\\Combo_box.dds", PermilleRect(120, 290, 270, 335), this));
    AddChild(new LUButton(ID_CANCEL, "", "Cancel", 1, PermilleRect(165, 286, 230, 327), this, "Button1"));
    return LUContainer::Create(device);
}

// The name is read here and not in Create, so joining another host later shows the new name.
// Create must have run, since the field is used without a test.
void LUDialogWaitServer::OnActivate() {
    if (CBrinewar* game = CBrinewar::GetInstance()) m_pServer->SetText(game->GetRemotePlayerName());
    LUDialogPaper::OnActivate();
}

void LUDialogWaitServer::Draw(IDirect3DDevice3* device, int dx, int dy, bool active) {
    LUContainer::Draw(device, dx, dy, active);
    DrawTitle(device, "Waiting for server");
}

bool LUDialogWaitServer::OnEscape() {
    Cancel();
    return false;
}

bool LUDialogWaitServer::OnCommand(const LUMessage* message) {
    // The sender is not looked at, because the panel has a single button. A second button would
    // need a test of senderId here.
    if (message->event == LUEVT_CLICK) Cancel();
    return true;
}

void LUDialogWaitServer::Cancel() {
    if (CBrinewar* game = CBrinewar::GetInstance()) game->LeaveSession(true);
    ShowServerList();
}
