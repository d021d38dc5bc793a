/*
 * Builds the host's waiting panel and keeps it in step with the session. The name field is also
 * the record of whether a guest is present: UpdateButtons reads it back and enables Drop player
 * and Start game from it, so a change of the name has to be followed by a button update. Button
 * clicks arrive in OnCommand; Cancel and Escape share one way out. The field and buttons exist
 * only once Create has run.
 */
#include "Lum/dialogs/dialogwaitplayer.h"

#include "Lum/controls/lubutton.h"
#include "Lum/controls/luedit.h"
#include "Lum/controls/lustaticwithfixedborderstruncated.h"
#include "Lum/lusystem.h"
#include "game/CBrinewar.h"

LUDialogWaitPlayer::LUDialogWaitPlayer(int32_t id, const std::string& name, const RECT& rect, LUObject* parent)
    : LUDialogNetwork(id, name, rect, parent, DLG_WAITPLAYER, SLIDE_BOTTOM) {}

LUDialogWaitPlayer::~LUDialogWaitPlayer() = default;

HRESULT LUDialogWaitPlayer::Create(IDirect3DDevice3* device) {
    SetPaperShape();
    m_pPlayer = new LUEdit(-1, "menu\\edit_bg.dds", PermilleRect(77, 122, 412, 188), this);
    m_pPlayer->SetText("");
    m_pPlayer->SetEnabled(false);
    AddChild(m_pPlayer);
    // Each backing plate is added just before its button. Children draw in list order, so the
    // reverse order would paint the plate over the button.
    AddChild(new LUStaticWithFixedBordersTruncated(-1, "menu\\Combo_box.dds", PermilleRect(45, 285, 195, 330), this, 1,
                                                   0.16f, 25));
    AddChild(new LUButton(ID_CANCEL, "", "Cancel", 1, PermilleRect(85, 281, 150, 322), this, "Button1"));
    AddChild(new LUStaticWithFixedBordersTruncated(-1, "menu\\Combo_box.dds", PermilleRect(145, 285, 325, 330), this,
                                                   2, 0.16f, 25));
    m_pDrop = new LUButton(ID_DROP, "", "Drop player", 1, PermilleRect(205, 281, 265, 322), this, "Button1");
    AddChild(m_pDrop);
    AddChild(new LUStaticWithFixedBordersTruncated(-1, "menu\\Combo_box.dds", PermilleRect(275, 285, 455, 330), this,
                                                   0, 0.16f, 25));
    m_pStart = new LUButton(ID_START, "", "Start game", 1, PermilleRect(335, 281, 395, 322), this, "Button1");
    AddChild(m_pStart);
    const HRESULT result = LUContainer::Create(device);
    // Needs all three controls in place; it brings both buttons in line with the name field before
    // the panel is first used.
    UpdateButtons();
    return result;
}

void LUDialogWaitPlayer::UpdateButtons() {
    const bool joined = !m_pPlayer->GetText().empty();
    m_pDrop->SetEnabled(joined);
    m_pStart->SetEnabled(joined);
}

void LUDialogWaitPlayer::OnNotify() {
    // A notification may come before Create has made the controls. Create makes the three
    // together, so testing one pointer covers them all.
    if (!m_pPlayer) return;
    m_pPlayer->SetText("");
    m_pPlayer->SetEnabled(false);
    m_pDrop->SetEnabled(false);
    m_pStart->SetEnabled(false);
}

void LUDialogWaitPlayer::SetJoinedPlayer(const std::string& name) {
    if (!m_pPlayer) return;
    m_pPlayer->SetText(name);
    UpdateButtons();
}

// The container's Draw also advances the slide, so leaving it out would stop the panel moving. The
// title comes last, on top of the children.
void LUDialogWaitPlayer::Draw(IDirect3DDevice3* device, int dx, int dy, bool active) {
    LUContainer::Draw(device, dx, dy, active);
    DrawTitle(device, "Waiting for another player");
}

bool LUDialogWaitPlayer::OnEscape() {
    Cancel();
    return false;
}

bool LUDialogWaitPlayer::OnCommand(const LUMessage* message) {
    if (message->event != LUEVT_CLICK) return true;
    switch (message->senderId) {
    case ID_CANCEL:
        Cancel();
        break;
    case ID_DROP:
        DropPlayer();
        break;
    case ID_START:
        // The two singletons are tested separately: the nation screen is requested first, then the
        // guest is told of the acceptance.
        if (LUSystem* system = LUSystem::GetInstance()) system->NotifyAndShowDialog(DLG_SELECTFLAG);
        if (CBrinewar* game = CBrinewar::GetInstance()) game->SendAcceptedByServer();
        break;
    default:
        break;
    }
    return true;
}

void LUDialogWaitPlayer::Cancel() {
    if (CBrinewar* game = CBrinewar::GetInstance()) game->CloseHostedSession();
    ShowServerList();
}

// Clears the name at once, without waiting for an answer from the session, and opens no other
// dialog, so the panel can take the next guest.
void LUDialogWaitPlayer::DropPlayer() {
    if (CBrinewar* game = CBrinewar::GetInstance()) game->DropJoinedPlayer();
    m_pPlayer->SetText("");
    UpdateButtons();
}
