/*
 * Drives a two-sided DirectPlay session for the game and turns its queued events into changes of
 * game state. The session object is made on first use with server and client wrappers that share
 * the game's event queue; ReadNetEvents empties that queue and passes known messages to Handle,
 * which checks sender, size and battle state before acting. Who the other side is comes from
 * PeerId, so the peer ids must be set on joining and cleared on leaving, or messages are dropped
 * or sends refused. The host accepts a guest, the guest moves on to choosing a nation, and fleets
 * are exchanged as one packet that both ends check with the same reader.
 */
#include "game/NetworkGame.h"

#include <cstring>

#include "Lum/dialogs/dialogwaitplayer.h"
#include "Lum/ludialog.h"
#include "Lum/lusystem.h"
#include "framework/CLog.h"
#include "game/Battle.h"
#include "game/CBrinewar.h"
#include "game/CShipLayout.h"
#include "net/BeforeGameInfoPacket.h"
#include "net/MessageNameHash.h"
#include "net/NetMessages.h"
#include "net/NetworkSession.h"
#include "net/RemoteText.h"

namespace {

// The values are indices into kNetMessageNames and kRules, because MessageOf returns the position
// of the matching name. All three must keep the same order; inserting a message in one alone
// shifts the rules of those behind it.
enum Message {
    MSG_BEFOREGAMEINFO = 0,
    MSG_SHOOT,
    MSG_SHOOTCOMPLETED,
    MSG_BEGINGAME,
    MSG_PAUSEGAME,
    MSG_SELECTCELL,
    MSG_SESSIONLOST,
    MSG_DESTROYPLAYER,
    MSG_CREATEPLAYER,
    MSG_DELETEPLAYERFROMGROUP,
    MSG_ACCEPTEDBYSERVER,
};

// What each name carries. A payload the game gives no meaning travels empty; a system message
// comes only from the session itself (player 0), every other only from the other player.
struct MessageRule {
    int eventType;  // its poster, -1 for none
    // Exact size in bytes, not a maximum: Handle drops an event whose data is shorter or longer.
    uint32_t payload;
    bool system;
    bool battleOnly;
};
// Rows stand in the order of the enum, while eventType follows the poster's own numbering. The two
// differ near the end: type 9 is found in row 8, the create-player message, and type 8 in row 9.
constexpr MessageRule kRules[kNetMessageCount] = {
    {0, uint32_t(BeforeGameInfoPacket::kSize), false, false},
    {1, 0, false, true},
    {2, 0, false, true},
    {3, 0, false, false},
    {4, 0, false, true},
    {5, 2, false, true},  // the aimed cell, x then y
    {6, 0, true, false},
    {7, 0, true, false},
    {9, 0, true, false},
    {8, 0, true, false},
    {-1, 0, false, false},
};

// Events carry a hash of the name instead of an index, so the names are hashed in turn until one
// matches. An unknown hash gives -1, which ReadNetEvents skips.
int MessageOf(uint32_t hash) {
    for (size_t i = 0; i < kNetMessageCount; ++i)
        if (MessageNameHash(kNetMessageNames[i]) == hash) return int(i);
    return -1;
}

int MessageOfEventType(int type) {
    for (size_t i = 0; i < kNetMessageCount; ++i)
        if (kRules[i].eventType == type) return int(i);
    return -1;
}

void Warn(const std::string& text) { CLog::GetInstance()->Write(CLog::LEVEL_ERROR, "WARNING: " + text); }

}  // namespace

NetworkGame::NetworkGame(CBrinewar& game) : m_Game(game) {}

// Both wrappers are closed while the session still exists, since m_pSession is destroyed only
// after this body. The game's queue must still be alive here, because the wrappers hold its
// address. The game's raw pointer is cleared only if it still refers to this session.
NetworkGame::~NetworkGame() {
    if (!m_pSession) return;
    m_pSession->GetServerWrapper().CloseSession();
    m_pSession->GetClientWrapper().Close(true);
    if (m_Game.m_pNetworkSession == m_pSession.get()) m_Game.m_pNetworkSession = nullptr;
}

bool NetworkGame::IsNetworkMode() const { return m_Game.m_nGameMode == GAMEMODE_NETWORK; }

NetworkSession* NetworkGame::Session() {
    if (!m_pSession) {
        const std::string bind = m_Game.GetGameSettings().GetBindAddress();
        // A bad address is not fatal: the warning is logged and the session is set up regardless.
        if (FAILED(DirectPlaySetBindAddress(bind.c_str())))
            Warn("the network bind address in the settings is not an IPv4 address; hosting on every interface");
        m_pSession = std::make_unique<NetworkSession>();
        m_pSession->GetServerWrapper().SetEventQueue(&m_Game.m_NetEvents);
        m_pSession->GetClientWrapper().SetEventQueue(&m_Game.m_NetEvents);
        m_Game.m_pNetworkSession = m_pSession.get();
        // Needs m_pSession to be set already, as RegisterNetMessage fails without it. It runs once
        // per session object, not once per hosted or joined game.
        RegisterNetMessages();
    }
    // A failed set-up keeps the object, so the next call tries Initialize again without
    // registering the names a second time.
    if (!m_pSession->IsInitialized() && FAILED(m_pSession->Initialize())) return nullptr;
    return m_pSession.get();
}

// ---- Screen operations ----

HRESULT NetworkGame::HostSession(const char* sessionName, const char* playerName) {
    if (!IsNetworkMode()) return m_Game.m_nGameMode;
    m_Game.m_nPeerPlayerId = 0;
    NetworkSession* session = Session();
    if (!session) return E_FAIL;
    // A guest id left from an earlier session would make PeerId name a player who is not in the
    // new one.
    session->SetClientPlayerId(0);
    return session->CreateSession(sessionName, playerName);
}

HRESULT NetworkGame::CloseHostedSession() {
    if (!IsNetworkMode()) return m_Game.m_nGameMode;
    m_Game.m_nPeerPlayerId = 0;
    if (!m_pSession) return E_FAIL;
    m_pSession->SetClientPlayerId(0);
    return m_pSession->GetServerWrapper().CloseSession();
}

void NetworkGame::DropJoinedPlayer() {
    if (!IsNetworkMode() || !m_pSession) return;
    // The player is destroyed before the id is cleared, since the call needs it. Afterwards PeerId
    // is 0 on the host, so events from that player still waiting in the queue are refused.
    if (m_Game.m_nPeerPlayerId) m_pSession->GetServerWrapper().DestroyPlayer(m_Game.m_nPeerPlayerId);
    m_Game.m_nPeerPlayerId = 0;
    m_pSession->SetClientPlayerId(0);
}

HRESULT NetworkGame::SendAcceptedByServer() {
    if (!IsNetworkMode()) return m_Game.m_nGameMode;
    if (!m_pSession || !m_pSession->GetClientPlayerId()) return DPERR_INVALIDPLAYER;
    return m_pSession->GetServerWrapper().Send(kMsgAcceptedByServer, m_pSession->GetClientPlayerId(), nullptr, 0);
}

void NetworkGame::RefreshSessionList() {
    if (!IsNetworkMode()) return;
    if (NetworkSession* session = Session()) {
        session->FreeSessionList();
        session->RefreshSessions();
    }
}

HRESULT NetworkGame::JoinSelectedSession(int index) {
    if (!IsNetworkMode()) return m_Game.m_nGameMode;
    if (!m_pSession || index < 0) return E_FAIL;
    const SessionInfo* chosen = m_pSession->GetSession(size_t(index));
    if (!chosen) return E_FAIL;
    // Copied by value, so joining does not depend on the list entry staying in place.
    const GUID instance = chosen->instance;
    // Re-arms OnAcceptedByServer, which acts on one acceptance per join.
    m_bAccepted = false;
    HRESULT hr = m_pSession->JoinSession(instance, m_Game.GetPlayerName().c_str());
    if (FAILED(hr)) return hr;
    hr = m_pSession->ListPlayers(false);
    if (FAILED(hr)) return hr;
    const DPID own = m_pSession->GetClientWrapper().GetOwnPlayerId();
    // The first listed player other than this one is taken as the host, and its id is what PeerId
    // returns on the guest from then on.
    for (const auto& player : *m_pSession->GetPlayerList())
        if (player->id != own) {
            m_Game.SetRemotePlayerName(RemoteText(player->shortName, kMaxRemoteName));
            m_pSession->SetServerPlayerId(player->id);
            break;
        }
    m_pSession->FreePlayerList();
    return hr;
}

HRESULT NetworkGame::LeaveSession(bool destroyOwnPlayer) {
    if (!IsNetworkMode()) return m_Game.m_nGameMode;
    if (!m_pSession) return E_FAIL;
    // With the host's id cleared, PeerId gives 0 on the guest, and Handle then drops later events
    // that need a player as sender.
    m_pSession->SetServerPlayerId(0);
    return m_pSession->GetClientWrapper().Close(destroyOwnPlayer);
}

void NetworkGame::LeaveNetworkGame() {
    if (!IsNetworkMode() || !m_pSession) return;
    if (m_pSession->IsServer())
        CloseHostedSession();
    else
        LeaveSession(true);
}

void NetworkGame::ShowServerList() {
    if (LUSystem* system = LUSystem::GetInstance()) {
        system->ShowDialog(DLG_NETWORKGAMETYPE);
        system->SwitchToNext();
    }
}

// ---- The fleet packet ----

std::vector<uint8_t> NetworkGame::BuildBeforeGameInfo() const {
    BeforeGameInfo info;
    info.playerName = m_Game.m_strPlayerName;
    info.nation = uint8_t(m_Game.m_nPlayerNation);
    if (m_Game.m_pPlayerFleet)
        for (const CShipLayout* layout : *m_Game.m_pPlayerFleet) {
            // The packet has room for kShips ships; further ones in the fleet are left out.
            if (info.ships.size() == BeforeGameInfoPacket::kShips) break;
            std::vector<uint8_t> cells;
            for (int cell : layout->cells) cells.push_back(uint8_t(cell));
            info.ships.push_back(cells);
        }
    return BeforeGameInfoPacket::Build(info);
}

HRESULT NetworkGame::SendBeforeGameInfo() {
    if (!IsNetworkMode()) return m_Game.m_nGameMode;
    const std::vector<uint8_t> packet = BuildBeforeGameInfo();
    BeforeGameInfo check;
    // The packet is read back with the reader the receiver uses, so a fleet the other side would
    // reject, and leave the session over, is refused here before anything is sent.
    if (!BeforeGameInfoPacket::Read(packet.data(), packet.size(), &check)) return E_FAIL;
    const DPID to = PeerId();
    if (!m_pSession || !to) return DPERR_INVALIDPLAYER;
    DPlayWrapper& wrapper = m_pSession->IsServer() ? m_pSession->GetServerWrapper() : m_pSession->GetClientWrapper();
    return wrapper.Send(kMsgBeforeGameInfo, to, packet.data(), uint32_t(packet.size()));
}

bool NetworkGame::ReceiveBeforeGameInfo(const uint8_t* packet, size_t size) {
    BeforeGameInfo info;
    // Everything is parsed into a local first, so a rejected packet leaves the opponent's name,
    // flag and fleet as they were.
    if (!BeforeGameInfoPacket::Read(packet, size, &info)) return false;
    m_Game.SetOpponentName(info.playerName);
    m_Game.SetOpponentFlag(info.nation);
    // The fleet holds owning raw pointers; clearing the vector alone would leak the layouts of an
    // earlier packet.
    for (CShipLayout* layout : m_Game.m_OpponentFleet) delete layout;
    m_Game.m_OpponentFleet.clear();
    for (const std::vector<uint8_t>& cells : info.ships) {
        // The cells alone place a received ship.
        auto* layout = new CShipLayout(int(cells.size()), true);
        for (uint8_t cell : cells) layout->AddCell(cell);
        m_Game.m_OpponentFleet.push_back(layout);
    }
    return true;
}

// ---- Message names and events ----

HRESULT NetworkGame::RegisterNetMessage(const char* name) {
    if (!m_pSession) return E_FAIL;
    HRESULT server = m_pSession->GetServerWrapper().RegisterMessage(name);
    HRESULT client = m_pSession->GetClientWrapper().RegisterMessage(name);
    // Both sides are registered even if the server's fails; when both fail, the server's error is
    // the one returned.
    return FAILED(server) ? server : client;
}

HRESULT NetworkGame::UnregisterNetMessage(const char* name) {
    if (!m_pSession) return E_FAIL;
    HRESULT server = m_pSession->GetServerWrapper().UnregisterMessage(name);
    HRESULT client = m_pSession->GetClientWrapper().UnregisterMessage(name);
    return FAILED(server) ? server : client;
}

void NetworkGame::RegisterNetMessages() {
    for (const char* name : kNetMessageNames) RegisterNetMessage(name);
}

void NetworkGame::UnregisterNetMessages() {
    for (const char* name : kNetMessageNames) UnregisterNetMessage(name);
}

// Returns 0 whether the event was queued or dropped. For example, type 5 with the bytes 3 and 7
// becomes message 5 with the peer as sender; Handle accepts it because the size is 2 and both
// values are at most 9, and the aimed cell becomes x 3, y 7.
int NetworkGame::QueueNetEvent(int type, const void* data, uint32_t size) {
    const int message = MessageOfEventType(type);
    if (message < 0 || (kRules[message].battleOnly && !m_Game.m_bGameLoaded)) return 0;
    NetEvent e;
    if (message == MSG_CREATEPLAYER) {
        if (!DPlayWrapper::DecodeCreatePlayer(data, size, &e)) return 0;
        // The block is the caller's own: its short name is taken wherever it points.
        const char* shortName = static_cast<const DPMSG_CREATEPLAYERORGROUP*>(data)->dpnName.lpszShortNameA;
        // The length is bounded, so a name with no NUL in its first 255 bytes is cut there.
        if (shortName) e.shortName.assign(shortName, strnlen(shortName, kMaxPlayerName));
    } else {
        e.type = MessageNameHash(kNetMessageNames[message]);
        // Posted on the other player's behalf, as the receive thread would.
        if (!kRules[message].system) e.from = PeerId();
        if (data && size) e.data.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    }
    m_Game.m_NetEvents.Push(&e);
    return 0;
}

void NetworkGame::SetRemoteAimedCell(int x, int y) {
    if (m_Game.m_bGameLoaded && g_pBattle) g_pBattle->SetAimedCell(x, y);
}

// 0 means there is no other player yet. Callers rely on that: SendBeforeGameInfo refuses to send
// and Handle refuses the event.
uint32_t NetworkGame::PeerId() {
    if (!m_pSession) return 0;
    return m_pSession->IsServer() ? m_pSession->GetClientPlayerId() : m_pSession->GetServerPlayerId();
}

std::vector<int> NetworkGame::ReadNetEvents() {
    std::vector<int> taken;
    NetEvent e;
    // Runs until the queue is empty, so events queued while another is being handled are taken in
    // the same call.
    while (m_Game.m_NetEvents.Pop(&e)) {
        const int message = MessageOf(e.type);
        if (message >= 0 && Handle(message, e)) taken.push_back(message);
    }
    return taken;
}

bool NetworkGame::Handle(int message, const NetEvent& e) {
    const MessageRule& rule = kRules[message];
    // The test for 0 matters on its own: without a peer PeerId is also 0, and a system sender
    // would otherwise pass as the other player. Passing it for a player's message also proves that
    // m_pSession exists, which the cases below rely on.
    if (rule.system ? e.from != DPID_SYSMSG : (e.from == 0 || e.from != PeerId())) return false;
    if (e.data.size() != rule.payload || (rule.battleOnly && !m_Game.m_bGameLoaded)) return false;
    switch (message) {
    case MSG_BEFOREGAMEINFO:
        if (ReceiveBeforeGameInfo(e.data.data(), e.data.size())) return true;
        // A fleet no one could have placed: the other side is not playing fair.
        Warn("the other player's fleet cannot have been placed; leaving the session");
        if (m_pSession->IsServer())
            DropJoinedPlayer();
        else
            LeaveSession(true);
        return false;
    case MSG_SELECTCELL:
        // Two unsigned bytes, so only the upper bound of the 0 to 9 range needs testing.
        if (e.data[0] > 9 || e.data[1] > 9) return false;
        SetRemoteAimedCell(e.data[0], e.data[1]);
        return true;
    case MSG_CREATEPLAYER:
        OnPlayerCreated(e);
        return true;
    case MSG_DESTROYPLAYER:
        OnPlayerDestroyed(e);
        return true;
    case MSG_SESSIONLOST:
        OnSessionLost();
        return true;
    case MSG_ACCEPTEDBYSERVER:
        // Only a guest can be accepted; a host that receives this from its guest ignores it.
        if (m_pSession->IsServer()) return false;
        OnAcceptedByServer();
        return true;
    // The remaining messages change nothing here; they are only reported through the list
    // ReadNetEvents returns, for its caller to act on.
    default:
        return true;
    }
}

void NetworkGame::OnPlayerCreated(const NetEvent& e) {
    // The first guest keeps its place: while a peer id is set, further arrivals are ignored.
    if (!m_pSession || !m_pSession->IsServer() || m_Game.m_nPeerPlayerId) return;
    // The host's own player can be announced too and must not be taken for the guest.
    if (e.player == m_pSession->GetServerWrapper().GetOwnPlayerId()) return;
    m_Game.m_nPeerPlayerId = e.player;
    m_pSession->SetClientPlayerId(e.player);
    m_Game.SetRemotePlayerName(RemoteText(e.shortName, kMaxRemoteName));
    ShowJoinedPlayer(m_Game.GetRemotePlayerName());
}

void NetworkGame::OnPlayerDestroyed(const NetEvent& e) {
    if (!m_pSession) return;
    if (m_pSession->IsServer()) {
        // Only the current guest's departure counts. An event for a guest already dropped no
        // longer matches, so it cannot clear a newer one.
        if (e.player != m_Game.m_nPeerPlayerId) return;
        m_Game.m_nPeerPlayerId = 0;
        m_pSession->SetClientPlayerId(0);
        ShowJoinedPlayer("");
    } else if (e.player == m_pSession->GetServerPlayerId()) {
        OnSessionLost();
    }
}

// The host went, or sent this guest away: the guest's side closes, so that it can join again,
// and its wait screen goes back to the list.
void NetworkGame::OnSessionLost() {
    if (!m_pSession || m_pSession->IsServer()) return;
    m_pSession->SetServerPlayerId(0);
    m_pSession->GetClientWrapper().Close(false);
    if (OnScreen(DLG_WAITSERVER)) ShowServerList();
}

// The guest goes on to the nations from its wait screen, once a join: an acceptance that comes
// later, or again, would throw away what the player has chosen since.
void NetworkGame::OnAcceptedByServer() {
    if (m_bAccepted || !OnScreen(DLG_WAITSERVER)) return;
    m_bAccepted = true;
    // The instance needs no null test, as OnScreen returns true only when there is one.
    LUSystem::GetInstance()->NotifyAndShowDialog(DLG_SELECTFLAG);
}

bool NetworkGame::OnScreen(int dialogId) {
    LUSystem* system = LUSystem::GetInstance();
    auto* current = system ? dynamic_cast<LUDialog*>(system->GetCurrent()) : nullptr;
    return current && current->m_nDialogId == dialogId;
}

void NetworkGame::ShowJoinedPlayer(const std::string& name) {
    LUSystem* system = LUSystem::GetInstance();
    if (!system) return;
    // Goes through all dialogs the system holds, not just the current one; an empty name marks
    // that the guest has gone.
    for (LUContainer* dialog : system->GetDialogs())
        if (auto* wait = dynamic_cast<LUDialogWaitPlayer*>(dialog)) wait->SetJoinedPlayer(name);
}
