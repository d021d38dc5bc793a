/*
 * Lists the sessions known to the game's network session and lets the player join one, host one or
 * ask again. Each activation runs FillServerList, which rebuilds the rows in session order, so the
 * selected row number can be handed to JoinSelectedSession as it is. A successful join and a click
 * on Create both notify the dialogs and then show the next screen. Create has to run before the
 * first activation, because FillServerList uses the list and the Connect button unchecked.
 */
#include "Lum/dialogs/dialognetworkgametype.h"

#include "Lum/controls/lubutton.h"
#include "Lum/controls/lulistbox.h"
#include "Lum/controls/lustaticwithfixedborderstruncated.h"
#include "Lum/lumshapewithfixedborders4side.h"
#include "Lum/lusystem.h"
#include "game/CBrinewar.h"
#include "net/NetworkSession.h"
#include "net/RemoteText.h"

LUDialogNetworkGameType::LUDialogNetworkGameType(int32_t id, const std::string& name, const RECT& rect,
                                                 LUObject* parent)
    : LUDialogNetwork(id, name, rect, parent, DLG_NETWORKGAMETYPE, SLIDE_TOP) {}

LUDialogNetworkGameType::~LUDialogNetworkGameType() = default;

HRESULT LUDialogNetworkGameType::Create(IDirect3DDevice3* device) {
    SetPaperShape();
    m_pList = new LUListBox(-1, "menu\\bg.dds", PermilleRect(60, 100, 510, 550), this);
    AddChild(m_pList);
    AddChild(new LUButton(ID_UP, "menu\\up_button.dds", PermilleRect(525, 100, 550, 137), this, "Button1"));
    AddChild(new LUButton(ID_DOWN, "menu\\down_button.dds", PermilleRect(525, 520, 550, 557), this, "Button1"));
    // Not a child: moved by the dialog's corner here, as a child's constructor would.
    RECT bar = PermilleRect(523, 100, 551, 550);
    bar = RECT{bar.left + m_Rect.left, bar.top + m_Rect.top, bar.right + m_Rect.left, bar.bottom + m_Rect.top};
    m_pScrollBar = std::make_unique<LUMShapeWithFixedBorders4Side>(bar, "menu\\bg_for_scroller.dds",
                                                                   "menu\\bg_for_scroller_center.dds", 4, 4);
    // The container does not know the bar, so its Create, Release and Draw calls are all made by
    // hand in this class.
    m_pScrollBar->Create(device);
    // The four frames are 150 wide but start 100 apart (70, 170, 270, 370), so neighbours overlap
    // by 50. Each frame is added before its button, which keeps the caption on top.
    AddChild(new LUStaticWithFixedBordersTruncated(-1, "menu\\Combo_box.dds", PermilleRect(70, 625, 220, 670), this, 1,
                                                   0.15f, 25));
    AddChild(new LUButton(ID_CANCEL, "", "Cancel", 1, PermilleRect(105, 621, 175, 662), this, "Button1"));
    AddChild(new LUStaticWithFixedBordersTruncated(-1, "menu\\Combo_box.dds", PermilleRect(170, 625, 320, 670), this,
                                                   2, 0.16f, 25));
    // Kept aside so that FillServerList can switch it on and off.
    m_pConnect = new LUButton(ID_CONNECT, "", "Connect", 1, PermilleRect(215, 621, 280, 662), this, "Button1");
    AddChild(m_pConnect);
    AddChild(new LUStaticWithFixedBordersTruncated(-1, "menu\\Combo_box.dds", PermilleRect(270, 625, 420, 670), this,
                                                   2, 0.16f, 25));
    AddChild(new LUButton(ID_CREATE, "", "Create", 1, PermilleRect(315, 621, 380, 662), this, "Button1"));
    AddChild(new LUStaticWithFixedBordersTruncated(-1, "menu\\Combo_box.dds", PermilleRect(370, 625, 520, 670), this,
                                                   0, 0.16f, 25));
    AddChild(new LUButton(ID_REFRESH, "", "Refresh", 1, PermilleRect(415, 621, 480, 662), this, "Button1"));
    return CreateTraced(device, "dialogs\\dialognetworkgametype", 138);
}

HRESULT LUDialogNetworkGameType::Destroy() {
    // The pointer is null if Create never ran. Release leaves the object itself alive; the
    // unique_ptr deletes it with the dialog.
    if (m_pScrollBar) m_pScrollBar->Release();
    return LUDialogPaper::Destroy();
}

void LUDialogNetworkGameType::OnActivate() {
    LUDialogPaper::OnActivate();
    FillServerList();
}

void LUDialogNetworkGameType::FillServerList() {
    CBrinewar* game = CBrinewar::GetInstance();
    // The refresh comes before the list is read. Without a game or a network session the list
    // pointer stays null, and the screen shows no rows with Connect disabled.
    if (game) game->RefreshSessionList();
    const NetworkSession* session = game ? game->GetNetworkSession() : nullptr;
    const auto* sessions = session ? session->GetSessionList() : nullptr;
    m_pList->m_ColumnWidths = {110};
    m_pList->m_Rows.clear();
    if (sessions)
        for (const auto& s : *sessions) {
            LUListBoxRow row;
            row.tag = 1;
            // A session "Fleet" with one player of at most two reads "Fleet - 1(2)". The name
            // comes from another machine and passes through RemoteText before it is shown.
            row.cells.push_back(RemoteText(s->name, NetworkGame::kMaxRemoteName) + " - " +
                                std::to_string(s->currentPlayers) + "(" + std::to_string(s->maxPlayers) + ")");
            // No session may be skipped or reordered here: ConnectSelected passes the row number
            // on as the choice of session.
            m_pList->m_Rows.push_back(row);
        }
    // A row chosen in a longer list is not kept into a shorter one.
    m_pList->m_nSelectedRow = 0;
    m_pList->m_nHoverRow = 0;
    m_pList->m_nTopRow = 0;
    // With no rows the selection is still 0 and would point at nothing, so Connect must be off.
    m_pConnect->SetEnabled(!m_pList->m_Rows.empty());
}

void LUDialogNetworkGameType::ConnectSelected() {
    CBrinewar* game = CBrinewar::GetInstance();
    if (!game || FAILED(game->JoinSelectedSession(m_pList->m_nSelectedRow))) {
        // Refills the list after a failed join, which also resets the selection to the first row.
        FillServerList();
        return;
    }
    if (LUSystem* system = LUSystem::GetInstance()) {
        // Notifying comes before showing, in the same order as in the Create case of OnCommand.
        system->NotifyDialogs(DLG_WAITSERVER);
        system->ShowDialog(DLG_WAITSERVER);
    }
}

void LUDialogNetworkGameType::Draw(IDirect3DDevice3* device, int, int, bool active) {
    // The base Draw is not called, so the slide has to be advanced here, before SlideOffset is
    // read. The offsets passed in are ignored in favour of the dialog's own.
    UpdateAnimation();
    // The bar goes between the paper and the children: over the one, under the arrows.
    const LUPoint offset = SlideOffset();
    LUObject::Draw(device, offset.x, offset.y, active);
    if (m_pScrollBar) m_pScrollBar->Draw(device, offset.x, offset.y, active);
    DrawChildren(device, offset.x, offset.y);
    DrawTitle(device, "Network");
}

bool LUDialogNetworkGameType::OnEscape() {
    ShowDialog(DLG_NEWGAME);
    // OnChar passes this on, so Esc counts as not handled although the screen changes.
    return false;
}

bool LUDialogNetworkGameType::OnCommand(const LUMessage* message) {
    // Other events, such as the mouse entering a button, are answered with true and have no effect
    // here.
    if (message->event != LUEVT_CLICK) return true;
    switch (message->senderId) {
    case ID_CANCEL:
        ShowDialog(DLG_NEWGAME);
        break;
    case ID_UP:
        m_pList->ScrollUp();
        break;
    case ID_DOWN:
        m_pList->ScrollDown();
        break;
    case ID_CREATE:
        if (LUSystem* system = LUSystem::GetInstance()) {
            system->NotifyDialogs(DLG_CREATESERVER);
            system->ShowDialog(DLG_CREATESERVER);
        }
        break;
    case ID_CONNECT:
        ConnectSelected();
        break;
    case ID_REFRESH:
        // Goes through the game object instead of calling FillServerList directly.
        ShowServerList();
        break;
    default:
        break;
    }
    return true;
}
