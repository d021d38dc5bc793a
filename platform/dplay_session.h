// One DirectPlay object: a host or a guest of one session at a time, with its own network thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <netinet/in.h>

#include "platform/dplay.h"
#include "platform/dplay_address.h"
#include "platform/dplay_wire.h"

namespace dplay {

class DirectPlaySession final : public IDirectPlay4A {
public:
    DirectPlaySession() = default;
    ~DirectPlaySession() override;

    HRESULT QueryInterface(REFIID riid, void** out) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT Close() override;
    HRESULT CreatePlayer(LPDPID id, LPDPNAME name, HANDLE event, LPVOID data, DWORD dataSize,
                         DWORD flags) override;
    HRESULT DestroyPlayer(DPID id) override;
    HRESULT EnumConnections(LPCGUID application, LPDPENUMCONNECTIONSCALLBACK callback, LPVOID context,
                            DWORD flags) override;
    HRESULT EnumPlayers(LPGUID session, LPDPENUMPLAYERSCALLBACK2 callback, LPVOID context, DWORD flags) override;
    HRESULT EnumSessions(LPDPSESSIONDESC2 filter, DWORD timeOut, LPDPENUMSESSIONSCALLBACK2 callback,
                         LPVOID context, DWORD flags) override;
    HRESULT GetMessageCount(DPID id, LPDWORD count) override;
    HRESULT InitializeConnection(LPVOID address, DWORD flags) override;
    HRESULT Open(LPDPSESSIONDESC2 session, DWORD flags) override;
    HRESULT Receive(LPDPID from, LPDPID to, DWORD flags, LPVOID data, LPDWORD size) override;
    HRESULT Send(DPID from, DPID to, DWORD flags, LPVOID data, DWORD size) override;

private:
    enum class Role { None, Host, Guest };

    struct Player {
        std::string shortName;
        std::string longName;
        bool hasLongName = false;
        DWORD nameFlags = 0;
        int fd = -1;  // the connection it came on; -1 for a local player
        HANDLE event = nullptr;
    };
    struct Connection {
        int fd = -1;
        std::vector<uint8_t> input;
        bool joined = false;
        DWORD joinDeadline = 0;
    };
    struct Queued {
        DPID from = 0;
        DPID to = 0;
        std::vector<uint8_t> bytes;
        // For a create-player message: where the names start in bytes (-1: a null name).
        long shortName = -1;
        long longName = -1;
    };
    struct KnownSession {
        sockaddr_in address{};
        DPSESSIONDESC2 desc{};
        std::string name;
    };
    struct PendingPlayer {
        Player player;
        DPID id = 0;
        bool answered = false;
    };

    // A player's flags and names as they travel.
    static void WritePlayer(WireWriter& w, const Player& p);
    static Player ReadPlayer(WireReader& r);

    // Everything below runs with m_Lock held.
    void ThreadMain();
    void ReadConnection(Connection& c);
    bool HandleFrame(Connection& c, uint8_t type, WireReader& r);
    bool HostFrame(Connection& c, uint8_t type, WireReader& r);
    bool GuestFrame(uint8_t type, WireReader& r);
    void AnswerEnumeration();
    void AcceptConnection();
    void DropConnection(int fd);
    void SendFrame(int fd, FrameType type, const std::vector<uint8_t>& body);
    void BroadcastFrame(FrameType type, const std::vector<uint8_t>& body, int exceptFd);
    std::vector<uint8_t> PlayerFrame(DPID id, const Player& p) const;
    void QueueCreated(DPID id, const Player& p);
    void QueueSystem(DWORD type, DPID about);
    void QueueFor(DPID to, Queued q);
    void Deliver(DPID from, DPID to, const std::vector<uint8_t>& payload, int sourceFd);
    void RemovePlayer(DPID id, bool tellOthers);
    DPID NewPlayerId();
    bool IsLocal(DPID id) const;

    std::atomic<ULONG> m_Refs{1};
    std::mutex m_Lock;
    std::condition_variable m_Answer;
    bool m_Initialized = false;
    TcpIpAddress m_Address;
    Role m_Role = Role::None;
    DPSESSIONDESC2 m_Desc{};
    std::string m_SessionName;
    std::map<DPID, Player> m_Players;
    std::deque<Queued> m_Queue;
    std::map<std::string, KnownSession> m_Known;  // by the instance GUID's bytes
    std::map<DWORD, PendingPlayer> m_Pending;     // guest: CreatePlayer requests by number
    DWORD m_NextRequest = 1;
    DPID m_NextId = 0x100;
    int m_ListenFd = -1;
    int m_EnumFd = -1;
    int m_WakeFds[2] = {-1, -1};
    std::vector<Connection> m_Connections;  // host: every guest; guest: the host
    bool m_Stop = false;
    std::thread m_Thread;
    DWORD m_ReplyWindowStart = 0;
    int m_RepliesInWindow = 0;
};

}  // namespace dplay
