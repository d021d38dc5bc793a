// One DirectPlay object: a host or a guest of one session at a time, with its own network thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <netinet/in.h>
#include <poll.h>

#include "platform/dplay.h"
#include "platform/dplay_address.h"
#include "platform/dplay_reply_budget.h"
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
    // What a peer's messages waiting for the local players hold; it pays for them until they are read.
    struct Charge {
        size_t messages = 0;
        size_t bytes = 0;
    };
    struct Connection {
        int fd = -1;
        uint64_t serial = 0;  // never reused, unlike fd
        uint32_t peer = 0;    // the IPv4 address it came from
        DWORD accepted = 0;
        DWORD joinedAt = 0;
        std::vector<uint8_t> input;
        std::vector<uint8_t> output;  // queued, not yet taken by the socket
        bool joined = false;
        bool closing = false;  // evicted: what is queued goes out, nothing more is read
        bool dead = false;     // dropped by the network thread at its next turn
        DWORD deadline = 0;    // to join, then to create a player; to finish closing
        DWORD lastHeard = 0;  // the last complete frame
        DWORD lastSent = 0;
        bool hadPlayer = false;
        bool flooded = false;  // dropped for passing its charge
        Charge charge;
    };
    struct Queued {
        DPID from = 0;
        DPID to = 0;
        uint64_t source = 0;  // the connection charged for it; 0 for none
        DWORD system = 0;     // its dwType for a system message
        DPID about = 0;       // the player a system message is about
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
    // Addresses whose joins keep ending without a player.
    struct Strikes {
        int count = 0;
        DWORD heldUntil = 0;
        bool held = false;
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
    void AcceptConnection();
    bool MakeRoomFor(uint32_t peer, DWORD now);
    bool HeldBack(uint32_t peer, DWORD now);
    void Strike(uint32_t peer, DWORD now);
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
    // A message for these local players, charged to the connection that caused it; false, queuing
    // nothing and marking the connection flooded, when that would pass its charge and may be refused.
    bool QueueFor(const std::vector<DPID>& to, Queued q, Connection* cause, bool mayRefuse);
    std::vector<DPID> LocalsBut(DPID except) const;
    bool QueueCreated(DPID id, const Player& p, Connection* cause);
    bool QueueSystem(DWORD type, DPID about, Connection* cause, bool mayRefuse);
    void QueueSessionLost();
    void Dequeued(const Queued& q);
    void PurgeFlood(uint64_t serial);
    bool Deliver(DPID from, DPID to, const std::vector<uint8_t>& payload, Connection* source);
    bool RemovePlayer(DPID id, bool tellOthers, Connection* cause = nullptr, bool mayRefuse = false);
    void AddPlayer(DPID id, const Player& p);
    size_t GuestPlayerLimit() const;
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
    std::set<DPID> m_LocalPlayers;
    std::deque<Queued> m_Queue;
    std::map<DPID, size_t> m_QueuedFor;  // how many of m_Queue are for each local player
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
    uint64_t m_NextSerial = 1;
    ReplyBudget m_Replies;
    std::map<uint32_t, Strikes> m_Strikes;  // by IPv4 address
};

}  // namespace dplay
