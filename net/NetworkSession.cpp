/*
 * Drives two DirectPlay wrappers, one for hosting and one for joining, and keeps what DirectPlay
 * enumerates as lists of owned records. Each enumeration passes a fresh list as the callback
 * context, and the static callbacks copy what they are handed into it. The list becomes a member
 * only when the whole enumeration succeeds, so a partly filled one is never seen. Initialize sets
 * up and connects the wrappers that the session and player calls go through.
 */
#include "net/NetworkSession.h"

namespace {

// Names handed over by DirectPlay may be absent.
std::string Text(const char* s) { return s ? std::string(s) : std::string(); }

}  // namespace

BOOL CALLBACK NetworkSession::OnConnection(LPCGUID serviceProvider, LPVOID connection, DWORD connectionSize,
                                           LPCDPNAME name, DWORD, LPVOID context) {
    auto* list = static_cast<RecordList<ConnectionInfo>*>(context);
    auto info = std::make_unique<ConnectionInfo>();
    if (serviceProvider) info->serviceProvider = *serviceProvider;
    if (name) {
        info->longName = Text(name->lpszLongNameA);
        info->shortName = Text(name->lpszShortNameA);
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(connection);
    // The connection is an opaque block that DirectPlay lends for the callback only, so its bytes
    // are copied by the given size.
    if (bytes) info->connection.assign(bytes, bytes + connectionSize);
    list->push_back(std::move(info));
    return TRUE;
}

BOOL CALLBACK NetworkSession::OnSession(LPCDPSESSIONDESC2 session, LPDWORD, DWORD flags, LPVOID context) {
    // DirectPlay calls once more without a session when the wait runs out; FALSE ends the
    // enumeration there, while TRUE would ask for another wait.
    if ((flags & DPESC_TIMEDOUT) || !session) return FALSE;
    auto* list = static_cast<RecordList<SessionInfo>*>(context);
    auto info = std::make_unique<SessionInfo>();
    info->flags = session->dwFlags;
    info->instance = session->guidInstance;
    info->application = session->guidApplication;
    info->maxPlayers = session->dwMaxPlayers;
    info->currentPlayers = session->dwCurrentPlayers;
    info->name = Text(session->lpszSessionNameA);
    info->user[0] = session->dwUser1;
    info->user[1] = session->dwUser2;
    info->user[2] = session->dwUser3;
    info->user[3] = session->dwUser4;
    list->push_back(std::move(info));
    return TRUE;
}

BOOL CALLBACK NetworkSession::OnPlayer(DPID id, DWORD type, LPCDPNAME name, DWORD, LPVOID context) {
    auto* list = static_cast<RecordList<PlayerInfo>*>(context);
    auto info = std::make_unique<PlayerInfo>();
    if (name) {
        info->shortName = Text(name->lpszShortNameA);
        info->longName = Text(name->lpszLongNameA);
        info->nameFlags = name->dwFlags;
    }
    info->type = type;
    info->id = id;
    list->push_back(std::move(info));
    return TRUE;
}

HRESULT NetworkSession::Initialize() {
    HRESULT hr = DPlayServerWrapper.Setup();
    if (SUCCEEDED(hr)) hr = DPlayClientWrapper.Setup();
    const ConnectionInfo* tcpip = nullptr;
    if (SUCCEEDED(hr)) {
        auto list = std::make_unique<RecordList<ConnectionInfo>>();
        IDirectPlay4A* dp = DPlayServerWrapper.GetDirectPlay();
        // A failed enumeration also drops the list of an earlier try, so no old connection is
        // picked below.
        if (SUCCEEDED(dp->EnumConnections(nullptr, &NetworkSession::OnConnection, list.get(), 0)))
            m_pConnections = std::move(list);
        else
            m_pConnections.reset();
        if (m_pConnections)
            for (const auto& c : *m_pConnections)
                if (c->serviceProvider == DPSPGUID_TCPIP) {
                    // Points into a record owned by m_pConnections, which stays in place for the
                    // rest of this method.
                    tcpip = c.get();
                    break;
                }
        if (!tcpip) hr = E_FAIL;
    }
    if (tcpip) {
        GUID provider = tcpip->serviceProvider;
        // On a second try a wrapper connected the first time is connected still.
        auto connect = [&](DPlayWrapper& w) {
            HRESULT r = w.Connect(&provider, nullptr, 0);
            return r == DPERR_ALREADYINITIALIZED ? S_OK : r;
        };
        // The server wrapper is connected even when the client fails; the client's error is then
        // the one returned.
        hr = connect(DPlayClientWrapper);
        HRESULT server = connect(DPlayServerWrapper);
        if (SUCCEEDED(hr)) hr = server;
    }
    // A failed set-up is tried again by the next caller.
    m_bInitialized = SUCCEEDED(hr);
    return hr;
}

void NetworkSession::RefreshSessions() {
    auto list = std::make_unique<RecordList<SessionInfo>>();
    IDirectPlay4A* dp = DPlayClientWrapper.GetDirectPlay();
    DPSESSIONDESC2 filter{};
    filter.dwSize = sizeof(filter);
    // Limits the enumeration to sessions of this game.
    filter.guidApplication = ApplicationGuid;
    // The wait is in milliseconds, so a refresh can hold the calling thread for about a second.
    HRESULT hr = dp ? dp->EnumSessions(&filter, 1000, &NetworkSession::OnSession, list.get(),
                                       DPENUMSESSIONS_AVAILABLE | DPENUMSESSIONS_RETURNSTATUS)
                    : E_FAIL;
    if (SUCCEEDED(hr))
        m_pSessions = std::move(list);
    else
        m_pSessions.reset();
}

HRESULT NetworkSession::ListPlayers(bool server) {
    auto list = std::make_unique<RecordList<PlayerInfo>>();
    IDirectPlay4A* dp = (server ? DPlayServerWrapper : DPlayClientWrapper).GetDirectPlay();
    HRESULT hr = dp ? dp->EnumPlayers(nullptr, &NetworkSession::OnPlayer, list.get(), 0) : E_FAIL;
    // A failure leaves the earlier player list in place, whereas RefreshSessions drops its list.
    if (FAILED(hr)) return hr;
    m_pPlayers = std::move(list);
    return hr;
}

HRESULT NetworkSession::JoinSession(const GUID& sessionInstance, const char* playerName) {
    HRESULT hr = DPlayClientWrapper.JoinSession(&sessionInstance, playerName);
    // A failed join leaves the role as it was.
    if (SUCCEEDED(hr)) m_bServer = 0;
    return hr;
}

HRESULT NetworkSession::CreateSession(const char* sessionName, const char* playerName) {
    HRESULT hr = DPlayServerWrapper.CreateSession(&ApplicationGuid, sessionName, playerName, 2);
    // A failed attempt clears the role too, even if an earlier session was hosted.
    m_bServer = SUCCEEDED(hr);
    return hr;
}

// The list keeps ownership: the pointer dies with the next RefreshSessions or FreeSessionList.
const SessionInfo* NetworkSession::GetSession(size_t index) const {
    if (!m_pSessions || index >= m_pSessions->size()) return nullptr;
    return (*m_pSessions)[index].get();
}
