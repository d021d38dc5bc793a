#include "platform/dplay_session.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/time.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <random>

namespace dplay {

namespace {

// A guest waits this long for the host's answers.
constexpr DWORD kHandshakeMs = 5000;
// Replies to enumeration requests, at most this many a second.
constexpr int kRepliesPerSecond = 20;
constexpr size_t kEnumRequestSize = 24;

std::string GuidKey(const GUID& g) { return std::string(reinterpret_cast<const char*>(&g), sizeof g); }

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
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return false;
    *out = *reinterpret_cast<sockaddr_in*>(found->ai_addr);
    out->sin_port = htons(port);
    freeaddrinfo(found);
    return true;
}

// A peer that stops reading must not stall the session: sends give up after this long.
constexpr int kSendTimeoutMs = 2000;

// Sends give up after a while, and a peer that vanished without closing is noticed in time.
void PrepareConnection(int fd) {
    timeval t{kSendTimeoutMs / 1000, (kSendTimeoutMs % 1000) * 1000};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &t, sizeof t);
    int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &yes, sizeof yes);
}

void SendAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            // The network thread sees the connection end and drops it.
            shutdown(fd, SHUT_RDWR);
            return;
        }
        done += size_t(n);
    }
}

// One frame read with a time limit; false on a time-out, an error or a malformed header.
bool ReadFrameBlocking(int fd, DWORD timeoutMs, uint8_t* type, std::vector<uint8_t>* body) {
    DWORD deadline = GetTickCount() + timeoutMs;
    auto readExactly = [&](uint8_t* out, size_t n) {
        size_t got = 0;
        while (got < n) {
            int left = int(deadline - GetTickCount());
            if (left <= 0) return false;
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, left) <= 0) return false;
            ssize_t r = ::recv(fd, out + got, n - got, 0);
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
    if (length > kMaxFrameBody) return false;
    body->assign(length, 0);
    return length == 0 || readExactly(body->data(), length);
}

bool ValidId(DPID id) { return id != 0 && id != DPID_SERVERPLAYER && id != DPID_UNKNOWN; }

}  // namespace

void DirectPlaySession::WritePlayer(WireWriter& w, const Player& p) {
    w.U32(p.nameFlags);
    w.Name(p.shortName.c_str());
    w.U8(p.hasLongName);
    w.Name(p.longName.c_str());
}

DirectPlaySession::Player DirectPlaySession::ReadPlayer(WireReader& r) {
    Player p;
    p.nameFlags = r.U32();
    p.shortName = r.Name();
    p.hasLongName = r.U8() != 0;
    p.longName = r.Name();
    return p;
}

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
    if (left == 0) delete this;
    return left;
}

// ---- Connection and enumeration ----

HRESULT DirectPlaySession::EnumConnections(LPCGUID, LPDPENUMCONNECTIONSCALLBACK callback, LPVOID context,
                                           DWORD) {
    if (!callback) return DPERR_INVALIDPARAMS;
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
    size_t size = sizeReader.U32();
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
    uint32_t nonce = std::random_device{}();
    WireWriter request;
    request.U32(kEnumRequestMagic);
    request.Guid(filter->guidApplication);
    request.U32(nonce);
    sendto(fd, request.Data().data(), request.Data().size(), 0, reinterpret_cast<sockaddr*>(&target), sizeof target);

    std::vector<KnownSession> found;
    DWORD deadline = GetTickCount() + (timeOut ? timeOut : 1000);
    for (;;) {
        int left = int(deadline - GetTickCount());
        if (left <= 0) break;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, left) <= 0) break;
        uint8_t reply[512];
        sockaddr_in source{};
        socklen_t sourceSize = sizeof source;
        ssize_t n = recvfrom(fd, reply, sizeof reply, 0, reinterpret_cast<sockaddr*>(&source), &sourceSize);
        if (n <= 0) continue;
        WireReader r(reply, size_t(n));
        KnownSession s;
        bool ours = r.U32() == kEnumReplyMagic && r.U32() == nonce;
        s.desc.dwSize = sizeof(DPSESSIONDESC2);
        s.desc.guidInstance = r.Guid();
        s.desc.guidApplication = r.Guid();
        s.desc.dwFlags = r.U32();
        s.desc.dwMaxPlayers = r.U32();
        s.desc.dwCurrentPlayers = r.U32();
        WORD tcpPort = r.U16();
        s.name = r.Name();
        s.desc.dwUser1 = r.U32();
        s.desc.dwUser2 = r.U32();
        s.desc.dwUser3 = r.U32();
        s.desc.dwUser4 = r.U32();
        if (!ours || !r.AtEnd() || s.name.size() > kMaxSessionName || tcpPort == 0) continue;
        if (filter->guidApplication != GUID_NULL && s.desc.guidApplication != filter->guidApplication) continue;
        bool full = s.desc.dwCurrentPlayers >= s.desc.dwMaxPlayers;
        bool closed = (s.desc.dwFlags & (DPSESSION_NEWPLAYERSDISABLED | DPSESSION_JOINDISABLED)) != 0;
        if ((flags & DPENUMSESSIONS_AVAILABLE) && (full || closed)) continue;
        // The join goes where the reply came from.
        s.address = source;
        s.address.sin_port = htons(tcpPort);
        auto same = [&](const KnownSession& k) { return k.desc.guidInstance == s.desc.guidInstance; };
        if (std::none_of(found.begin(), found.end(), same)) found.push_back(s);
    }
    close(fd);
    {
        std::lock_guard<std::mutex> lock(m_Lock);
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
        for (int* fd : {&m_ListenFd, &m_EnumFd, &m_WakeFds[0], &m_WakeFds[1]}) {
            if (*fd >= 0) close(*fd);
            *fd = -1;
        }
        for (Connection& c : m_Connections) close(c.fd);
        m_Connections.clear();
        return hr;
    };
    if (flags & DPOPEN_CREATE) {
        m_Desc = *session;
        m_Desc.guidInstance = NewGuid();
        m_Desc.dwMaxPlayers = session->dwMaxPlayers ? session->dwMaxPlayers : 0xFFFFu;
        m_SessionName = session->lpszSessionNameA ? session->lpszSessionNameA : "";
        if (m_SessionName.size() > kMaxSessionName) m_SessionName.resize(kMaxSessionName);
        m_Desc.lpszSessionNameA = nullptr;
        m_Desc.lpszPasswordA = nullptr;
        int yes = 1;
        m_ListenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        m_EnumFd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (m_ListenFd < 0 || m_EnumFd < 0) return fail(DPERR_CANNOTCREATESERVER);
        setsockopt(m_ListenFd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        setsockopt(m_EnumFd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in any{};
        any.sin_family = AF_INET;
        any.sin_addr.s_addr = htonl(INADDR_ANY);
        any.sin_port = htons(settings.sessionPort);
        if (bind(m_ListenFd, reinterpret_cast<sockaddr*>(&any), sizeof any) != 0 || listen(m_ListenFd, 8) != 0)
            return fail(DPERR_CANNOTCREATESERVER);
        any.sin_port = htons(m_Address.port ? m_Address.port : settings.enumerationPort);
        if (bind(m_EnumFd, reinterpret_cast<sockaddr*>(&any), sizeof any) != 0) return fail(DPERR_CANNOTCREATESERVER);
        m_Role = Role::Host;
    } else if (flags & DPOPEN_JOIN) {
        auto known = m_Known.find(GuidKey(session->guidInstance));
        if (known == m_Known.end()) return fail(DPERR_NOSESSIONS);
        KnownSession target = known->second;
        int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return fail(DPERR_GENERIC);
        m_Connections.push_back(Connection{fd, {}, true, 0});
        PrepareConnection(fd);
        if (connect(fd, reinterpret_cast<sockaddr*>(&target.address), sizeof target.address) != 0)
            return fail(DPERR_NOCONNECTION);
        WireWriter join;
        join.Guid(session->guidInstance);
        SendFrame(fd, FRAME_JOIN, join.Data());
        uint8_t type = 0;
        std::vector<uint8_t> body;
        if (!ReadFrameBlocking(fd, kHandshakeMs, &type, &body)) return fail(DPERR_CONNECTIONLOST);
        if (type != FRAME_JOIN_OK) return fail(DPERR_ACCESSDENIED);
        WireReader r(body.data(), body.size());
        m_Desc = DPSESSIONDESC2{};
        m_Desc.dwSize = sizeof(DPSESSIONDESC2);
        m_Desc.guidInstance = r.Guid();
        m_Desc.guidApplication = r.Guid();
        m_Desc.dwFlags = r.U32();
        m_Desc.dwMaxPlayers = r.U32();
        m_SessionName = r.Name();
        if (!r.AtEnd() || m_Desc.guidInstance != session->guidInstance) return fail(DPERR_CONNECTIONLOST);
        m_Role = Role::Guest;
    } else {
        return fail(DPERR_INVALIDPARAMS);
    }
    m_Stop = false;
    m_Thread = std::thread(&DirectPlaySession::ThreadMain, this);
    return DP_OK;
}

HRESULT DirectPlaySession::Close() {
    std::unique_lock<std::mutex> lock(m_Lock);
    if (m_Role == Role::None) return DP_OK;
    m_Stop = true;
    char wake = 1;
    (void)!write(m_WakeFds[1], &wake, 1);
    lock.unlock();
    if (m_Thread.joinable()) m_Thread.join();
    lock.lock();
    for (Connection& c : m_Connections) close(c.fd);
    m_Connections.clear();
    for (int* fd : {&m_ListenFd, &m_EnumFd, &m_WakeFds[0], &m_WakeFds[1]}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
    }
    m_Players.clear();
    m_Queue.clear();
    m_Pending.clear();
    m_Role = Role::None;
    m_Answer.notify_all();
    return DP_OK;
}

// ---- Players ----

HRESULT DirectPlaySession::CreatePlayer(LPDPID id, LPDPNAME name, HANDLE event, LPVOID, DWORD, DWORD) {
    if (!id) return DPERR_INVALIDPARAMS;
    Player p;
    if (name) {
        p.shortName = name->lpszShortNameA ? name->lpszShortNameA : "";
        p.hasLongName = name->lpszLongNameA != nullptr;
        p.longName = p.hasLongName ? name->lpszLongNameA : "";
        p.nameFlags = name->dwFlags;
    }
    // Names travel with a u8 length.
    if (p.shortName.size() > 255) p.shortName.resize(255);
    if (p.longName.size() > 255) p.longName.resize(255);
    p.event = event;
    std::unique_lock<std::mutex> lock(m_Lock);
    if (m_Role == Role::None) return DPERR_UNINITIALIZED;
    if (m_Role == Role::Host) {
        if (m_Players.size() >= m_Desc.dwMaxPlayers) return DPERR_CANTCREATEPLAYER;
        DPID newId = NewPlayerId();
        QueueCreated(newId, p);
        m_Players[newId] = p;
        BroadcastFrame(FRAME_CREATE_PLAYER, PlayerFrame(newId, p), -1);
        *id = newId;
        return DP_OK;
    }
    if (m_Connections.empty()) return DPERR_CONNECTIONLOST;
    DWORD request = m_NextRequest++;
    m_Pending[request].player = p;
    WireWriter w;
    w.U32(request);
    WritePlayer(w, p);
    SendFrame(m_Connections[0].fd, FRAME_CREATE_PLAYER, w.Data());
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
    // Only the host may remove another machine's player.
    if (it->second.fd >= 0 && m_Role != Role::Host) return DPERR_ACCESSDENIED;
    RemovePlayer(id, true);
    return DP_OK;
}

HRESULT DirectPlaySession::EnumPlayers(LPGUID, LPDPENUMPLAYERSCALLBACK2 callback, LPVOID context, DWORD) {
    if (!callback) return DPERR_INVALIDPARAMS;
    std::vector<std::pair<DPID, Player>> players;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (m_Role == Role::None) return DPERR_UNINITIALIZED;
        players.assign(m_Players.begin(), m_Players.end());
    }
    for (auto& [id, p] : players) {
        DPNAME name{sizeof(DPNAME), p.nameFlags, &p.shortName[0], p.hasLongName ? &p.longName[0] : nullptr};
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
    const uint8_t* p = static_cast<const uint8_t*>(data);
    Deliver(from, to, std::vector<uint8_t>(p, p + size), -1);
    return DP_OK;
}

HRESULT DirectPlaySession::Receive(LPDPID from, LPDPID to, DWORD, LPVOID data, LPDWORD size) {
    if (!from || !to || !size) return DPERR_INVALIDPARAMS;
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_Queue.empty()) return DPERR_NOMESSAGES;
    Queued& q = m_Queue.front();
    if (!data || *size < q.bytes.size()) {
        *size = DWORD(q.bytes.size());
        return DPERR_BUFFERTOOSMALL;
    }
    uint8_t* out = static_cast<uint8_t*>(data);
    std::memcpy(out, q.bytes.data(), q.bytes.size());
    if (q.shortName >= 0 || q.longName >= 0) {
        auto* m = reinterpret_cast<DPMSG_CREATEPLAYERORGROUP*>(out);
        m->dpnName.lpszShortNameA = q.shortName >= 0 ? reinterpret_cast<char*>(out + q.shortName) : nullptr;
        m->dpnName.lpszLongNameA = q.longName >= 0 ? reinterpret_cast<char*>(out + q.longName) : nullptr;
    }
    *size = DWORD(q.bytes.size());
    *from = q.from;
    *to = q.to;
    m_Queue.pop_front();
    return DP_OK;
}

HRESULT DirectPlaySession::GetMessageCount(DPID id, LPDWORD count) {
    if (!count) return DPERR_INVALIDPARAMS;
    std::lock_guard<std::mutex> lock(m_Lock);
    if (id != 0 && !IsLocal(id)) return DPERR_INVALIDPLAYER;
    *count = DWORD(std::count_if(m_Queue.begin(), m_Queue.end(),
                                 [&](const Queued& q) { return id == 0 || q.to == id; }));
    return DP_OK;
}

// ---- Helpers (m_Lock held) ----

bool DirectPlaySession::IsLocal(DPID id) const {
    auto it = m_Players.find(id);
    return it != m_Players.end() && it->second.fd < 0;
}

DPID DirectPlaySession::NewPlayerId() {
    while (!ValidId(m_NextId) || m_Players.count(m_NextId)) ++m_NextId;
    return m_NextId++;
}

void DirectPlaySession::QueueFor(DPID to, Queued q) {
    q.to = to;
    HANDLE event = m_Players[to].event;
    m_Queue.push_back(std::move(q));
    if (event) SetEvent(event);
}

void DirectPlaySession::QueueCreated(DPID id, const Player& p) {
    Queued q;
    DPMSG_CREATEPLAYERORGROUP m{};
    m.dwType = DPSYS_CREATEPLAYERORGROUP;
    m.dwPlayerType = DPPLAYERTYPE_PLAYER;
    m.dpId = id;
    m.dwCurrentPlayers = DWORD(m_Players.size() + (m_Players.count(id) ? 0 : 1));
    m.dpnName.dwSize = sizeof(DPNAME);
    m.dpnName.dwFlags = p.nameFlags;
    q.bytes.assign(reinterpret_cast<uint8_t*>(&m), reinterpret_cast<uint8_t*>(&m) + sizeof m);
    q.shortName = long(q.bytes.size());
    q.bytes.insert(q.bytes.end(), p.shortName.begin(), p.shortName.end());
    q.bytes.push_back(0);
    if (p.hasLongName) {
        q.longName = long(q.bytes.size());
        q.bytes.insert(q.bytes.end(), p.longName.begin(), p.longName.end());
        q.bytes.push_back(0);
    }
    for (auto& [local, player] : m_Players)
        if (player.fd < 0 && local != id) QueueFor(local, q);
}

void DirectPlaySession::QueueSystem(DWORD type, DPID about) {
    Queued q;
    if (type == DPSYS_SESSIONLOST) {
        DPMSG_SESSIONLOST m{type};
        q.bytes.assign(reinterpret_cast<uint8_t*>(&m), reinterpret_cast<uint8_t*>(&m) + sizeof m);
    } else {
        DPMSG_DESTROYPLAYERORGROUP m{type, DPPLAYERTYPE_PLAYER, about};
        q.bytes.assign(reinterpret_cast<uint8_t*>(&m), reinterpret_cast<uint8_t*>(&m) + sizeof m);
    }
    for (auto& [local, player] : m_Players)
        if (player.fd < 0 && local != about) QueueFor(local, q);
}

void DirectPlaySession::Deliver(DPID from, DPID to, const std::vector<uint8_t>& payload, int sourceFd) {
    Queued q;
    q.from = from;
    q.bytes = payload;
    WireWriter w;
    w.U32(from);
    w.U32(to);
    w.Bytes(payload.data(), payload.size());
    if (to == DPID_ALLPLAYERS) {
        for (auto& [id, p] : m_Players)
            if (p.fd < 0 && id != from) QueueFor(id, q);
        // A guest sends everything to the host, which passes it on to the other guests.
        if (m_Role == Role::Host)
            BroadcastFrame(FRAME_DATA, w.Data(), sourceFd);
        else if (sourceFd < 0 && !m_Connections.empty())
            SendFrame(m_Connections[0].fd, FRAME_DATA, w.Data());
        return;
    }
    auto it = m_Players.find(to);
    if (it == m_Players.end()) return;
    if (it->second.fd < 0)
        QueueFor(to, q);
    else if (it->second.fd != sourceFd)
        SendFrame(it->second.fd, FRAME_DATA, w.Data());
}

void DirectPlaySession::RemovePlayer(DPID id, bool tellOthers) {
    auto it = m_Players.find(id);
    if (it == m_Players.end()) return;
    int ownerFd = it->second.fd;
    m_Players.erase(it);
    QueueSystem(DPSYS_DESTROYPLAYERORGROUP, id);
    if (!tellOthers) return;
    WireWriter w;
    w.U32(id);
    if (m_Role == Role::Host)
        BroadcastFrame(FRAME_DESTROY_PLAYER, w.Data(), -1);  // the owner too: it was evicted
    else if (ownerFd < 0 && !m_Connections.empty())
        SendFrame(m_Connections[0].fd, FRAME_DESTROY_PLAYER, w.Data());
}

void DirectPlaySession::SendFrame(int fd, FrameType type, const std::vector<uint8_t>& body) {
    SendAll(fd, MakeFrame(type, body));
}

void DirectPlaySession::BroadcastFrame(FrameType type, const std::vector<uint8_t>& body, int exceptFd) {
    std::vector<uint8_t> frame = MakeFrame(type, body);
    for (Connection& c : m_Connections)
        if (c.joined && c.fd != exceptFd) SendAll(c.fd, frame);
}

std::vector<uint8_t> DirectPlaySession::PlayerFrame(DPID id, const Player& p) const {
    WireWriter w;
    w.U32(0);
    w.U32(id);
    WritePlayer(w, p);
    return std::move(w.Data());
}

// ---- The network thread ----

void DirectPlaySession::ThreadMain() {
    std::unique_lock<std::mutex> lock(m_Lock);
    while (!m_Stop) {
        std::vector<pollfd> fds;
        fds.push_back({m_WakeFds[0], POLLIN, 0});
        if (m_ListenFd >= 0) fds.push_back({m_ListenFd, POLLIN, 0});
        if (m_EnumFd >= 0) fds.push_back({m_EnumFd, POLLIN, 0});
        for (const Connection& c : m_Connections) fds.push_back({c.fd, POLLIN, 0});
        lock.unlock();
        poll(fds.data(), fds.size(), 500);
        lock.lock();
        if (m_Stop) break;
        for (const pollfd& p : fds) {
            if (!p.revents) continue;
            if (p.fd == m_WakeFds[0]) {
                char drain[16];
                while (read(p.fd, drain, sizeof drain) > 0) {
                }
            } else if (p.fd == m_ListenFd) {
                AcceptConnection();
            } else if (p.fd == m_EnumFd) {
                AnswerEnumeration();
            } else {
                auto c = std::find_if(m_Connections.begin(), m_Connections.end(),
                                      [&](const Connection& k) { return k.fd == p.fd; });
                if (c != m_Connections.end()) ReadConnection(*c);
            }
        }
        DWORD now = GetTickCount();
        std::vector<int> late;
        for (const Connection& c : m_Connections)
            if (!c.joined && int(now - c.joinDeadline) >= 0) late.push_back(c.fd);
        for (int fd : late) DropConnection(fd);
    }
}

void DirectPlaySession::AcceptConnection() {
    int fd = accept4(m_ListenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    PrepareConnection(fd);
    m_Connections.push_back(Connection{fd, {}, false, GetTickCount() + CurrentSettings().joinTimeoutMs});
}

void DirectPlaySession::AnswerEnumeration() {
    uint8_t request[64];
    sockaddr_in source{};
    socklen_t sourceSize = sizeof source;
    ssize_t n = recvfrom(m_EnumFd, request, sizeof request, 0, reinterpret_cast<sockaddr*>(&source), &sourceSize);
    if (n != ssize_t(kEnumRequestSize)) return;
    WireReader r(request, size_t(n));
    bool valid = r.U32() == kEnumRequestMagic;
    GUID application = r.Guid();
    uint32_t nonce = r.U32();
    if (!valid || !r.AtEnd() || application != m_Desc.guidApplication) return;
    DWORD now = GetTickCount();
    if (now - m_ReplyWindowStart >= 1000) {
        m_ReplyWindowStart = now;
        m_RepliesInWindow = 0;
    }
    if (++m_RepliesInWindow > kRepliesPerSecond) return;
    sockaddr_in local{};
    socklen_t localSize = sizeof local;
    getsockname(m_ListenFd, reinterpret_cast<sockaddr*>(&local), &localSize);
    WireWriter w;
    w.U32(kEnumReplyMagic);
    w.U32(nonce);
    w.Guid(m_Desc.guidInstance);
    w.Guid(m_Desc.guidApplication);
    w.U32(m_Desc.dwFlags);
    w.U32(m_Desc.dwMaxPlayers);
    w.U32(DWORD(m_Players.size()));
    w.U16(ntohs(local.sin_port));
    w.Name(m_SessionName.c_str());
    w.U32(m_Desc.dwUser1);
    w.U32(m_Desc.dwUser2);
    w.U32(m_Desc.dwUser3);
    w.U32(m_Desc.dwUser4);
    sendto(m_EnumFd, w.Data().data(), w.Data().size(), 0, reinterpret_cast<sockaddr*>(&source), sourceSize);
}

void DirectPlaySession::ReadConnection(Connection& c) {
    int fd = c.fd;
    uint8_t chunk[4096];
    ssize_t n = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
    if (n <= 0) {
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return;
        DropConnection(fd);
        return;
    }
    c.input.insert(c.input.end(), chunk, chunk + n);
    size_t used = 0;
    bool drop = false;
    while (c.input.size() - used >= kFrameHeader) {
        WireReader header(c.input.data() + used, kFrameHeader);
        uint32_t length = header.U32();
        uint8_t type = header.U8();
        if (length > kMaxFrameBody) {
            drop = true;
            break;
        }
        if (c.input.size() - used - kFrameHeader < length) break;
        WireReader body(c.input.data() + used + kFrameHeader, length);
        used += kFrameHeader + length;
        if (!HandleFrame(c, type, body)) {
            drop = true;
            break;
        }
        // Handling never drops a connection itself; this guards the buffer should that change.
        auto again = std::find_if(m_Connections.begin(), m_Connections.end(),
                                  [&](const Connection& k) { return k.fd == fd; });
        if (again == m_Connections.end()) return;
    }
    if (drop) {
        DropConnection(fd);
        return;
    }
    c.input.erase(c.input.begin(), c.input.begin() + long(used));
}

bool DirectPlaySession::HandleFrame(Connection& c, uint8_t type, WireReader& r) {
    return m_Role == Role::Host ? HostFrame(c, type, r) : GuestFrame(type, r);
}

bool DirectPlaySession::HostFrame(Connection& c, uint8_t type, WireReader& r) {
    if (!c.joined) {
        if (type != FRAME_JOIN) return false;
        GUID instance = r.Guid();
        if (!r.AtEnd()) return false;
        if (instance != m_Desc.guidInstance || m_Players.size() >= m_Desc.dwMaxPlayers) {
            SendFrame(c.fd, FRAME_JOIN_REFUSED, {});
            return false;
        }
        c.joined = true;
        WireWriter w;
        w.Guid(m_Desc.guidInstance);
        w.Guid(m_Desc.guidApplication);
        w.U32(m_Desc.dwFlags);
        w.U32(m_Desc.dwMaxPlayers);
        w.Name(m_SessionName.c_str());
        SendFrame(c.fd, FRAME_JOIN_OK, w.Data());
        for (auto& [id, p] : m_Players) SendFrame(c.fd, FRAME_CREATE_PLAYER, PlayerFrame(id, p));
        return true;
    }
    switch (type) {
    case FRAME_CREATE_PLAYER: {
        DWORD request = r.U32();
        Player p = ReadPlayer(r);
        if (!r.AtEnd()) return false;
        p.fd = c.fd;
        WireWriter answer;
        answer.U32(request);
        if (m_Players.size() >= m_Desc.dwMaxPlayers) {
            answer.U32(0);
            SendFrame(c.fd, FRAME_PLAYER_ID, answer.Data());
            return true;
        }
        DPID id = NewPlayerId();
        answer.U32(id);
        SendFrame(c.fd, FRAME_PLAYER_ID, answer.Data());
        QueueCreated(id, p);
        m_Players[id] = p;
        BroadcastFrame(FRAME_CREATE_PLAYER, PlayerFrame(id, p), c.fd);
        return true;
    }
    case FRAME_DESTROY_PLAYER: {
        DPID id = r.U32();
        if (!r.AtEnd()) return false;
        auto it = m_Players.find(id);
        if (it == m_Players.end() || it->second.fd != c.fd) return false;
        RemovePlayer(id, true);
        return true;
    }
    case FRAME_DATA: {
        DPID from = r.U32();
        DPID to = r.U32();
        std::vector<uint8_t> payload = r.Rest();
        auto it = m_Players.find(from);
        if (!r.ok() || it == m_Players.end() || it->second.fd != c.fd) return false;
        Deliver(from, to, payload, c.fd);
        return true;
    }
    default:
        return false;
    }
}

bool DirectPlaySession::GuestFrame(uint8_t type, WireReader& r) {
    switch (type) {
    case FRAME_CREATE_PLAYER: {
        r.U32();
        DPID id = r.U32();
        Player p = ReadPlayer(r);
        if (!r.AtEnd() || !ValidId(id) || m_Players.count(id)) return false;
        p.fd = m_Connections[0].fd;
        QueueCreated(id, p);
        m_Players[id] = p;
        return true;
    }
    case FRAME_PLAYER_ID: {
        DWORD request = r.U32();
        DPID id = r.U32();
        if (!r.AtEnd() || (id != 0 && (!ValidId(id) || m_Players.count(id)))) return false;
        auto it = m_Pending.find(request);
        if (it == m_Pending.end() || it->second.answered) return false;
        it->second.answered = true;
        it->second.id = id;
        // The player exists before any frame behind this one is read, so messages to it are kept.
        if (id) m_Players[id] = it->second.player;
        m_Answer.notify_all();
        return true;
    }
    case FRAME_DESTROY_PLAYER: {
        DPID id = r.U32();
        if (!r.AtEnd()) return false;
        RemovePlayer(id, false);
        return true;
    }
    case FRAME_DATA: {
        DPID from = r.U32();
        DPID to = r.U32();
        std::vector<uint8_t> payload = r.Rest();
        auto it = m_Players.find(from);
        if (!r.ok() || it == m_Players.end() || it->second.fd < 0) return false;
        if (to != DPID_ALLPLAYERS && !IsLocal(to)) return true;
        Deliver(from, to, payload, it->second.fd);
        return true;
    }
    default:
        return false;
    }
}

void DirectPlaySession::DropConnection(int fd) {
    auto c = std::find_if(m_Connections.begin(), m_Connections.end(), [&](const Connection& k) { return k.fd == fd; });
    if (c == m_Connections.end()) return;
    close(fd);
    m_Connections.erase(c);
    std::vector<DPID> gone;
    for (auto& [id, p] : m_Players)
        if (p.fd == fd) gone.push_back(id);
    if (m_Role == Role::Guest) {
        for (DPID id : gone) m_Players.erase(id);
        QueueSystem(DPSYS_SESSIONLOST, 0);
        m_Answer.notify_all();
        return;
    }
    for (DPID id : gone) RemovePlayer(id, true);
}

}  // namespace dplay

HRESULT DirectPlayCreate(LPDIRECTPLAY4A* directPlay) {
    if (!directPlay) return DPERR_INVALIDPARAMS;
    *directPlay = new dplay::DirectPlaySession();
    return DP_OK;
}
