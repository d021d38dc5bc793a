#include "platform/dplay_session.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>

namespace dplay {

namespace {

// A guest waits this long for the host's answers.
constexpr DWORD kHandshakeMs = 5000;
// A host keeps at most this many connections, joined or not; a newcomer beyond it pushes out the
// oldest that has not joined yet and has had its grace, or is turned away.
constexpr size_t kMaxConnections = 8;
// A connection that has not joined is not pushed out before this, so that a guest across a real
// network can join during a flood of connections.
constexpr DWORD kEvictionGraceMs = 1000;
// Connections from one address that have not joined: its newest pushes out its oldest.
constexpr size_t kUnjoinedPerAddress = 3;
// A joined connection that ends without ever having had a player, after holding its place for at
// least half the join time, is a strike against its address; an address with this many running
// (no player created in between) is turned away for a while, and again at each strike after.
constexpr int kPlayerlessJoins = 3;
constexpr DWORD kHoldBackMs = 30000;
constexpr size_t kMaxStruckAddresses = 256;
// After a failed accept (out of descriptors, say) the host waits this long before the next.
constexpr DWORD kAcceptPauseMs = 250;
// A peer this far behind in reading what is sent to it is dropped.
constexpr size_t kMaxOutput = 1u << 20;
// Messages waiting for the local players that one peer caused, its system messages included; a
// peer that would pass either is dropped. With at most kMaxConnections peers the queue is bounded.
constexpr size_t kMaxQueuedMessages = 1024;
constexpr size_t kMaxQueuedBytes = 2u << 20;
// Players a session holds at the most, whatever its host says.
constexpr DWORD kMaxSessionPlayers = 0xFFFF;
// An evicted peer gets this long to take its last frames.
constexpr DWORD kClosingMs = 1000;
// What Close waits for the last frames to go out.
constexpr DWORD kCloseFlushMs = 500;
// A guest asks this many times within its wait, in case a busy host missed a request.
constexpr int kEnumRequests = 3;
// Sessions remembered from one enumeration: in all and per answering address.
constexpr size_t kSessionsPerSource = 4;
// The network thread's longest sleep: the resolution of every time-out here.
constexpr int kPollMs = 100;

std::string GuidKey(const GUID& g) { return std::string(reinterpret_cast<const char*>(&g), sizeof g); }

// All 128 bits are random, with no UUID version or variant bits set: the value only has to differ
// from other sessions.
GUID NewGuid() {
    std::random_device rd;
    GUID g;
    g.Data1 = rd();
    g.Data2 = uint16_t(rd());
    g.Data3 = uint16_t(rd());
    for (auto& b : g.Data4) b = uint8_t(rd());
    return g;
}

bool Resolve(const std::string& host, WORD port, sockaddr_in* out) {
    addrinfo hints{};
    // Restricting the lookup to IPv4 is what makes the cast to sockaddr_in below valid.
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return false;
    *out = *reinterpret_cast<sockaddr_in*>(found->ai_addr);
    out->sin_port = htons(port);
    freeaddrinfo(found);
    return true;
}

// The signed difference survives the wrap of the tick counter: with now 0xFFFFFFF0 and deadline
// 0x10 it is -32, so not expired. This holds while the two are less than 2^31 ms apart, about 24
// days.
bool Expired(DWORD now, DWORD deadline) { return int(now - deadline) >= 0; }

// One frame read with a time limit; false on a time-out, an error or a malformed header.
bool ReadFrameBlocking(int fd, DWORD timeoutMs, uint8_t* type, std::vector<uint8_t>* body) {
    // One deadline covers header and body together, so a peer that trickles bytes cannot stretch
    // the wait.
    DWORD deadline = GetTickCount() + timeoutMs;
    // Takes exactly n bytes and no more: whatever follows the frame must stay in the socket for
    // the network thread, which has its own input buffer.
    auto readExactly = [&](uint8_t* out, size_t n) {
        size_t got = 0;
        while (got < n) {
            int left = int(deadline - GetTickCount());
            if (left <= 0) return false;
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, left) <= 0) return false;
            ssize_t r = ::recv(fd, out + got, n - got, 0);
            // Zero means that the peer closed the connection, which ends the read just as an error
            // does.
            if (r <= 0) return false;
            got += size_t(r);
        }
        return true;
    };
    uint8_t header[kFrameHeader];
    if (!readExactly(header, kFrameHeader)) return false;
    WireReader r(header, kFrameHeader);
    uint32_t length = r.U32();
    *type = r.U8();
    // The length comes from the peer, so it is capped before memory is set aside for it.
    if (length > kMaxFrameBody) return false;
    body->assign(length, 0);
    return length == 0 || readExactly(body->data(), length);
}

// Excludes 0 (system messages and all players), 1 (the server player) and 0xFFFFFFFF (unknown),
// none of which may name a real player.
bool ValidId(DPID id) { return id != 0 && id != DPID_SERVERPLAYER && id != DPID_UNKNOWN; }

}  // namespace

// The network thread uses this object, and destroying a std::thread that is still joinable would
// end the process, so the thread must be joined first.
DirectPlaySession::~DirectPlaySession() { Close(); }

HRESULT DirectPlaySession::QueryInterface(REFIID riid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (riid != IID_IUnknown) return E_NOINTERFACE;
    AddRef();
    *out = this;
    return S_OK;
}

ULONG DirectPlaySession::AddRef() { return ++m_Refs; }

ULONG DirectPlaySession::Release() {
    ULONG left = --m_Refs;
    // Runs Close through the destructor, so the last release can wait for the network thread and
    // for the final frames.
    if (left == 0) delete this;
    return left;
}

// ---- Connection and enumeration ----

HRESULT DirectPlaySession::EnumConnections(LPCGUID, LPDPENUMCONNECTIONSCALLBACK callback, LPVOID context,
                                           DWORD) {
    if (!callback) return DPERR_INVALIDPARAMS;
    // The address and both names live only for the duration of the callback, which has to copy
    // what it wants to keep.
    std::vector<uint8_t> address = TcpIpConnectionAddress();
    char shortName[] = "TCP/IP";
    char longName[] = "Internet TCP/IP connection";
    DPNAME name{sizeof(DPNAME), 0, shortName, longName};
    callback(&DPSPGUID_TCPIP, address.data(), DWORD(address.size()), &name, 0, context);
    return DP_OK;
}

HRESULT DirectPlaySession::InitializeConnection(LPVOID address, DWORD) {
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_Initialized) return DPERR_ALREADYINITIALIZED;
    if (!address) return DPERR_INVALIDPARAMS;
    // Our addresses begin with their own size.
    WireReader sizeReader(static_cast<const uint8_t*>(address), 4);
    // The call gets no length, so the address itself supplies it; the caller's buffer must really
    // be that long.
    size_t size = sizeReader.U32();
    // On failure m_Address and m_Initialized are unchanged, so the caller may try again with
    // another address.
    HRESULT hr = ReadTcpIpAddress(address, size, &m_Address);
    if (FAILED(hr)) return hr;
    m_Initialized = true;
    return DP_OK;
}

HRESULT DirectPlaySession::EnumSessions(LPDPSESSIONDESC2 filter, DWORD timeOut, LPDPENUMSESSIONSCALLBACK2 callback,
                                        LPVOID context, DWORD flags) {
    if (!filter || !callback || filter->dwSize != sizeof(DPSESSIONDESC2)) return DPERR_INVALIDPARAMS;
    Settings settings = CurrentSettings();
    sockaddr_in target{};
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (!m_Initialized) return DPERR_UNINITIALIZED;
        std::string host = m_Address.host.empty() ? settings.enumerationHost : m_Address.host;
        WORD port = m_Address.port ? m_Address.port : settings.enumerationPort;
        if (!Resolve(host, port, &target)) return DPERR_NOCONNECTION;
    }
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return DPERR_GENERIC;
    int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &yes, sizeof yes);
    EnumRequest request{filter->guidApplication, uint32_t(std::random_device{}())};
    std::vector<uint8_t> requestBytes = EncodeEnumRequest(request);

    // Forged replies can come in any number: only so many are kept, and only a few from any one
    // address, so that a flood from one machine cannot push a genuine host out of the list.
    std::vector<KnownSession> found;
    std::map<uint32_t, size_t> perSource;
    const DWORD wait = timeOut ? timeOut : 1000;
    const DWORD start = GetTickCount();
    const DWORD deadline = start + wait;
    int asked = 0;
    for (;;) {
        DWORD now = GetTickCount();
        int left = int(deadline - now);
        if (left <= 0) break;
        // The same request again, spread over the wait: a host that had no reply to spare for one
        // may have for the next. Replies to each are the same sessions, listed once.
        DWORD nextAsk = start + DWORD(uint64_t(wait) * DWORD(asked) / kEnumRequests);
        if (asked < kEnumRequests && Expired(now, nextAsk)) {
            sendto(fd, requestBytes.data(), requestBytes.size(), 0, reinterpret_cast<sockaddr*>(&target),
                   sizeof target);
            ++asked;
            continue;
        }
        if (asked < kEnumRequests) left = std::min(left, int(nextAsk - now));
        pollfd p{fd, POLLIN, 0};
        int ready = poll(&p, 1, left);
        if (ready < 0) break;
        if (ready == 0) continue;
        uint8_t reply[512];
        sockaddr_in source{};
        socklen_t sourceSize = sizeof source;
        ssize_t n = recvfrom(fd, reply, sizeof reply, 0, reinterpret_cast<sockaddr*>(&source), &sourceSize);
        EnumReply a;
        if (n <= 0 || !DecodeEnumReply(reply, size_t(n), &a) || a.nonce != request.nonce) continue;
        if (filter->guidApplication != GUID_NULL && a.application != filter->guidApplication) continue;
        bool full = a.currentPlayers >= a.maxPlayers;
        bool closed = (a.flags & (DPSESSION_NEWPLAYERSDISABLED | DPSESSION_JOINDISABLED)) != 0;
        if ((flags & DPENUMSESSIONS_AVAILABLE) && (full || closed)) continue;
        auto same = [&](const KnownSession& k) { return k.desc.guidInstance == a.instance; };
        if (std::any_of(found.begin(), found.end(), same)) continue;
        size_t& mine = perSource[source.sin_addr.s_addr];
        if (mine >= kSessionsPerSource) continue;
        if (found.size() >= kMaxListedSessions) {
            // Full: the address with the most sessions gives up its latest, as long as it has more
            // than this one, so that many forging machines still leave room for every other.
            auto most = std::max_element(perSource.begin(), perSource.end(),
                                         [](const auto& a, const auto& b) { return a.second < b.second; });
            if (most->second <= mine + 1) continue;
            auto latest = std::find_if(found.rbegin(), found.rend(), [&](const KnownSession& k) {
                return k.address.sin_addr.s_addr == most->first;
            });
            found.erase(std::next(latest).base());
            --most->second;
        }
        ++mine;
        KnownSession s;
        s.desc.dwSize = sizeof(DPSESSIONDESC2);
        s.desc.guidInstance = a.instance;
        s.desc.guidApplication = a.application;
        s.desc.dwFlags = a.flags;
        s.desc.dwMaxPlayers = a.maxPlayers;
        s.desc.dwCurrentPlayers = a.currentPlayers;
        s.desc.dwUser1 = a.user[0];
        s.desc.dwUser2 = a.user[1];
        s.desc.dwUser3 = a.user[2];
        s.desc.dwUser4 = a.user[3];
        s.name = a.name;
        // The join goes where the reply came from.
        s.address = source;
        s.address.sin_port = htons(a.tcpPort);
        found.push_back(s);
    }
    close(fd);
    {
        // Only the sessions of the latest enumeration can be joined.
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Known.clear();
        for (const KnownSession& s : found) m_Known[GuidKey(s.desc.guidInstance)] = s;
    }
    DWORD t = timeOut;
    for (KnownSession& s : found) {
        DPSESSIONDESC2 desc = s.desc;
        desc.lpszSessionNameA = &s.name[0];
        if (!callback(&desc, &t, 0, context)) return DP_OK;
    }
    callback(nullptr, &t, DPESC_TIMEDOUT, context);
    return DP_OK;
}

// ---- Opening and closing ----

HRESULT DirectPlaySession::Open(LPDPSESSIONDESC2 session, DWORD flags) {
    if (!session || session->dwSize != sizeof(DPSESSIONDESC2)) return DPERR_INVALIDPARAMS;
    Settings settings = CurrentSettings();
    std::unique_lock<std::mutex> lock(m_Lock);
    if (!m_Initialized) return DPERR_UNINITIALIZED;
    if (m_Role != Role::None) return DPERR_ALREADYINITIALIZED;
    if (pipe2(m_WakeFds, O_CLOEXEC | O_NONBLOCK) != 0) return DPERR_GENERIC;
    auto fail = [&](HRESULT hr) {
        CloseSockets();
        return hr;
    };
    DWORD now = GetTickCount();
    if (flags & DPOPEN_CREATE) {
        m_Desc = *session;
        m_Desc.guidInstance = NewGuid();
        m_Desc.dwMaxPlayers = session->dwMaxPlayers ? session->dwMaxPlayers : kMaxSessionPlayers;
        m_SessionName = session->lpszSessionNameA ? session->lpszSessionNameA : "";
        if (m_SessionName.size() > kMaxSessionName) m_SessionName.resize(kMaxSessionName);
        m_Desc.lpszSessionNameA = nullptr;
        m_Desc.lpszPasswordA = nullptr;
        int yes = 1;
        m_ListenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        m_EnumFd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (m_ListenFd < 0 || m_EnumFd < 0) return fail(DPERR_CANNOTCREATESERVER);
        setsockopt(m_ListenFd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        setsockopt(m_EnumFd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = settings.bindAddress;
        local.sin_port = htons(settings.sessionPort);
        if (bind(m_ListenFd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 || listen(m_ListenFd, 8) != 0)
            return fail(DPERR_CANNOTCREATESERVER);
        local.sin_port = htons(m_Address.port ? m_Address.port : settings.enumerationPort);
        if (bind(m_EnumFd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0)
            return fail(DPERR_CANNOTCREATESERVER);
        m_Role = Role::Host;
    } else if (flags & DPOPEN_JOIN) {
        auto known = m_Known.find(GuidKey(session->guidInstance));
        if (known == m_Known.end()) return fail(DPERR_NOSESSIONS);
        KnownSession target = known->second;
        int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return fail(DPERR_GENERIC);
        Connection host;
        host.fd = fd;
        host.serial = m_NextSerial++;
        host.peer = target.address.sin_addr.s_addr;
        host.joined = true;
        host.accepted = host.lastHeard = host.lastSent = now;
        m_Connections.push_back(std::move(host));
        if (connect(fd, reinterpret_cast<sockaddr*>(&target.address), sizeof target.address) != 0)
            return fail(DPERR_NOCONNECTION);
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        SendFrame(m_Connections[0], FRAME_JOIN, EncodeGuid(session->guidInstance));
        FlushBeforeClose(kHandshakeMs);
        uint8_t type = 0;
        std::vector<uint8_t> body;
        if (!ReadFrameBlocking(fd, kHandshakeMs, &type, &body)) return fail(DPERR_CONNECTIONLOST);
        if (type != FRAME_JOIN_OK) return fail(DPERR_ACCESSDENIED);
        SessionFrame joined;
        if (!DecodeSession(body, &joined) || joined.instance != session->guidInstance)
            return fail(DPERR_CONNECTIONLOST);
        m_Desc = DPSESSIONDESC2{};
        m_Desc.dwSize = sizeof(DPSESSIONDESC2);
        m_Desc.guidInstance = joined.instance;
        m_Desc.guidApplication = joined.application;
        m_Desc.dwFlags = joined.flags;
        m_Desc.dwMaxPlayers = joined.maxPlayers;
        m_SessionName = joined.name;
        m_Connections[0].lastHeard = GetTickCount();
        m_Role = Role::Guest;
    } else {
        return fail(DPERR_INVALIDPARAMS);
    }
    // A host drops silent guests only in a keep-alive session; a guest always watches its host,
    // whatever flags the host sent, and so every host says it is alive.
    m_KeepAlive = m_Role == Role::Guest || (m_Desc.dwFlags & DPSESSION_KEEPALIVE) != 0;
    m_SessionLost = false;
    m_Stop = false;
    m_Thread = std::thread(&DirectPlaySession::ThreadMain, this);
    return DP_OK;
}

HRESULT DirectPlaySession::Close() {
    std::unique_lock<std::mutex> lock(m_Lock);
    if (m_Role == Role::None) return DP_OK;
    m_Stop = true;
    Wake();
    lock.unlock();
    if (m_Thread.joinable()) m_Thread.join();
    lock.lock();
    // The frames that say goodbye go out before the connections close.
    FlushBeforeClose(kCloseFlushMs);
    CloseSockets();
    m_Players.clear();
    m_LocalPlayers.clear();
    m_Queue.clear();
    m_QueuedFor.clear();
    m_Pending.clear();
    m_Role = Role::None;
    m_Answer.notify_all();
    return DP_OK;
}

void DirectPlaySession::CloseSockets() {
    for (Connection& c : m_Connections) close(c.fd);
    m_Connections.clear();
    // Descriptors are set to -1 once closed, so a second call, or a Wake after it, does nothing to
    // them.
    for (int* fd : {&m_ListenFd, &m_EnumFd, &m_WakeFds[0], &m_WakeFds[1]}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
    }
}

// ---- Players ----

HRESULT DirectPlaySession::CreatePlayer(LPDPID id, LPDPNAME name, HANDLE event, LPVOID, DWORD, DWORD) {
    if (!id) return DPERR_INVALIDPARAMS;
    Player p;
    if (name) {
        p.names.shortName = name->lpszShortNameA ? name->lpszShortNameA : "";
        p.names.hasLongName = name->lpszLongNameA != nullptr;
        p.names.longName = p.names.hasLongName ? name->lpszLongNameA : "";
        p.names.flags = name->dwFlags;
    }
    // Names travel with a u8 length.
    if (p.names.shortName.size() > 255) p.names.shortName.resize(255);
    if (p.names.longName.size() > 255) p.names.longName.resize(255);
    p.event = event;
    std::unique_lock<std::mutex> lock(m_Lock);
    if (m_Role == Role::None) return DPERR_UNINITIALIZED;
    if (m_Role == Role::Host) {
        if (SlotsInUse(-1) >= m_Desc.dwMaxPlayers) return DPERR_CANTCREATEPLAYER;
        DPID newId = NewPlayerId();
        QueueCreated(newId, p, nullptr);
        AddPlayer(newId, p);
        BroadcastFrame(FRAME_CREATE_PLAYER, EncodePlayer({0, newId, p.names}), -1);
        *id = newId;
        return DP_OK;
    }
    if (m_Connections.empty() || m_SessionLost) return DPERR_CONNECTIONLOST;
    DWORD request = m_NextRequest++;
    m_Pending[request].player = p;
    SendFrame(m_Connections[0], FRAME_CREATE_PLAYER, EncodePlayer({request, 0, p.names}));
    bool answered = m_Answer.wait_for(lock, std::chrono::milliseconds(kHandshakeMs), [&] {
        auto it = m_Pending.find(request);
        return it == m_Pending.end() || it->second.answered;
    });
    auto it = m_Pending.find(request);
    if (!answered || it == m_Pending.end()) {
        m_Pending.erase(request);
        return DPERR_CONNECTIONLOST;
    }
    DPID newId = it->second.id;
    m_Pending.erase(it);
    if (newId == 0) return DPERR_CANTCREATEPLAYER;
    *id = newId;
    return DP_OK;
}

HRESULT DirectPlaySession::DestroyPlayer(DPID id) {
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_Role == Role::None) return DPERR_UNINITIALIZED;
    auto it = m_Players.find(id);
    if (it == m_Players.end()) return DPERR_INVALIDPLAYER;
    int fd = it->second.fd;
    if (fd < 0) {
        RemovePlayer(id, true);
        return DP_OK;
    }
    // Only the host may remove another machine's player, and it sends that machine away.
    if (m_Role != Role::Host) return DPERR_ACCESSDENIED;
    // This removes every player behind that connection, not just the one named.
    Evict(fd);
    return DP_OK;
}

HRESULT DirectPlaySession::EnumPlayers(LPGUID, LPDPENUMPLAYERSCALLBACK2 callback, LPVOID context, DWORD) {
    if (!callback) return DPERR_INVALIDPARAMS;
    // Works on a copy so that the callback runs without m_Lock and may call back into this object,
    // even to destroy a player.
    std::vector<std::pair<DPID, Player>> players;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (m_Role == Role::None) return DPERR_UNINITIALIZED;
        players.assign(m_Players.begin(), m_Players.end());
    }
    for (auto& [id, p] : players) {
        PlayerNames& n = p.names;
        // The names point into the copy and are gone when this call returns.
        DPNAME name{sizeof(DPNAME), n.flags, &n.shortName[0], n.hasLongName ? &n.longName[0] : nullptr};
        if (!callback(id, DPPLAYERTYPE_PLAYER, &name, 0, context)) break;
    }
    return DP_OK;
}

// ---- Messages ----

HRESULT DirectPlaySession::Send(DPID from, DPID to, DWORD, LPVOID data, DWORD size) {
    if ((size && !data) || size > kMaxFrameBody - 8) return DPERR_INVALIDPARAMS;
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_Role == Role::None) return DPERR_UNINITIALIZED;
    if (!IsLocal(from)) return DPERR_INVALIDPLAYER;
    if (to != DPID_ALLPLAYERS && (to == from || !m_Players.count(to))) return DPERR_INVALIDPLAYER;
    // A peer that fell too far behind is gone for the caller at once, though the network thread
    // drops it only at its next turn.
    if (to != DPID_ALLPLAYERS) {
        const Connection* c = Find(m_Players[to].fd);
        if (c && c->dead) return DPERR_INVALIDPLAYER;
    }
    const uint8_t* p = static_cast<const uint8_t*>(data);
    // Never waits on a peer: what the socket does not take now waits in the peer's queue.
    return Deliver(from, to, std::vector<uint8_t>(p, p + size), nullptr) ? DP_OK : DPERR_OUTOFMEMORY;
}

HRESULT DirectPlaySession::Receive(LPDPID from, LPDPID to, DWORD, LPVOID data, LPDWORD size) {
    if (!from || !to || !size) return DPERR_INVALIDPARAMS;
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_Queue.empty()) return DPERR_NOMESSAGES;
    Queued& q = m_Queue.front();
    // An empty message fits any buffer, even none.
    if (*size < q.bytes.size() || (!data && !q.bytes.empty())) {
        *size = DWORD(q.bytes.size());
        return DPERR_BUFFERTOOSMALL;
    }
    uint8_t* out = static_cast<uint8_t*>(data);
    if (!q.bytes.empty()) std::memcpy(out, q.bytes.data(), q.bytes.size());
    if (q.shortName >= 0 || q.longName >= 0) {
        auto* m = reinterpret_cast<DPMSG_CREATEPLAYERORGROUP*>(out);
        m->dpnName.lpszShortNameA = q.shortName >= 0 ? reinterpret_cast<char*>(out + q.shortName) : nullptr;
        m->dpnName.lpszLongNameA = q.longName >= 0 ? reinterpret_cast<char*>(out + q.longName) : nullptr;
    }
    *size = DWORD(q.bytes.size());
    *from = q.from;
    *to = q.to;
    Dequeued(q);
    m_Queue.pop_front();
    return DP_OK;
}

HRESULT DirectPlaySession::GetMessageCount(DPID id, LPDWORD count) {
    if (!count) return DPERR_INVALIDPARAMS;
    std::lock_guard<std::mutex> lock(m_Lock);
    auto mine = m_QueuedFor.find(id);
    *count = DWORD(id == 0 ? m_Queue.size() : mine == m_QueuedFor.end() ? 0 : mine->second);
    // A player removed by the host still has the messages that told it so.
    if (id != 0 && !IsLocal(id) && *count == 0) return DPERR_INVALIDPLAYER;
    return DP_OK;
}

// ---- Helpers (m_Lock held) ----

bool DirectPlaySession::IsLocal(DPID id) const {
    auto it = m_Players.find(id);
    return it != m_Players.end() && it->second.fd < 0;
}

// Ids count upwards past reserved ones and those in use, so the id of a removed player does not
// come back until the counter has wrapped around.
DPID DirectPlaySession::NewPlayerId() {
    while (!ValidId(m_NextId) || m_Players.count(m_NextId)) ++m_NextId;
    return m_NextId++;
}

// The pointer is good only until a connection is added or dropped.
DirectPlaySession::Connection* DirectPlaySession::Find(int fd) {
    auto c = std::find_if(m_Connections.begin(), m_Connections.end(), [&](const Connection& k) { return k.fd == fd; });
    return c == m_Connections.end() ? nullptr : &*c;
}

// The players a guest takes its host's word for, its own among them.
size_t DirectPlaySession::GuestPlayerLimit() const { return std::min(m_Desc.dwMaxPlayers, kMaxSessionPlayers); }

bool DirectPlaySession::HasPlayer(int fd) const {
    return std::any_of(m_Players.begin(), m_Players.end(), [&](const auto& p) { return p.second.fd == fd; });
}

// Every player counts, and so does a joined connection that has not created its player yet: it
// holds the place it was admitted to.
size_t DirectPlaySession::SlotsInUse(int exceptFd) const {
    // With a maximum of 4, three players and one joined connection without a player make 4, so the
    // next join is refused. Leaving out that connection gives 3, so its own player still fits.
    size_t n = m_Players.size();
    for (const Connection& c : m_Connections)
        if (c.joined && !c.closing && !c.dead && c.fd != exceptFd && !HasPlayer(c.fd)) ++n;
    return n;
}

void DirectPlaySession::AddPlayer(DPID id, const Player& p) {
    m_Players[id] = p;
    if (p.fd < 0) m_LocalPlayers.insert(id);
}

std::vector<DPID> DirectPlaySession::LocalsBut(DPID except) const {
    std::vector<DPID> locals;
    for (DPID local : m_LocalPlayers)
        if (local != except) locals.push_back(local);
    return locals;
}

bool DirectPlaySession::QueueFor(const std::vector<DPID>& to, Queued q, Connection* cause, bool mayRefuse) {
    size_t n = to.size();
    if (cause && mayRefuse &&
        (cause->charge.messages + n > kMaxQueuedMessages || cause->charge.bytes + n * q.bytes.size() > kMaxQueuedBytes)) {
        cause->flooded = true;
        return false;
    }
    q.source = cause ? cause->serial : 0;
    for (DPID local : to) {
        if (cause) {
            ++cause->charge.messages;
            cause->charge.bytes += q.bytes.size();
        }
        q.to = local;
        ++m_QueuedFor[local];
        m_Queue.push_back(q);
        if (HANDLE event = m_Players[local].event) SetEvent(event);
    }
    return true;
}

// The peer that caused it stops paying for a message once it is read.
void DirectPlaySession::Dequeued(const Queued& q) {
    auto mine = m_QueuedFor.find(q.to);
    if (mine != m_QueuedFor.end() && --mine->second == 0) m_QueuedFor.erase(mine);
    if (!q.source) return;
    for (Connection& c : m_Connections)
        if (c.serial == q.source) {
            --c.charge.messages;
            c.charge.bytes -= q.bytes.size();
        }
}

// What a peer dropped for flooding left unread goes with it: its messages, and a player of it
// that came and went unseen. A departure whose arrival was read stays, so the game's view holds.
// The first message stays whatever it is: a reader may have asked its size and be back for it.
void DirectPlaySession::PurgeFlood(uint64_t serial) {
    if (m_Queue.empty()) return;
    const auto behindFirst = std::next(m_Queue.begin());
    std::set<DPID> arrivals;
    for (auto q = behindFirst; q != m_Queue.end(); ++q)
        if (q->source == serial && q->system == DPSYS_CREATEPLAYERORGROUP) arrivals.insert(q->about);
    auto unseen = [&](const Queued& q) {
        return q.source == serial && (q.system != DPSYS_DESTROYPLAYERORGROUP || arrivals.count(q.about));
    };
    for (auto q = behindFirst; q != m_Queue.end(); ++q)
        if (unseen(*q)) {
            auto mine = m_QueuedFor.find(q->to);
            if (mine != m_QueuedFor.end() && --mine->second == 0) m_QueuedFor.erase(mine);
        }
    m_Queue.erase(std::remove_if(behindFirst, m_Queue.end(), unseen), m_Queue.end());
}

bool DirectPlaySession::QueueCreated(DPID id, const Player& p, Connection* cause) {
    Queued q;
    q.system = DPSYS_CREATEPLAYERORGROUP;
    q.about = id;
    DPMSG_CREATEPLAYERORGROUP m{};
    m.dwType = DPSYS_CREATEPLAYERORGROUP;
    m.dwPlayerType = DPPLAYERTYPE_PLAYER;
    m.dpId = id;
    m.dwCurrentPlayers = DWORD(m_Players.size() + (m_Players.count(id) ? 0 : 1));
    m.dpnName.dwSize = sizeof(DPNAME);
    m.dpnName.dwFlags = p.names.flags;
    q.bytes.assign(reinterpret_cast<uint8_t*>(&m), reinterpret_cast<uint8_t*>(&m) + sizeof m);
    q.shortName = long(q.bytes.size());
    q.bytes.insert(q.bytes.end(), p.names.shortName.begin(), p.names.shortName.end());
    q.bytes.push_back(0);
    if (p.names.hasLongName) {
        q.longName = long(q.bytes.size());
        q.bytes.insert(q.bytes.end(), p.names.longName.begin(), p.names.longName.end());
        q.bytes.push_back(0);
    }
    return QueueFor(LocalsBut(id), std::move(q), cause, true);
}

bool DirectPlaySession::QueueSystem(DWORD type, DPID about, Connection* cause, bool mayRefuse) {
    Queued q;
    q.system = type;
    q.about = about;
    if (type == DPSYS_SESSIONLOST) {
        DPMSG_SESSIONLOST m{type};
        q.bytes.assign(reinterpret_cast<uint8_t*>(&m), reinterpret_cast<uint8_t*>(&m) + sizeof m);
    } else {
        DPMSG_DESTROYPLAYERORGROUP m{type, DPPLAYERTYPE_PLAYER, about};
        q.bytes.assign(reinterpret_cast<uint8_t*>(&m), reinterpret_cast<uint8_t*>(&m) + sizeof m);
    }
    return QueueFor(LocalsBut(about), std::move(q), cause, mayRefuse);
}

// A guest's session ends once: the host went, stopped answering, or sent this guest away.
void DirectPlaySession::QueueSessionLost() {
    if (m_SessionLost) return;
    m_SessionLost = true;
    QueueSystem(DPSYS_SESSIONLOST, 0, nullptr, false);
    m_Answer.notify_all();
}

// False when the message would pass its source's charge: that peer is flooding.
bool DirectPlaySession::Deliver(DPID from, DPID to, const std::vector<uint8_t>& payload, Connection* source) {
    Queued q;
    q.from = from;
    q.bytes = payload;
    std::vector<uint8_t> frame = EncodeData({from, to, payload});
    int sourceFd = source ? source->fd : -1;
    if (to == DPID_ALLPLAYERS) {
        if (!QueueFor(LocalsBut(from), std::move(q), source, true)) return false;
        // A guest sends everything to the host, which passes it on to the other guests' players.
        if (m_Role == Role::Host)
            BroadcastFrame(FRAME_DATA, frame, sourceFd, true);
        else if (!source && !m_Connections.empty())
            SendFrame(m_Connections[0], FRAME_DATA, frame);
        return true;
    }
    auto it = m_Players.find(to);
    if (it == m_Players.end()) return true;
    if (it->second.fd < 0) return QueueFor({to}, std::move(q), source, true);
    if (it->second.fd != sourceFd) SendFrame(it->second.fd, FRAME_DATA, frame);
    return true;
}

// A peer's departure is charged to it when it asked for it; one the host decides is not refused.
bool DirectPlaySession::RemovePlayer(DPID id, bool tellOthers, Connection* cause, bool mayRefuse) {
    auto it = m_Players.find(id);
    if (it == m_Players.end()) return true;
    if (!QueueSystem(DPSYS_DESTROYPLAYERORGROUP, id, cause, mayRefuse)) return false;
    int ownerFd = it->second.fd;
    m_Players.erase(it);
    m_LocalPlayers.erase(id);
    if (!tellOthers) return true;
    if (m_Role == Role::Host)
        BroadcastFrame(FRAME_DESTROY_PLAYER, EncodeId(id), -1);  // the owner too: it was evicted
    else if (ownerFd < 0 && !m_Connections.empty())
        SendFrame(m_Connections[0], FRAME_DESTROY_PLAYER, EncodeId(id));
    return true;
}

// The machine behind fd learns that its players are gone, then the host hangs up on it; nothing
// it sends meanwhile is heard.
void DirectPlaySession::Evict(int fd) {
    // The ids are gathered first because RemovePlayer erases from m_Players, which must not happen
    // while it is being walked.
    std::vector<DPID> gone;
    for (auto& [id, p] : m_Players)
        if (p.fd == fd) gone.push_back(id);
    for (DPID id : gone) RemovePlayer(id, true);
    if (Connection* c = Find(fd)) {
        // Set only after the players are removed: BroadcastFrame skips closing connections, and
        // this machine still has to hear that its players are gone.
        c->closing = true;
        c->deadline = GetTickCount() + kClosingMs;
    }
    Wake();
}

void DirectPlaySession::SendFrame(Connection& c, FrameType type, const std::vector<uint8_t>& body) {
    if (c.dead) return;
    std::vector<uint8_t> frame = MakeFrame(type, body);
    // The frame is refused whole, since cutting one off would leave the peer unable to find where
    // the next begins.
    if (c.output.size() + frame.size() > kMaxOutput) {
        // Too far behind: the network thread drops it.
        c.dead = true;
        Wake();
        return;
    }
    c.output.insert(c.output.end(), frame.begin(), frame.end());
    // Any frame counts as a sign of life, so busy connections need no keep-alives.
    c.lastSent = GetTickCount();
    Flush(c);
    if (!c.output.empty()) Wake();  // the network thread sends the rest when the socket has room
}

// Does nothing for an fd that has no connection, such as the -1 of a local player.
void DirectPlaySession::SendFrame(int fd, FrameType type, const std::vector<uint8_t>& body) {
    if (Connection* c = Find(fd)) SendFrame(*c, type, body);
}

// playersOnly holds game data back from guests that have joined but have no player; news about
// players still reaches them.
void DirectPlaySession::BroadcastFrame(FrameType type, const std::vector<uint8_t>& body, int exceptFd,
                                       bool playersOnly) {
    for (Connection& c : m_Connections)
        if (c.joined && !c.closing && c.fd != exceptFd && (!playersOnly || HasPlayer(c.fd))) SendFrame(c, type, body);
}

void DirectPlaySession::Flush(Connection& c) {
    size_t done = 0;
    while (done < c.output.size() && !c.dead) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise SIGPIPE would
        // end the process by default.
        ssize_t n = ::send(c.fd, c.output.data() + done, c.output.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            done += size_t(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;
        } else {
            // Only marks the connection, because callers may be walking m_Connections;
            // Housekeeping removes it later.
            c.dead = true;
        }
    }
    // Removes just what the socket took, so the next flush goes on in the middle of a frame if
    // need be.
    c.output.erase(c.output.begin(), c.output.begin() + long(done));
}

// Waits a little for queued frames to go out, when nothing else will send them.
void DirectPlaySession::FlushBeforeClose(DWORD waitMs) {
    DWORD deadline = GetTickCount() + waitMs;
    for (;;) {
        std::vector<pollfd> fds;
        for (Connection& c : m_Connections) {
            Flush(c);
            if (!c.output.empty() && !c.dead) fds.push_back({c.fd, POLLOUT, 0});
        }
        int left = int(deadline - GetTickCount());
        if (fds.empty() || left <= 0) return;
        // Wakes when a socket has room or the time is up; the loop then flushes again and looks at
        // what is left.
        poll(fds.data(), fds.size(), left);
    }
}

void DirectPlaySession::Wake() {
    char wake = 1;
    // A failed write is harmless: if the pipe is full, a wake-up is already waiting in it.
    if (m_WakeFds[1] >= 0) (void)!write(m_WakeFds[1], &wake, 1);
}

// ---- The network thread ----

std::vector<pollfd> DirectPlaySession::PollList(DWORD now) const {
    std::vector<pollfd> fds;
    fds.push_back({m_WakeFds[0], POLLIN, 0});
    if (m_ListenFd >= 0 && (!m_AcceptPaused || Expired(now, m_AcceptPausedUntil)))
        fds.push_back({m_ListenFd, POLLIN, 0});
    if (m_EnumFd >= 0) fds.push_back({m_EnumFd, POLLIN, 0});
    for (const Connection& c : m_Connections) {
        short events = c.closing ? 0 : POLLIN;
        if (!c.output.empty()) events |= POLLOUT;
        fds.push_back({c.fd, events, 0});
    }
    return fds;
}

void DirectPlaySession::ThreadMain() {
    std::unique_lock<std::mutex> lock(m_Lock);
    while (!m_Stop) {
        // Built anew each turn, because calls on other threads may have queued output or marked
        // connections as closing.
        std::vector<pollfd> fds = PollList(GetTickCount());
        lock.unlock();
        poll(fds.data(), fds.size(), kPollMs);
        lock.lock();
        // Close may have set this during the poll, and nothing more may then be read or accepted.
        if (m_Stop) break;
        // The list was made before the poll, and AcceptConnection may drop a connection within
        // this loop, so each fd is looked up again before it is used.
        for (const pollfd& p : fds) {
            if (!p.revents) continue;
            if (p.fd == m_WakeFds[0]) {
                char drain[64];
                // Empties the pipe fully; a byte left behind would make the next poll return at
                // once.
                while (read(p.fd, drain, sizeof drain) > 0) {
                }
            } else if (p.fd == m_ListenFd) {
                AcceptConnection();
            } else if (p.fd == m_EnumFd) {
                AnswerEnumeration();
            } else if (Connection* c = Find(p.fd)) {
                if (p.revents & POLLOUT) Flush(*c);
                // Evicted while the thread waited: what it sent since is not heard.
                if ((p.revents & (POLLIN | POLLHUP | POLLERR)) && !c->closing) ReadConnection(*c);
            }
        }
        // Runs after every poll, so at least about every 100 ms, even when no socket had anything
        // to say.
        Housekeeping(GetTickCount());
    }
}

void DirectPlaySession::Housekeeping(DWORD now) {
    Settings settings = CurrentSettings();
    // Ended here, so the end is never compared with a tick count half a wrap later.
    if (m_AcceptPaused && Expired(now, m_AcceptPausedUntil)) m_AcceptPaused = false;
    for (Connection& c : m_Connections) {
        if (c.closing) {
            if (c.output.empty() || Expired(now, c.deadline)) c.dead = true;
            continue;
        }
        // The host gives a newcomer so long to join and then to create its player.
        if (m_Role == Role::Host && (!c.joined || !HasPlayer(c.fd)) && Expired(now, c.deadline)) c.dead = true;
        if (!c.joined) continue;
        if (m_KeepAlive && now - c.lastHeard >= settings.deadAfterMs) c.dead = true;
        else if (now - c.lastSent >= settings.keepAliveMs) SendFrame(c, FRAME_KEEPALIVE, {});
    }
    std::vector<int> dead;
    for (const Connection& c : m_Connections)
        if (c.dead) dead.push_back(c.fd);
    for (int fd : dead) DropConnection(fd);
}

void DirectPlaySession::AcceptConnection() {
    sockaddr_in from{};
    socklen_t fromSize = sizeof from;
    int fd = accept4(m_ListenFd, reinterpret_cast<sockaddr*>(&from), &fromSize, SOCK_CLOEXEC | SOCK_NONBLOCK);
    DWORD now = GetTickCount();
    if (fd < 0) {
        // Out of descriptors, say: the pending connection stays pending, and polling for it at
        // once would only spin.
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            m_AcceptPaused = true;
            m_AcceptPausedUntil = now + kAcceptPauseMs;
        }
        return;
    }
    uint32_t peer = from.sin_addr.s_addr;
    if (HeldBack(peer, now) || !MakeRoomFor(peer, now)) {
        close(fd);
        return;
    }
    Connection c;
    c.fd = fd;
    c.serial = m_NextSerial++;
    c.peer = peer;
    c.accepted = now;
    c.deadline = now + CurrentSettings().joinTimeoutMs;
    c.lastHeard = c.lastSent = now;
    m_Connections.push_back(std::move(c));
}

// A newcomer from an address with its share of connections that have not joined pushes out the
// oldest of them (TCP sources cannot be forged). One beyond the cap pushes out the oldest that has
// not joined and has had its grace, else the oldest of the address that holds the most of them, if
// that is more than one: a lone connection, a guest about to join, keeps its grace. False when
// there is no room.
bool DirectPlaySession::MakeRoomFor(uint32_t peer, DWORD now) {
    auto waiting = [](const Connection& c) { return !c.joined && !c.closing && !c.dead; };
    auto waitingFrom = [&](uint32_t address) {
        return size_t(std::count_if(m_Connections.begin(), m_Connections.end(),
                                    [&](const Connection& c) { return waiting(c) && c.peer == address; }));
    };
    auto oldest = [&](const std::function<bool(const Connection&)>& which) {
        auto c = std::find_if(m_Connections.begin(), m_Connections.end(),
                              [&](const Connection& k) { return waiting(k) && which(k); });
        return c == m_Connections.end() ? -1 : c->fd;
    };
    if (waitingFrom(peer) >= kUnjoinedPerAddress) DropConnection(oldest([&](const Connection& c) { return c.peer == peer; }));
    if (m_Connections.size() < kMaxConnections) return true;
    int victim = oldest([&](const Connection& c) { return now - c.accepted >= kEvictionGraceMs; });
    if (victim < 0) {
        size_t most = 0;
        uint32_t busiest = 0;
        for (const Connection& c : m_Connections)
            if (waiting(c) && waitingFrom(c.peer) > most) {
                most = waitingFrom(c.peer);
                busiest = c.peer;
            }
        if (most > 1) victim = oldest([&](const Connection& c) { return c.peer == busiest; });
    }
    if (victim < 0) return false;
    DropConnection(victim);
    return true;
}

bool DirectPlaySession::HeldBack(uint32_t peer, DWORD now) {
    auto it = m_Strikes.find(peer);
    if (it == m_Strikes.end() || !it->second.held) return false;
    if (!Expired(now, it->second.heldUntil)) return true;
    // Ended here, so the end is never compared with a tick count half a wrap later; the strikes
    // stay until the address creates a player.
    it->second.held = false;
    return false;
}

// A join that ended without a player; too many running and the address is turned away a while.
void DirectPlaySession::Strike(uint32_t peer, DWORD now) {
    if (!m_Strikes.count(peer) && m_Strikes.size() >= kMaxStruckAddresses) {
        for (auto it = m_Strikes.begin(); it != m_Strikes.end();)
            it = !it->second.held || Expired(now, it->second.heldUntil) ? m_Strikes.erase(it) : std::next(it);
        if (m_Strikes.size() >= kMaxStruckAddresses) return;
    }
    Strikes& s = m_Strikes[peer];
    if (++s.count < kPlayerlessJoins) return;
    s.held = true;
    s.heldUntil = now + kHoldBackMs;
}

void DirectPlaySession::AnswerEnumeration() {
    // A few datagrams a turn, so that a flood cannot keep the thread from its connections.
    for (int i = 0; i < 64; ++i) {
        uint8_t request[64];
        sockaddr_in source{};
        socklen_t sourceSize = sizeof source;
        ssize_t n = recvfrom(m_EnumFd, request, sizeof request, 0, reinterpret_cast<sockaddr*>(&source), &sourceSize);
        if (n < 0) return;
        EnumRequest q;
        if (!DecodeEnumRequest(request, size_t(n), &q) || q.application != m_Desc.guidApplication) continue;
        if (!m_Replies.Take(source.sin_addr.s_addr, GetTickCount())) continue;
        sockaddr_in local{};
        socklen_t localSize = sizeof local;
        getsockname(m_ListenFd, reinterpret_cast<sockaddr*>(&local), &localSize);
        EnumReply a;
        a.nonce = q.nonce;
        a.instance = m_Desc.guidInstance;
        a.application = m_Desc.guidApplication;
        a.flags = m_Desc.dwFlags;
        a.maxPlayers = m_Desc.dwMaxPlayers;
        a.currentPlayers = DWORD(m_Players.size());
        a.tcpPort = ntohs(local.sin_port);
        a.name = m_SessionName;
        a.user[0] = m_Desc.dwUser1;
        a.user[1] = m_Desc.dwUser2;
        a.user[2] = m_Desc.dwUser3;
        a.user[3] = m_Desc.dwUser4;
        std::vector<uint8_t> reply = EncodeEnumReply(a);
        sendto(m_EnumFd, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&source), sourceSize);
    }
}

void DirectPlaySession::ReadConnection(Connection& c) {
    uint8_t chunk[4096];
    ssize_t n = ::recv(c.fd, chunk, sizeof chunk, MSG_DONTWAIT);
    if (n <= 0) {
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return;
        c.dead = true;
        return;
    }
    c.input.insert(c.input.end(), chunk, chunk + n);
    size_t used = 0;
    for (;;) {
        uint8_t type = 0;
        size_t length = 0;
        FrameCut cut = CutFrame(c.input.data() + used, c.input.size() - used, &type, &length);
        if (cut == FrameCut::Incomplete) break;
        if (cut == FrameCut::Malformed) {
            c.dead = true;
            return;
        }
        const uint8_t* start = c.input.data() + used + kFrameHeader;
        std::vector<uint8_t> body(start, start + length);
        used += kFrameHeader + length;
        // Alive is a whole frame: a peer that trickles bytes of one it never finishes is silent.
        c.lastHeard = GetTickCount();
        // Handling never adds or removes connections: c stays where it is.
        if (!HandleFrame(c, type, body)) c.dead = true;
        if (c.dead || c.closing) return;
    }
    c.input.erase(c.input.begin(), c.input.begin() + long(used));
}

bool DirectPlaySession::HandleFrame(Connection& c, uint8_t type, const std::vector<uint8_t>& body) {
    // A false result here or in any handler below marks the connection dead; a keep-alive before
    // the join is such a case.
    if (type == FRAME_KEEPALIVE) return c.joined && body.empty();
    return m_Role == Role::Host ? HostFrame(c, type, body) : GuestFrame(c, type, body);
}

bool DirectPlaySession::HostJoin(Connection& c, uint8_t type, const std::vector<uint8_t>& body) {
    GUID instance;
    if (type != FRAME_JOIN || !DecodeGuid(body, &instance)) return false;
    if (instance != m_Desc.guidInstance || SlotsInUse(-1) >= m_Desc.dwMaxPlayers) {
        SendFrame(c, FRAME_JOIN_REFUSED, {});
        c.closing = true;
        c.deadline = GetTickCount() + kClosingMs;
        return true;
    }
    c.joined = true;
    c.joinedAt = GetTickCount();
    c.deadline = c.joinedAt + CurrentSettings().joinTimeoutMs;
    SendFrame(c, FRAME_JOIN_OK,
              EncodeSession({m_Desc.guidInstance, m_Desc.guidApplication, m_Desc.dwFlags, m_Desc.dwMaxPlayers,
                             m_SessionName}));
    for (auto& [id, p] : m_Players) SendFrame(c, FRAME_CREATE_PLAYER, EncodePlayer({0, id, p.names}));
    return true;
}

bool DirectPlaySession::HostCreatePlayer(Connection& c, const std::vector<uint8_t>& body) {
    PlayerFrame f;
    if (!DecodePlayer(body, &f) || f.id != 0) return false;
    Player p;
    p.names = f.names;
    p.fd = c.fd;
    if (SlotsInUse(c.fd) >= m_Desc.dwMaxPlayers) {
        SendFrame(c, FRAME_PLAYER_ID, EncodePlayerId({f.request, 0}));
        return true;
    }
    DPID id = NewPlayerId();
    if (!QueueCreated(id, p, &c)) return false;
    SendFrame(c, FRAME_PLAYER_ID, EncodePlayerId({f.request, id}));
    AddPlayer(id, p);
    c.hadPlayer = true;
    m_Strikes.erase(c.peer);
    BroadcastFrame(FRAME_CREATE_PLAYER, EncodePlayer({0, id, p.names}), c.fd);
    return true;
}

bool DirectPlaySession::HostFrame(Connection& c, uint8_t type, const std::vector<uint8_t>& body) {
    if (!c.joined) return HostJoin(c, type, body);
    switch (type) {
    case FRAME_CREATE_PLAYER:
        return HostCreatePlayer(c, body);
    case FRAME_DESTROY_PLAYER: {
        DPID id = 0;
        if (!DecodeId(body, &id)) return false;
        auto it = m_Players.find(id);
        if (it == m_Players.end() || it->second.fd != c.fd) return false;
        if (!RemovePlayer(id, true, &c, true)) return false;
        // Its join time does not start again: past it, a connection without a player goes.
        return HasPlayer(c.fd) || !Expired(GetTickCount(), c.deadline);
    }
    case FRAME_DATA: {
        DataFrame f;
        if (!DecodeData(body, &f)) return false;
        auto it = m_Players.find(f.from);
        if (it == m_Players.end() || it->second.fd != c.fd) return false;
        return Deliver(f.from, f.to, f.payload, &c);
    }
    default:
        return false;
    }
}

bool DirectPlaySession::GuestFrame(Connection& c, uint8_t type, const std::vector<uint8_t>& body) {
    switch (type) {
    case FRAME_CREATE_PLAYER: {
        PlayerFrame f;
        if (!DecodePlayer(body, &f) || !ValidId(f.id) || m_Players.count(f.id)) return false;
        // A host that announces more players than its session holds is not playing fair.
        if (m_Players.size() >= GuestPlayerLimit()) return false;
        Player p;
        p.names = f.names;
        p.fd = c.fd;
        if (!QueueCreated(f.id, p, &c)) return false;
        AddPlayer(f.id, p);
        return true;
    }
    case FRAME_PLAYER_ID: {
        PlayerIdFrame f;
        if (!DecodePlayerId(body, &f) || (f.id != 0 && (!ValidId(f.id) || m_Players.count(f.id)))) return false;
        auto it = m_Pending.find(f.request);
        if (it == m_Pending.end() || it->second.answered) return false;
        it->second.answered = true;
        it->second.id = f.id;
        // The player exists before any frame behind this one is read, so messages to it are kept.
        if (f.id) AddPlayer(f.id, it->second.player);
        m_Answer.notify_all();
        return true;
    }
    case FRAME_DESTROY_PLAYER: {
        DPID id = 0;
        if (!DecodeId(body, &id)) return false;
        // Our own player removed by the host: we were sent away, and the host hangs up next.
        if (IsLocal(id)) QueueSessionLost();
        return RemovePlayer(id, false, &c, true);
    }
    case FRAME_DATA: {
        DataFrame f;
        if (!DecodeData(body, &f)) return false;
        auto it = m_Players.find(f.from);
        if (it == m_Players.end() || it->second.fd < 0) return false;
        if (f.to != DPID_ALLPLAYERS && !IsLocal(f.to)) return true;
        return Deliver(f.from, f.to, f.payload, &c);
    }
    default:
        return false;
    }
}

void DirectPlaySession::DropConnection(int fd) {
    Connection* c = Find(fd);
    if (!c) return;
    c->dead = true;
    std::vector<DPID> gone;
    for (auto& [id, p] : m_Players)
        if (p.fd == fd) gone.push_back(id);
    if (m_Role == Role::Guest) {
        for (DPID id : gone) m_Players.erase(id);
        close(fd);
        m_Connections.clear();
        QueueSessionLost();
        return;
    }
    // Its players' departures are its own, and go with the rest of a flood it left unread.
    for (DPID id : gone) RemovePlayer(id, true, c, false);
    if (c->flooded) PurgeFlood(c->serial);
    DWORD now = GetTickCount();
    if (c->joined && !c->hadPlayer && now - c->joinedAt >= CurrentSettings().joinTimeoutMs / 2) Strike(c->peer, now);
    close(fd);
    m_Connections.erase(m_Connections.begin() + (c - m_Connections.data()));
}

}  // namespace dplay

HRESULT DirectPlayCreate(LPDIRECTPLAY4A* directPlay) {
    // The new object still needs InitializeConnection to succeed before EnumSessions or Open will
    // work.
    if (!directPlay) return DPERR_INVALIDPARAMS;
    *directPlay = new dplay::DirectPlaySession();
    return DP_OK;
}
