// Loopback helpers for the session tests: free ports, raw peers and a wrapper that records what
// its receive thread hands it.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/DPlayWrapper.h"
#include "net/NetEventQueue.h"
#include "net/NetMessages.h"
#include "net/NetworkSession.h"
#include "platform/dplay_wire.h"

namespace nettest {

// Generous: waits end as soon as what they wait for has happened.
constexpr int kWaitMs = 10000;

inline uint16_t FreePort(int type) {
    int fd = socket(AF_INET, type, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    close(fd);
    return ntohs(a.sin_port);
}

struct Ports {
    uint16_t enumeration, session;
};

// Fresh ports for one test, enumeration on loopback.
inline Ports UseFreshPorts() {
    Ports p{FreePort(SOCK_DGRAM), FreePort(SOCK_STREAM)};
    DirectPlaySetPorts(p.enumeration, p.session);
    DirectPlaySetEnumerationHost("127.0.0.1");
    return p;
}

// From another machine when given its address (127.0.0.2 and up, host order), as floods come.
inline int ConnectRaw(uint16_t port, uint32_t from = INADDR_LOOPBACK) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(from);
    int yes = 1;  // the port is picked at connect, so that floods do not run out of ports
    setsockopt(fd, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &yes, sizeof yes);
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(fd);
        return -1;
    }
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

inline void SendRaw(int fd, const std::vector<uint8_t>& bytes) { send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

// True when the other side closed the connection (reading discards anything it sent first).
inline bool WaitClosedByPeer(int fd) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buf[256];
        ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return true;
    }
    return false;
}

inline bool ReadExactly(int fd, uint8_t* out, size_t n) {
    for (size_t got = 0; got < n;) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, kWaitMs) <= 0) return false;
        ssize_t r = recv(fd, out + got, n - got, 0);
        if (r <= 0) return false;
        got += size_t(r);
    }
    return true;
}

// One frame from the other side; its type, or 0 when none came.
inline uint8_t ReadFrame(int fd, std::vector<uint8_t>* body) {
    uint8_t h[5];
    if (!ReadExactly(fd, h, 5)) return 0;
    uint32_t length = uint32_t(h[0]) | (uint32_t(h[1]) << 8) | (uint32_t(h[2]) << 16) | (uint32_t(h[3]) << 24);
    if (length > 4096) return 0;
    body->assign(length, 0);
    return length == 0 || ReadExactly(fd, body->data(), length) ? h[4] : 0;
}

// The next frame of this type, skipping others (the host's keepalives, say); 0 when none came.
inline uint8_t ReadFrameOf(int fd, uint8_t type, std::vector<uint8_t>* body) {
    for (;;) {
        uint8_t got = ReadFrame(fd, body);
        if (got == 0 || got == type) return got;
    }
}

inline bool WaitUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A host busier than usual may answer after one enumeration has timed out: ask again until it
// is heard or the wait is over.
inline bool RefreshUntilListed(NetworkSession& guest) {
    return WaitUntil([&] {
        guest.RefreshSessions();
        return guest.GetSession(0) != nullptr;
    });
}

// The instance of the first session of this game the guest hears of; GUID_NULL if none answers.
inline GUID EnumerateUntilFound(DPlayWrapper& guest, DWORD flags) {
    DPSESSIONDESC2 filter{};
    filter.dwSize = sizeof filter;
    filter.guidApplication = ApplicationGuid;
    auto found = [](LPCDPSESSIONDESC2 s, LPDWORD, DWORD how, LPVOID ctx) -> BOOL {
        if (how & DPESC_TIMEDOUT) return FALSE;
        *static_cast<GUID*>(ctx) = s->guidInstance;
        return FALSE;
    };
    GUID instance = GUID_NULL;
    WaitUntil([&] {
        return guest.GetDirectPlay()->EnumSessions(&filter, 1000, found, &instance, flags) == DP_OK &&
               instance != GUID_NULL;
    });
    return instance;
}

// Opens a session of the game on the host, with the game's messages registered and its events
// going to `queue`, and joins the guest to it. The step that failed, or empty.
inline std::string HostAndJoin(DPlayWrapper& host, DPlayWrapper& guest, NetEventQueue& queue) {
    host.SetEventQueue(&queue);
    for (const char* name : kNetMessageNames)
        if (host.RegisterMessage(name) != S_OK) return std::string("registering ") + name;
    if (host.Setup() != S_OK || guest.Setup() != S_OK) return "setting up";
    if (host.Connect(&DPSPGUID_TCPIP, nullptr, 0) != S_OK || guest.Connect(&DPSPGUID_TCPIP, nullptr, 0) != S_OK)
        return "connecting";
    if (host.CreateSession(&ApplicationGuid, "Harbour", "Anna", 2) != S_OK) return "creating the session";
    const GUID instance = EnumerateUntilFound(guest, DPENUMSESSIONS_AVAILABLE);
    if (instance == GUID_NULL) return "finding the session";
    if (guest.JoinSession(&instance, "Bert") != S_OK) return "joining";
    return "";
}

struct Received {
    std::vector<uint8_t> bytes;
    DPID from, to;
    std::thread::id thread;
};

class RecordingWrapper : public DPlayWrapper {
public:
    // The receive thread must stop before the records it writes go.
    ~RecordingWrapper() override { Close(false); }
    void OnUserMessage(const void* data, uint32_t size, DPID from, DPID to) override {
        Record(m_User, data, size, from, to);
        DPlayWrapper::OnUserMessage(data, size, from, to);
    }
    void OnSystemMessage(const void* data, uint32_t size, DPID from, DPID to) override {
        Record(m_System, data, size, from, to);
        DPlayWrapper::OnSystemMessage(data, size, from, to);
    }
    std::vector<Received> User() {
        std::lock_guard<std::mutex> l(m_Lock);
        return m_User;
    }
    std::vector<Received> System() {
        std::lock_guard<std::mutex> l(m_Lock);
        return m_System;
    }

private:
    void Record(std::vector<Received>& into, const void* data, uint32_t size, DPID from, DPID to) {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        std::lock_guard<std::mutex> l(m_Lock);
        into.push_back({std::vector<uint8_t>(p, p + size), from, to, std::this_thread::get_id()});
    }
    std::mutex m_Lock;
    std::vector<Received> m_User, m_System;
};

}  // namespace nettest
