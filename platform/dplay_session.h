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
#include <poll.h>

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
        PlayerNames names;
        int fd = -1;  // the connection it came on; -1 for a local player
        HANDLE event = nullptr;
    };
    struct Connection {
        int fd = -1;
        std::vector<uint8_t> input;
        std::vector<uint8_t> output;  // queued, not yet taken by the socket
        bool joined = false;
        bool closing = false;  // evicted: what is queued goes out, nothing more is read
        bool dead = false;     // dropped by the network thread at its next turn
        DWORD deadline = 0;    // to join, then to create a player; to finish closing
        DWORD lastHeard = 0;
        DWORD lastSent = 0;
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
    struct ReplyWindow {
        DWORD start = 0;
        int count = 0;
    };

    // Everything below runs with m_Lock held.
    void ThreadMain();
    std::vector<pollfd> PollList(DWORD now) const;
    void Housekeeping(DWORD now);
    void ReadConnection(Connection& c);
    bool HandleFrame(Connection& c, uint8_t type, const std::vector<uint8_t>& body);
    bool HostFrame(Connection& c, uint8_t type, const std::vector<uint8_t>& body);
    bool GuestFrame(Connection& c, uint8_t type, const std::vector<uint8_t>& body);
    bool HostJoin(Connection& c, uint8_t type, const std::vector<uint8_t>& body);
    bool HostCreatePlayer(Connection& c, const std::vector<uint8_t>& body);
    void AnswerEnumeration();
    bool MayReply(uint32_t sender, DWORD now);
    void AcceptConnection();
    void DropConnection(int fd);
    void Evict(int fd);
    Connection* Find(int fd);
    size_t SlotsInUse(int exceptFd) const;
    bool HasPlayer(int fd) const;
    void SendFrame(Connection& c, FrameType type, const std::vector<uint8_t>& body);
    void SendFrame(int fd, FrameType type, const std::vector<uint8_t>& body);
    // To every joined guest, or only to those with a player.
    void BroadcastFrame(FrameType type, const std::vector<uint8_t>& body, int exceptFd, bool playersOnly = false);
    void Flush(Connection& c);
    void FlushBeforeClose(DWORD waitMs);
    void Wake();
    void QueueCreated(DPID id, const Player& p);
    void QueueSystem(DWORD type, DPID about);
    void QueueSessionLost();
    bool QueueFor(DPID to, Queued q, bool mayRefuse);
    bool Deliver(DPID from, DPID to, const std::vector<uint8_t>& payload, int sourceFd);
    void RemovePlayer(DPID id, bool tellOthers);
    DPID NewPlayerId();
    bool IsLocal(DPID id) const;
    void CloseSockets();

    std::atomic<ULONG> m_Refs{1};
    std::mutex m_Lock;
    std::condition_variable m_Answer;
    bool m_Initialized = false;
    TcpIpAddress m_Address;
    Role m_Role = Role::None;
    DPSESSIONDESC2 m_Desc{};
    std::string m_SessionName;
    bool m_KeepAlive = false;
    bool m_SessionLost = false;
    std::map<DPID, Player> m_Players;
    std::deque<Queued> m_Queue;
    size_t m_QueuedBytes = 0;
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
    bool m_AcceptPaused = false;  // after a failed accept, until m_AcceptPausedUntil
    DWORD m_AcceptPausedUntil = 0;
    ReplyWindow m_AllReplies;
    std::map<uint32_t, ReplyWindow> m_RepliesBySender;  // by IPv4 address
};

}  // namespace dplay
