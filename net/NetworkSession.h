// The game's view of a two-player session: the connection, the list of open sessions of this game,
// hosting or joining, the players of the current session and the ids of both sides.
#pragma once

#include <memory>
#include <vector>

#include "net/ConnectionInfo.h"
#include "net/DPlayWrapper.h"
#include "net/PlayerInfo.h"
#include "net/SessionInfo.h"

// Sessions of this game are recognised by it.
inline constexpr GUID ApplicationGuid = {0x984A6857, 0x8BA7, 0x4257, {0x84, 0xA3, 0x0F, 0x10, 0xDE, 0x58, 0xCE, 0x78}};

class NetworkSession {
public:
    template <typename T>
    using RecordList = std::vector<std::unique_ptr<T>>;

    // Sets up both wrappers and connects them over TCP/IP. Fails, connecting nothing, when no
    // connection uses TCP/IP.
    HRESULT Initialize();
    // Fills the session list; it stays null when the enumeration fails.
    void RefreshSessions();
    void FreeSessionList() { m_pSessions.reset(); }
    HRESULT ListPlayers(bool server);
    void FreePlayerList() { m_pPlayers.reset(); }
    HRESULT JoinSession(const GUID& sessionInstance, const char* playerName);
    HRESULT CreateSession(const char* sessionName, const char* playerName);

    bool IsInitialized() const { return m_bInitialized != 0; }
    bool IsServer() const { return m_bServer != 0; }
    DPlayWrapper& GetServerWrapper() { return DPlayServerWrapper; }
    DPlayWrapper& GetClientWrapper() { return DPlayClientWrapper; }
    // Null when absent.
    const RecordList<SessionInfo>* GetSessionList() const { return m_pSessions.get(); }
    const RecordList<PlayerInfo>* GetPlayerList() const { return m_pPlayers.get(); }
    const RecordList<ConnectionInfo>* GetConnectionList() const { return m_pConnections.get(); }
    // The session at a row of the list, or null when the list is absent or the row is not in it.
    const SessionInfo* GetSession(size_t index) const;
    DPID GetClientPlayerId() const { return m_ClientPlayerId; }
    void SetClientPlayerId(DPID id) { m_ClientPlayerId = id; }
    DPID GetServerPlayerId() const { return m_ServerPlayerId; }
    void SetServerPlayerId(DPID id) { m_ServerPlayerId = id; }

private:
    static BOOL CALLBACK OnConnection(LPCGUID serviceProvider, LPVOID connection, DWORD connectionSize,
                                      LPCDPNAME name, DWORD flags, LPVOID context);
    static BOOL CALLBACK OnSession(LPCDPSESSIONDESC2 session, LPDWORD timeOut, DWORD flags, LPVOID context);
    static BOOL CALLBACK OnPlayer(DPID id, DWORD type, LPCDPNAME name, DWORD flags, LPVOID context);

    uint8_t m_bInitialized = 0;
    uint8_t m_bServer = 0;
    DPlayWrapper DPlayServerWrapper;
    DPlayWrapper DPlayClientWrapper;
    DPID m_ClientPlayerId = 0;
    DPID m_ServerPlayerId = 0;
    std::unique_ptr<RecordList<ConnectionInfo>> m_pConnections;
    std::unique_ptr<RecordList<SessionInfo>> m_pSessions;
    std::unique_ptr<RecordList<PlayerInfo>> m_pPlayers;
};
