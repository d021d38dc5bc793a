#include "net/DPlayWrapper.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "net/MessageNameHash.h"
#include "net/NetEventQueue.h"
#include "net/NetMessages.h"

namespace {

// The hash in front and four bytes that carry nothing behind every user message.
constexpr uint32_t kUserHeader = 4;
constexpr uint32_t kUserTrailer = 4;
// More than the stand-in ever delivers; a larger size is refused before it is allocated.
constexpr DWORD kMaxMessage = 1u << 20;
// How often a receive thread held back by a full event queue looks again.
constexpr DWORD kFullQueueWaitMs = 10;

uint32_t ReadU32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// A name pointer of a system message, taken only when it points into the message and ends there.
std::string NameInside(const char* name, const uint8_t* data, uint32_t size) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(name);
    if (!name || p < data || p >= data + size) return {};
    const void* end = std::memchr(p, 0, size_t(data + size - p));
    return end ? std::string(name) : std::string();
}

}  // namespace

DPlayWrapper::DPlayWrapper() = default;

DPlayWrapper::~DPlayWrapper() {
    StopReceiveThread();
    if (m_pDirectPlay) {
        m_pDirectPlay->Close();
        m_pDirectPlay->Release();
    }
    if (m_pLobby) m_pLobby->Release();
    if (m_hReceiveEvent) CloseHandle(m_hReceiveEvent);
    if (m_hQuitEvent) CloseHandle(m_hQuitEvent);
}

HRESULT DPlayWrapper::Setup() {
    if (m_pDirectPlay) return S_OK;
    HRESULT hr = DirectPlayCreate(&m_pDirectPlay);
    if (FAILED(hr)) return hr;
    hr = DirectPlayLobbyCreateA(&m_pLobby);
    if (FAILED(hr)) return hr;
    // The receive event is set once per queued message and consumed by one wait; quit stays set.
    m_hReceiveEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    m_hQuitEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    return m_hReceiveEvent && m_hQuitEvent ? S_OK : E_FAIL;
}

HRESULT DPlayWrapper::RegisterMessage(const char* name) { return m_Registry.Register(name); }

HRESULT DPlayWrapper::UnregisterMessage(const char* name) { return m_Registry.Unregister(name); }

HRESULT DPlayWrapper::BuildTcpIpAddress(const char* host, uint16_t port, const GUID* serviceProvider,
                                        void** address, uint32_t* size) {
    if (!serviceProvider || *serviceProvider != DPSPGUID_TCPIP) return E_NOTIMPL;
    if (!address || !size || !m_pLobby) return E_FAIL;
    bool hasHost = host && *host;
    DPCOMPOUNDADDRESSELEMENT elements[3] = {
        {DPAID_ServiceProvider, sizeof(GUID), const_cast<GUID*>(&DPSPGUID_TCPIP)},
        {DPAID_INet, hasHost ? DWORD(std::strlen(host) + 1) : 0, hasHost ? const_cast<char*>(host) : nullptr},
        {DPAID_INetPort, sizeof(port), &port}};
    DWORD count = port ? 3 : 2;
    DWORD needed = 0;
    if (m_pLobby->CreateCompoundAddress(elements, count, nullptr, &needed) != DPERR_BUFFERTOOSMALL) return E_FAIL;
    *size = needed;
    *address = std::malloc(needed);
    if (!*address) return E_OUTOFMEMORY;
    HRESULT hr = m_pLobby->CreateCompoundAddress(elements, count, *address, &needed);
    if (FAILED(hr)) {
        std::free(*address);
        *address = nullptr;
    }
    return hr;
}

HRESULT DPlayWrapper::Connect(const GUID* serviceProvider, const char* host, uint16_t port) {
    void* address = nullptr;
    uint32_t size = 0;
    HRESULT hr = BuildTcpIpAddress(host, port, serviceProvider, &address, &size);
    if (FAILED(hr)) return hr;
    hr = m_pDirectPlay ? m_pDirectPlay->InitializeConnection(address, 0) : E_FAIL;
    std::free(address);
    return hr;
}

HRESULT DPlayWrapper::CreateOwnPlayer(const char* playerName) {
    DPNAME name{sizeof(DPNAME), 0, const_cast<char*>(playerName), nullptr};
    DPID id = 0;
    HRESULT hr = m_pDirectPlay->CreatePlayer(&id, &name, m_hReceiveEvent, nullptr, 0, 0);
    if (SUCCEEDED(hr)) m_OwnPlayerId = id;
    return hr;
}

HRESULT DPlayWrapper::JoinSession(const GUID* sessionInstance, const char* playerName) {
    if (!m_pDirectPlay || !sessionInstance) return E_FAIL;
    DPSESSIONDESC2 desc{};
    desc.dwSize = sizeof(desc);
    desc.guidInstance = *sessionInstance;
    HRESULT hr = m_pDirectPlay->Open(&desc, DPOPEN_JOIN);
    if (FAILED(hr)) return hr;
    hr = StartReceiveThread();
    if (SUCCEEDED(hr)) hr = CreateOwnPlayer(playerName);
    // A join without a player leaves nothing open, so that the next one can be tried.
    if (FAILED(hr)) CloseWith(false);
    return hr;
}

HRESULT DPlayWrapper::CreateSession(const GUID* application, const char* sessionName, const char* playerName,
                                    uint32_t maxPlayers) {
    if (!m_pDirectPlay || !application) return E_FAIL;
    DPSESSIONDESC2 desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DPSESSION_KEEPALIVE;
    desc.guidApplication = *application;
    desc.dwMaxPlayers = maxPlayers;
    desc.lpszSessionNameA = const_cast<char*>(sessionName);
    HRESULT hr = m_pDirectPlay->Open(&desc, DPOPEN_CREATE);
    if (FAILED(hr)) return hr;
    if (FAILED(StartReceiveThread())) return E_FAIL;
    return CreateOwnPlayer(playerName);
}

// The session is closed even when the player cannot be destroyed first (a failed join, or the
// host sent it away): the first failure is still reported.
HRESULT DPlayWrapper::CloseWith(bool destroyOwnPlayer) {
    if (!m_pDirectPlay) return E_FAIL;
    HRESULT destroyed = destroyOwnPlayer ? m_pDirectPlay->DestroyPlayer(m_OwnPlayerId) : S_OK;
    m_OwnPlayerId = 0;
    HRESULT closed = m_pDirectPlay->Close();
    StopReceiveThread();
    return FAILED(destroyed) ? destroyed : closed;
}

HRESULT DPlayWrapper::Close(bool destroyOwnPlayer) { return CloseWith(destroyOwnPlayer); }

HRESULT DPlayWrapper::CloseSession() { return CloseWith(m_OwnPlayerId != 0); }

HRESULT DPlayWrapper::DestroyPlayer(DPID id) { return m_pDirectPlay ? m_pDirectPlay->DestroyPlayer(id) : E_FAIL; }

HRESULT DPlayWrapper::Send(const char* name, DPID to, const void* data, uint32_t size) {
    if (!m_pDirectPlay || (size && !data) || size > kMaxMessage) return E_FAIL;
    // Built zeroed, so the trailing bytes carry nothing of this process's memory.
    std::vector<uint8_t> message(kUserHeader + size + kUserTrailer, 0);
    uint32_t hash = MessageNameHash(name);
    for (int i = 0; i < 4; ++i) message[i] = uint8_t(hash >> (8 * i));
    if (size) std::memcpy(message.data() + kUserHeader, data, size);
    return m_pDirectPlay->Send(m_OwnPlayerId, to, DPSEND_GUARANTEED, message.data(), DWORD(message.size()));
}

HRESULT DPlayWrapper::StartReceiveThread() {
    // One receiver per wrapper: a second would take messages out of order.
    if (m_hReceiveThread || !m_hReceiveEvent || !m_hQuitEvent) return E_FAIL;
    ResetEvent(m_hQuitEvent);
    DWORD id = 0;
    m_hReceiveThread = CreateThread(nullptr, 0, &DPlayWrapper::ReceiveThreadProc, this, 0, &id);
    if (!m_hReceiveThread) return E_FAIL;
    SetThreadPriority(m_hReceiveThread, THREAD_PRIORITY_TIME_CRITICAL);
    return S_OK;
}

void DPlayWrapper::StopReceiveThread() {
    if (!m_hReceiveThread) return;
    SetEvent(m_hQuitEvent);
    WaitForSingleObject(m_hReceiveThread, INFINITE);
    CloseHandle(m_hReceiveThread);
    m_hReceiveThread = nullptr;
}

DWORD WINAPI DPlayWrapper::ReceiveThreadProc(LPVOID wrapper) {
    return static_cast<DPlayWrapper*>(wrapper)->ReceiveLoop();
}

DWORD DPlayWrapper::ReceiveLoop() {
    HANDLE handles[2] = {m_hReceiveEvent, m_hQuitEvent};
    for (;;) {
        if (WaitForMultipleObjects(2, handles, FALSE, INFINITE) != WAIT_OBJECT_0) return 0;
        DWORD count = 1;
        while (count > 0) {
            DPID from = 0, to = 0;
            DWORD size = 0;
            HRESULT hr = m_pDirectPlay->Receive(&from, &to, 0, nullptr, &size);
            // A message taken by the previous drain leaves its event set: nothing is waiting then.
            if (hr == DPERR_NOMESSAGES) break;
            // An empty message needs no buffer and has been taken: it carries nothing to hand on.
            bool empty = hr == DP_OK;
            if ((!empty && hr != DPERR_BUFFERTOOSMALL) || size > kMaxMessage) return 1;
            std::vector<uint8_t> data(size);
            if (!empty && FAILED(m_pDirectPlay->Receive(&from, &to, 0, data.data(), &size))) return 1;
            if (size >= 4) {
                if (from == DPID_SYSMSG)
                    OnSystemMessage(data.data(), size, 0, to);
                else
                    OnUserMessage(data.data(), size, from, to);
            }
            if (FAILED(m_pDirectPlay->GetMessageCount(m_OwnPlayerId, &count))) return 1;
        }
    }
}

void DPlayWrapper::Post(const char* name, DPID from, const uint8_t* data, size_t size, DPID player) {
    if (!m_pEvents || !m_Registry.Lookup(MessageNameHash(name), nullptr)) return;
    NetEvent e;
    e.type = MessageNameHash(name);
    e.from = from;
    e.data.assign(data, data + size);
    e.player = player;
    PushWaiting(&e);
}

// A full queue holds the receive thread back, so that the session's own bounded queue fills and
// drops the peer that floods, instead of this process's memory growing or a message being lost.
void DPlayWrapper::PushWaiting(const NetEvent* e) {
    while (!m_pEvents->Push(e))
        if (WaitForSingleObject(m_hQuitEvent, kFullQueueWaitMs) == WAIT_OBJECT_0) return;
}

void DPlayWrapper::OnUserMessage(const void* data, uint32_t size, DPID from, DPID) {
    // Every sender puts the hash in front and four bytes behind.
    if (!data || size < kUserHeader + kUserTrailer) return;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    uint32_t hash = ReadU32(bytes);
    std::string name;
    if (!m_pEvents || !m_Registry.Lookup(hash, &name)) return;
    Post(name.c_str(), from, bytes + kUserHeader, size - kUserHeader - kUserTrailer, 0);
}

bool DPlayWrapper::DecodeCreatePlayer(const void* data, uint32_t size, NetEvent* out) {
    if (!data || size < sizeof(DPMSG_CREATEPLAYERORGROUP)) return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    const auto* m = static_cast<const DPMSG_CREATEPLAYERORGROUP*>(data);
    NetEvent e;
    e.type = MessageNameHash(kMsgCreatePlayer);
    e.player = m->dpId;
    e.shortName = NameInside(m->dpnName.lpszShortNameA, bytes, size);
    e.longName = NameInside(m->dpnName.lpszLongNameA, bytes, size);
    *out = std::move(e);
    return true;
}

void DPlayWrapper::OnSystemMessage(const void* data, uint32_t size, DPID, DPID) {
    if (!data || size < sizeof(DPMSG_GENERIC)) return;
    switch (reinterpret_cast<const DPMSG_GENERIC*>(data)->dwType) {
    case DPSYS_CREATEPLAYERORGROUP: {
        NetEvent e;
        if (!m_pEvents || !m_Registry.Lookup(MessageNameHash(kMsgCreatePlayer), nullptr)) return;
        if (DecodeCreatePlayer(data, size, &e)) PushWaiting(&e);
        return;
    }
    case DPSYS_DESTROYPLAYERORGROUP:
        if (size < sizeof(DPMSG_DESTROYPLAYERORGROUP)) return;
        Post(kMsgDestroyPlayer, 0, nullptr, 0, static_cast<const DPMSG_DESTROYPLAYERORGROUP*>(data)->dpId);
        return;
    case DPSYS_SESSIONLOST:
        Post(kMsgSessionLost, 0, nullptr, 0, 0);
        return;
    default:
        return;
    }
}
