// Hostile peers against a host of its own process on loopback, each followed by a genuine guest,
// and how long the host takes to hand a backlog to its game. Prints
//   churn: pairs sent N / attacker cut: yes / host MB at start: X / host peak MB: X / guest answered after: X ms
//   connect flood of 500 a second: guests asking 200 ms after connecting that joined: N of 10
//   enumeration crowd of 300 machines: refreshes listing the host: N of 10
//   drain of 50000 waiting messages: X ms
// build/bin/session_flood
#include <signal.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "NetTestSupport.h"
#include "net/MessageNameHash.h"
#include "net/NetMessages.h"

namespace {

using Clock = std::chrono::steady_clock;
const char* const kHello = kNetMessageNames[3];
constexpr DPID kHostId = 0x100;

long Ms(Clock::duration d) { return long(std::chrono::duration_cast<std::chrono::milliseconds>(d).count()); }

// A figure of /proc/<pid>/status in MB ("VmRSS", "VmHWM").
double StatusMb(pid_t pid, const char* field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0) return std::stod(line.substr(line.find(':') + 1)) / 1024.0;
    return 0;
}

int ConnectFrom(uint16_t port, uint32_t from, bool wait) {
    int fd = socket(AF_INET, SOCK_STREAM | (wait ? 0 : SOCK_NONBLOCK), 0);
    int yes = 1;
    setsockopt(fd, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &yes, sizeof yes);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(from);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 && wait) {
        close(fd);
        return -1;
    }
    return fd;
}

void Send(int fd, dplay::FrameType type, const std::vector<uint8_t>& body) {
    nettest::SendRaw(fd, dplay::MakeFrame(type, body));
}

std::vector<uint8_t> CreateRequest(DWORD request) {
    dplay::PlayerFrame f;
    f.request = request;
    f.names.shortName = "Mallory";
    return dplay::EncodePlayer(f);
}

bool Join(int fd, const GUID& instance) {
    Send(fd, dplay::FRAME_JOIN, dplay::EncodeGuid(instance));
    std::vector<uint8_t> body;
    return nettest::ReadFrame(fd, &body) == dplay::FRAME_JOIN_OK;
}

// Joins and creates a player on a raw connection; the player's id, or 0.
DPID JoinWithPlayer(int fd, const GUID& instance) {
    if (!Join(fd, instance)) return 0;
    std::vector<uint8_t> body;
    Send(fd, dplay::FRAME_CREATE_PLAYER, CreateRequest(1));
    dplay::PlayerIdFrame answer;
    if (nettest::ReadFrameOf(fd, dplay::FRAME_PLAYER_ID, &body) == 0 || !dplay::DecodePlayerId(body, &answer)) return 0;
    return answer.id;
}

// The host, in a child process so that its memory is its own: a two-player session whose game
// reads nothing until told to on the pipe, then answers every hello.
[[noreturn]] void RunHost(int command) {
    NetEventQueue queue;
    DPlayWrapper host;
    host.SetEventQueue(&queue);
    for (const char* name : kNetMessageNames) host.RegisterMessage(name);
    if (FAILED(host.Setup()) || FAILED(host.Connect(&DPSPGUID_TCPIP, nullptr, 0)) ||
        FAILED(host.CreateSession(&ApplicationGuid, "Harbour", "Anna", 2)))
        _exit(1);
    char c = 0;
    if (read(command, &c, 1) != 1) _exit(0);
    for (;;) {
        NetEvent e;
        while (queue.Pop(&e))
            if (e.type == MessageNameHash(kHello) && e.from) host.Send(kHello, e.from, nullptr, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// A genuine guest joins, says hello and waits for the host's answer; false when none comes.
bool GuestIsAnswered() {
    NetEventQueue queue;
    DPlayWrapper guest;
    guest.SetEventQueue(&queue);
    guest.RegisterMessage(kHello);
    if (FAILED(guest.Setup())) return false;
    guest.Connect(&DPSPGUID_TCPIP, nullptr, 0);
    GUID instance = nettest::EnumerateUntilFound(guest, DPENUMSESSIONS_AVAILABLE);
    if (instance == GUID_NULL || FAILED(guest.JoinSession(&instance, "Bert"))) return false;
    if (FAILED(guest.Send(kHello, kHostId, nullptr, 0))) return false;
    bool answered = nettest::WaitUntil([&] {
        NetEvent e;
        return queue.Pop(&e) && e.type == MessageNameHash(kHello) && e.from == kHostId;
    });
    guest.Close(true);
    return answered;
}

GUID Instance() {
    DPlayWrapper scout;
    scout.Setup();
    scout.Connect(&DPSPGUID_TCPIP, nullptr, 0);
    return nettest::EnumerateUntilFound(scout, 0);
}

// From the free seat, CREATE_PLAYER / DESTROY_PLAYER pairs pipelined for at most eight seconds, the
// ids foreseen (the host numbers its players in turn), while the host's game reads nothing.
void Churn(pid_t host, int command, uint16_t port) {
    const GUID instance = Instance();
    const double start = StatusMb(host, "VmRSS");
    int fd = ConnectFrom(port, 0x7F000002, true);
    const DPID first = Join(fd, instance) ? kHostId + 1 : 0;
    std::atomic<bool> cut{false};
    std::thread reader([&] {
        char sink[65536];
        while (recv(fd, sink, sizeof sink, 0) > 0) {
        }
        cut = true;
    });
    long pairs = 0;
    const auto end = Clock::now() + std::chrono::seconds(8);
    while (!cut && Clock::now() < end) {
        std::vector<uint8_t> batch;
        for (int i = 0; i < 64; ++i, ++pairs) {
            std::vector<uint8_t> create = dplay::MakeFrame(dplay::FRAME_CREATE_PLAYER, CreateRequest(DWORD(pairs + 2)));
            std::vector<uint8_t> destroy = dplay::MakeFrame(dplay::FRAME_DESTROY_PLAYER, dplay::EncodeId(first + DPID(pairs)));
            batch.insert(batch.end(), create.begin(), create.end());
            batch.insert(batch.end(), destroy.begin(), destroy.end());
        }
        if (send(fd, batch.data(), batch.size(), MSG_NOSIGNAL) < 0) break;
    }
    const auto stopped = Clock::now();
    shutdown(fd, SHUT_RDWR);
    reader.join();
    close(fd);
    // The game starts reading again, and a genuine guest joins.
    (void)!write(command, "r", 1);
    const bool answered = GuestIsAnswered();
    std::printf("churn: pairs sent %ld / attacker cut: %s / host MB at start: %.1f / host peak MB: %.1f / "
                "guest answered after: %s%ld ms\n",
                pairs, cut ? "yes" : "no", start, StatusMb(host, "VmHWM"), answered ? "" : "never, ",
                Ms(Clock::now() - stopped));
}

void ConnectFlood(uint16_t port) {
    const GUID instance = Instance();
    std::atomic<bool> flooding{true};
    std::thread flood([&] {
        std::deque<int> open;
        auto next = Clock::now();
        while (flooding) {
            open.push_back(ConnectFrom(port, 0x7F000003, false));
            if (open.size() > 64) {
                close(open.front());
                open.pop_front();
            }
            next += std::chrono::milliseconds(2);
            std::this_thread::sleep_until(next);
        }
        for (int fd : open) close(fd);
    });
    int joined = 0;
    for (int i = 0; i < 10; ++i) {
        int fd = ConnectFrom(port, INADDR_LOOPBACK, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        joined += fd >= 0 && JoinWithPlayer(fd, instance) != 0;
        if (fd >= 0) close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the host lets the seat go
    }
    flooding = false;
    flood.join();
    std::printf("connect flood of 500 a second: guests asking 200 ms after connecting that joined: %d of 10\n", joined);
}

void EnumerationCrowd(uint16_t port) {
    std::vector<int> crowd;
    for (uint32_t i = 0; i < 300; ++i) {
        int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(0x7F010000u + 256 * (i / 200) + 1 + i % 200);
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        crowd.push_back(fd);
    }
    std::atomic<bool> asking{true};
    std::thread ask([&] {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(port);
        const std::vector<uint8_t> request = dplay::EncodeEnumRequest({ApplicationGuid, 1});
        auto next = Clock::now();
        for (size_t n = 0; asking; ++n) {
            int fd = crowd[n % crowd.size()];
            sendto(fd, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
            char reply[512];
            while (recv(fd, reply, sizeof reply, 0) > 0) {
            }
            next += std::chrono::microseconds(1000000 / crowd.size());
            std::this_thread::sleep_until(next);
        }
    });
    std::this_thread::sleep_for(std::chrono::seconds(1));
    NetworkSession scout;
    scout.Initialize();
    int listed = 0;
    for (int i = 0; i < 10; ++i) {
        scout.RefreshSessions();
        listed += scout.GetSession(0) != nullptr;
        scout.FreeSessionList();
    }
    asking = false;
    ask.join();
    for (int fd : crowd) close(fd);
    std::printf("enumeration crowd of 300 machines: refreshes listing the host: %d of 10\n", listed);
}

// Two local players of one host, one sending to the other, drained as a receive thread does.
void Drain() {
    nettest::UseFreshPorts();
    DPlayWrapper wrapper;
    wrapper.Setup();
    void* address = nullptr;
    uint32_t size = 0;
    wrapper.BuildTcpIpAddress(nullptr, 0, &DPSPGUID_TCPIP, &address, &size);
    IDirectPlay4A* dp = nullptr;
    DirectPlayCreate(&dp);
    dp->InitializeConnection(address, 0);
    std::free(address);
    DPSESSIONDESC2 desc{};
    desc.dwSize = sizeof desc;
    desc.guidApplication = ApplicationGuid;
    desc.dwMaxPlayers = 2;
    DPID a = 0, b = 0;
    if (FAILED(dp->Open(&desc, DPOPEN_CREATE)) || FAILED(dp->CreatePlayer(&a, nullptr, nullptr, nullptr, 0, 0)) ||
        FAILED(dp->CreatePlayer(&b, nullptr, nullptr, nullptr, 0, 0)))
        return;
    uint8_t message[12] = {};
    for (int i = 0; i < 50000; ++i) dp->Send(a, b, DPSEND_GUARANTEED, message, sizeof message);
    const auto start = Clock::now();
    DWORD count = 1;
    while (count > 0) {
        DPID from = 0, to = 0;
        uint8_t buffer[256];
        DWORD got = sizeof buffer;
        if (FAILED(dp->Receive(&from, &to, 0, buffer, &got)) || FAILED(dp->GetMessageCount(b, &count))) break;
    }
    std::printf("drain of 50000 waiting messages: %ld ms\n", Ms(Clock::now() - start));
    dp->Release();
}

}  // namespace

int main() {
    signal(SIGPIPE, SIG_IGN);
    const nettest::Ports ports = nettest::UseFreshPorts();
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return 1;
    pid_t host = fork();
    if (host == 0) {
        close(pipeFds[1]);
        RunHost(pipeFds[0]);
    }
    close(pipeFds[0]);
    Churn(host, pipeFds[1], ports.session);
    ConnectFlood(ports.session);
    EnumerationCrowd(ports.enumeration);
    kill(host, SIGKILL);
    waitpid(host, nullptr, 0);
    Drain();
    return 0;
}
