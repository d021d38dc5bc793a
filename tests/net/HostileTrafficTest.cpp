#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <memory>

#include "NetTestSupport.h"
#include "net/MessageNameHash.h"
#include "net/NetMessages.h"

extern char** environ;

namespace {

using namespace nettest;

// Any registered name does; the payload numbers the message.
const char* const kHello = kNetMessageNames[5];

// A message as a wrapper frames it: the name's hash, the payload, four bytes that carry nothing.
std::vector<uint8_t> Hello(uint32_t n) {
    dplay::WireWriter w;
    w.U32(MessageNameHash(kHello));
    w.U32(n);
    w.U32(0);
    return std::move(w.Data());
}

// A peer that speaks the session's frames by hand.
class RawPeer {
public:
    explicit RawPeer(uint16_t port, uint32_t from = INADDR_LOOPBACK) : fd(ConnectRaw(port, from)) {}
    ~RawPeer() {
        if (fd >= 0) close(fd);
    }
    void Send(dplay::FrameType type, const std::vector<uint8_t>& body) { SendRaw(fd, dplay::MakeFrame(type, body)); }
    bool Join(const GUID& instance) {
        Send(dplay::FRAME_JOIN, dplay::EncodeGuid(instance));
        std::vector<uint8_t> body;
        return ReadFrame(fd, &body) == dplay::FRAME_JOIN_OK;
    }
    // The id the host gives the peer's player; 0 when refused.
    DPID CreatePlayer(DWORD request = 7) {
        Send(dplay::FRAME_CREATE_PLAYER, CreateFrame(request));
        std::vector<uint8_t> body;
        dplay::PlayerIdFrame answer;
        if (ReadFrameOf(fd, dplay::FRAME_PLAYER_ID, &body) == 0 || !dplay::DecodePlayerId(body, &answer)) return 0;
        return answer.id;
    }
    DPID JoinWithPlayer(const GUID& instance) { return Join(instance) ? CreatePlayer() : 0; }
    static std::vector<uint8_t> CreateFrame(DWORD request) {
        dplay::PlayerFrame f;
        f.request = request;
        f.names.shortName = "Mallory";
        return dplay::EncodePlayer(f);
    }
    void SendData(DPID from, DPID to, const std::vector<uint8_t>& payload) {
        Send(dplay::FRAME_DATA, dplay::EncodeData({from, to, payload}));
    }
    bool ClosedByHost() const {
        char b[4096];
        ssize_t n;
        while ((n = recv(fd, b, sizeof b, MSG_DONTWAIT)) > 0) {
        }
        return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
    }
    int fd;
};

// Other machines on loopback, for attacks that must not share the genuine guest's address.
constexpr uint32_t Machine(uint32_t n) { return 0x7F000000u + n; }

// Runs a flood on its own thread until stopped, and at most this long.
class Flood {
public:
    Flood(std::chrono::milliseconds longest, std::function<void()> step, std::chrono::microseconds every)
        : m_Thread([this, longest, step, every] {
              const auto end = std::chrono::steady_clock::now() + longest;
              auto next = std::chrono::steady_clock::now();
              while (m_Running && std::chrono::steady_clock::now() < end) {
                  step();
                  next += every;
                  std::this_thread::sleep_until(next);
              }
          }) {}
    ~Flood() { Stop(); }
    void Stop() {
        m_Running = false;
        if (m_Thread.joinable()) m_Thread.join();
    }

private:
    std::atomic<bool> m_Running{true};
    std::thread m_Thread;
};

// Connections that never join, from machines in turn, opened without waiting and closed soon after.
class ConnectFlood {
public:
    ConnectFlood(uint16_t port, uint32_t from, uint32_t machines = 1) : m_Port(port), m_From(from), m_Machines(machines) {}
    ~ConnectFlood() {
        for (int fd : m_Open) close(fd);
    }
    ConnectFlood(const ConnectFlood&) = delete;
    ConnectFlood& operator=(const ConnectFlood&) = delete;
    void Step() {
        int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(m_From + m_Count++ % m_Machines);
        int yes = 1;
        setsockopt(fd, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &yes, sizeof yes);
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(m_Port);
        connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        m_Open.push_back(fd);
        if (m_Open.size() > 64) {
            close(m_Open.front());
            m_Open.pop_front();
        }
    }

private:
    uint16_t m_Port;
    uint32_t m_From, m_Machines, m_Count = 0;
    std::deque<int> m_Open;
};

// Many machines each asking for the sessions once a second, spread evenly over the second. Their
// ports lie below the range the system hands out, so that the crowd never takes a port another
// test has picked for its session.
class EnumerationCrowd {
public:
    EnumerationCrowd(uint16_t port, size_t machines) {
        for (uint32_t i = 0; i < machines; ++i) {
            int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(0x7F010000u + 256 * (i / 200) + 1 + i % 200);  // 127.1.x.y
            a.sin_port = htons(uint16_t(24000 + i));
            if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
                a.sin_port = 0;
                bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
            }
            m_Fds.push_back(fd);
        }
        m_To.sin_family = AF_INET;
        m_To.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_To.sin_port = htons(port);
        m_Request = dplay::EncodeEnumRequest({ApplicationGuid, 1});
    }
    ~EnumerationCrowd() {
        for (int fd : m_Fds) close(fd);
    }
    std::chrono::microseconds Every() const { return std::chrono::microseconds(1000000 / m_Fds.size()); }
    // Requests whose reply has had a second to come, and the replies read.
    size_t Asked() const { return m_Asked > m_Fds.size() ? m_Asked - m_Fds.size() : 0; }
    size_t Answered() const { return m_Answered; }
    void Step() {
        int fd = m_Fds[m_Next++ % m_Fds.size()];
        sendto(fd, m_Request.data(), m_Request.size(), 0, reinterpret_cast<const sockaddr*>(&m_To), sizeof m_To);
        uint8_t reply[512];
        // The reply to this machine's previous request, a second ago.
        while (recv(fd, reply, sizeof reply, 0) > 0) ++m_Answered;
        ++m_Asked;
    }

private:
    std::vector<int> m_Fds;
    sockaddr_in m_To{};
    std::vector<uint8_t> m_Request;
    size_t m_Next = 0;
    std::atomic<size_t> m_Asked{0}, m_Answered{0};
};

// The guest process of the dead-link case; killed whatever the test's outcome.
struct PeerProcess {
    explicit PeerProcess(uint16_t enumerationPort) {
        std::string port = std::to_string(enumerationPort);
        char* argv[] = {const_cast<char*>(NET_TEST_PEER), &port[0], nullptr};
        if (posix_spawn(&pid, NET_TEST_PEER, nullptr, nullptr, argv, environ) != 0) pid = -1;
    }
    ~PeerProcess() {
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    pid_t pid = -1;
};

// A host with room for four, a genuine guest, and the host's main thread reading its events as
// the game does.
class HostileTraffic : public ::testing::Test {
protected:
    void SetUp() override {
        ports = UseFreshPorts();
        DirectPlaySetJoinTimeout(300);
        host.SetEventQueue(&queue);
        for (const char* name : kNetMessageNames) ASSERT_EQ(host.RegisterMessage(name), S_OK);
        ASSERT_EQ(host.Setup(), S_OK);
        ASSERT_EQ(host.Connect(&DPSPGUID_TCPIP, nullptr, 0), S_OK);
        ASSERT_EQ(host.CreateSession(&ApplicationGuid, "Harbour", "Anna", 4), S_OK);
        ASSERT_NO_FATAL_FAILURE(Join(guest));
    }
    void TearDown() override {
        DirectPlaySetJoinTimeout(5000);
        DirectPlaySetKeepAlive(1000, 4000);
    }
    void Join(DPlayWrapper& w) {
        ASSERT_EQ(w.Setup(), S_OK);
        HRESULT hr = w.Connect(&DPSPGUID_TCPIP, nullptr, 0);
        ASSERT_TRUE(hr == S_OK || hr == DPERR_ALREADYINITIALIZED);
        instance = EnumerateUntilFound(w, DPENUMSESSIONS_AVAILABLE);
        ASSERT_NE(instance, GUID_NULL);
        ASSERT_EQ(w.JoinSession(&instance, "Bert"), S_OK);
    }
    bool HostHas(const std::function<bool(const NetEvent&)>& match) {
        return WaitUntil([&] {
            NetEvent e;
            while (queue.Pop(&e)) events.push_back(e);
            return std::any_of(events.begin(), events.end(), match);
        });
    }
    bool HostHeard(DPID from, uint32_t n) {
        return HostHas([&](const NetEvent& e) {
            uint32_t got = 0;
            if (e.data.size() == 4) std::memcpy(&got, e.data.data(), 4);
            return e.type == MessageNameHash(kHello) && e.from == from && e.data.size() == 4 && got == n;
        });
    }
    bool HostSawDestroyed(DPID id) {
        return HostHas([&](const NetEvent& e) { return e.type == MessageNameHash(kMsgDestroyPlayer) && e.player == id; });
    }
    // The session lives on: the genuine guest's next message reaches the host's events.
    void ExpectSessionLivesOn(const char* what, DPlayWrapper& from) {
        uint32_t n = ++sent;
        ASSERT_EQ(from.Send(kHello, host.GetOwnPlayerId(), &n, 4), S_OK) << what;
        EXPECT_TRUE(HostHeard(from.GetOwnPlayerId(), n)) << what;
    }
    // Players created and destroyed one after the other from another machine: true once the host
    // hangs up, within far more pairs than it keeps for one peer and its game's queue together.
    bool ChurnUntilHungUp(uint32_t machine) {
        RawPeer p(ports.session, machine);
        if (p.JoinWithPlayer(instance) == 0) return false;
        for (DWORD request = 100; request < 5100; ++request) {
            p.Send(dplay::FRAME_CREATE_PLAYER, RawPeer::CreateFrame(request));
            std::vector<uint8_t> body;
            dplay::PlayerIdFrame answer;
            if (ReadFrameOf(p.fd, dplay::FRAME_PLAYER_ID, &body) == 0) return true;
            if (!dplay::DecodePlayerId(body, &answer) || answer.id == 0) return false;
            p.Send(dplay::FRAME_DESTROY_PLAYER, dplay::EncodeId(answer.id));
        }
        return false;
    }
    // A guest that asks to join 200 ms after it connects, during 500 connections a second.
    void GuestJoinsSlowlyDuring(ConnectFlood&& connects) {
        // As a real host has it: only the flood may end the guest's wait.
        struct JoinTime {
            JoinTime() { DirectPlaySetJoinTimeout(5000); }
            ~JoinTime() { DirectPlaySetJoinTimeout(300); }
        } joinTime;
        Flood flood(std::chrono::milliseconds(3000), [&] { connects.Step(); }, std::chrono::microseconds(2000));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        RawPeer slow(ports.session);
        ASSERT_GE(slow.fd, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        DPID id = slow.JoinWithPlayer(instance);
        flood.Stop();
        ASSERT_NE(id, 0u);
        uint32_t n = ++sent;
        slow.SendData(id, host.GetOwnPlayerId(), Hello(n));
        EXPECT_TRUE(HostHeard(id, n));
    }
    int HostPlayers() {
        int n = 0;
        auto one = [](DPID, DWORD, LPCDPNAME, DWORD, LPVOID ctx) -> BOOL { return ++*static_cast<int*>(ctx), TRUE; };
        host.GetDirectPlay()->EnumPlayers(nullptr, one, &n, 0);
        return n;
    }

    Ports ports{};
    NetEventQueue queue;  // outlives the wrappers that post to it
    RecordingWrapper host, guest;
    GUID instance{};
    std::vector<NetEvent> events;
    uint32_t sent = 0;
};

TEST_F(HostileTraffic, TheSessionOutlivesEveryAttack) {
    const DPID hostId = host.GetOwnPlayerId();
    struct Case {
        const char* what;
        std::function<void()> attack;
    } cases[] = {
        {"an empty payload",
         [&] {
             RawPeer p(ports.session);
             DPID id = p.JoinWithPlayer(instance);
             ASSERT_NE(id, 0u);
             p.SendData(id, hostId, {});
             // Behind it on the same connection, so the empty one has been handled first.
             uint32_t n = ++sent;
             p.SendData(id, hostId, Hello(n));
             EXPECT_TRUE(HostHeard(id, n));
         }},
        {"a player-less join past the time-out",
         [&] {
             // Two joins without players hold the last two of four places...
             RawPeer a(ports.session), b(ports.session), late(ports.session);
             ASSERT_TRUE(a.Join(instance));
             ASSERT_TRUE(b.Join(instance));
             EXPECT_FALSE(late.Join(instance));
             // Nor does one of them hear the players' messages to everyone before it goes.
             uint32_t n = ++sent;
             ASSERT_EQ(guest.Send(kHello, DPID_ALLPLAYERS, &n, 4), S_OK);
             bool heard = false;
             std::vector<uint8_t> body;
             for (uint8_t type; (type = ReadFrame(a.fd, &body)) != 0;) heard = heard || type == dplay::FRAME_DATA;
             EXPECT_FALSE(heard);
             // ...until their time to create one is up, alive as they keep saying they are.
             EXPECT_TRUE(WaitUntil([&] {
                 a.Send(dplay::FRAME_KEEPALIVE, {});
                 b.Send(dplay::FRAME_KEEPALIVE, {});
                 return a.ClosedByHost() && b.ClosedByHost();
             }));
             RawPeer again(ports.session);
             EXPECT_TRUE(again.Join(instance));
         }},
        {"a connection flood beyond the cap",
         [&] {
             DirectPlaySetJoinTimeout(600000);  // only the cap may end them
             std::vector<std::unique_ptr<RawPeer>> flood;
             for (int i = 0; i < 40; ++i) {
                 flood.push_back(std::make_unique<RawPeer>(ports.session));
                 ASSERT_GE(flood.back()->fd, 0);
             }
             auto closed = [&] {
                 return std::count_if(flood.begin(), flood.end(), [](const auto& p) { return p->ClosedByHost(); });
             };
             // Eight connections at the most, the genuine guest's among them.
             EXPECT_TRUE(WaitUntil([&] { return closed() >= 40 - 8; }));
             RecordingWrapper late;
             ASSERT_NO_FATAL_FAILURE(Join(late));
             ExpectSessionLivesOn("a guest joining during the flood", late);
             late.Close(true);
             DirectPlaySetJoinTimeout(300);
         }},
        {"a peer that never reads while the host keeps sending",
         [&] {
             RawPeer p(ports.session);
             DPID id = p.JoinWithPlayer(instance);
             ASSERT_NE(id, 0u);
             std::vector<uint8_t> big(60000, 0x5A);
             HRESULT hr = S_OK;
             auto longest = std::chrono::steady_clock::duration::zero();
             for (int i = 0; i < 1000 && SUCCEEDED(hr); ++i) {
                 auto start = std::chrono::steady_clock::now();
                 hr = host.Send(kHello, id, big.data(), uint32_t(big.size()));
                 longest = std::max(longest, std::chrono::steady_clock::now() - start);
             }
             // Dropped once too far behind; no send waited on it (a blocked send took seconds).
             EXPECT_EQ(hr, DPERR_INVALIDPLAYER);
             EXPECT_LT(longest, std::chrono::milliseconds(1000));
             EXPECT_TRUE(HostSawDestroyed(id));
         }},
        {"a flood of messages while the host's game reads nothing",
         [&] {
             RawPeer p(ports.session);
             DPID id = p.JoinWithPlayer(instance);
             ASSERT_NE(id, 0u);
             // Messages of a registered name, which the host's wrapper posts for the game.
             std::vector<uint8_t> message = Hello(0);
             message.insert(message.end() - 4, 60000, 0x33);
             dplay::DataFrame f{id, hostId, message};
             std::vector<uint8_t> frame = dplay::MakeFrame(dplay::FRAME_DATA, dplay::EncodeData(f));
             bool hungUp = false;
             for (int i = 0; i < 2000 && !hungUp; ++i)
                 hungUp = send(p.fd, frame.data(), frame.size(), MSG_NOSIGNAL) < 0;
             EXPECT_TRUE(hungUp);
             EXPECT_LE(queue.Size(), NetEventQueue::kCapacity);
         }},
        {"an evicted peer trying again on its connection",
         [&] {
             RawPeer p(ports.session);
             DPID id = p.JoinWithPlayer(instance);
             ASSERT_NE(id, 0u);
             ASSERT_EQ(host.DestroyPlayer(id), DP_OK);
             // It is told (other players' departures may come first)...
             std::vector<uint8_t> body;
             DWORD told = 0;
             while (told != id) {
                 ASSERT_EQ(ReadFrameOf(p.fd, dplay::FRAME_DESTROY_PLAYER, &body), dplay::FRAME_DESTROY_PLAYER);
                 ASSERT_TRUE(dplay::DecodeId(body, &told));
             }
             // ...and what it asks for after is never answered: the host hangs up.
             dplay::PlayerFrame again;
             again.request = 8;
             p.Send(dplay::FRAME_CREATE_PLAYER, dplay::EncodePlayer(again));
             bool answered = false;
             for (uint8_t type; (type = ReadFrame(p.fd, &body)) != 0;) answered = answered || type == dplay::FRAME_PLAYER_ID;
             EXPECT_FALSE(answered);
             EXPECT_TRUE(p.ClosedByHost());
             EXPECT_EQ(HostPlayers(), 2);
         }},
        {"an evicted guest joining again",
         [&] {
             RecordingWrapper evicted;
             ASSERT_NO_FATAL_FAILURE(Join(evicted));
             ASSERT_EQ(host.DestroyPlayer(evicted.GetOwnPlayerId()), DP_OK);
             EXPECT_TRUE(WaitUntil([&] {
                 auto s = evicted.System();
                 return std::any_of(s.begin(), s.end(), [](const Received& r) { return r.bytes[0] == DPSYS_SESSIONLOST; });
             }));
             // Its player is gone, but the session closes all the same, so it can come back.
             evicted.Close(true);
             ASSERT_NO_FATAL_FAILURE(Join(evicted));
             ExpectSessionLivesOn("the evicted guest back", evicted);
             evicted.Close(true);
         }},
        {"a silently dead link",
         [&] {
             DirectPlaySetKeepAlive(100, 1000);
             PeerProcess peer(ports.enumeration);
             ASSERT_GT(peer.pid, 0);
             DPID id = 0;
             ASSERT_TRUE(HostHas([&](const NetEvent& e) {
                 bool hello = e.type == MessageNameHash(kHello) && e.from != guest.GetOwnPlayerId() && e.data.size() == 6;
                 if (hello) id = e.from;
                 return hello;
             }));
             kill(peer.pid, SIGSTOP);
             EXPECT_TRUE(HostSawDestroyed(id));
             DirectPlaySetKeepAlive(1000, 4000);
         }},
        {"a flood of valid enumeration requests",
         [&] {
             std::atomic<bool> flooding{true};
             std::atomic<int> answered{0};
             std::thread flooder([&] {
                 int fd = socket(AF_INET, SOCK_DGRAM, 0);
                 sockaddr_in a{};
                 a.sin_family = AF_INET;
                 a.sin_addr.s_addr = htonl(0x7F000002);  // another machine
                 bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
                 a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                 a.sin_port = htons(ports.enumeration);
                 std::vector<uint8_t> request = dplay::EncodeEnumRequest({ApplicationGuid, 1});
                 while (flooding) {
                     sendto(fd, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
                     uint8_t reply[512];
                     while (recv(fd, reply, sizeof reply, MSG_DONTWAIT) > 0) ++answered;
                     std::this_thread::sleep_for(std::chrono::microseconds(200));
                 }
                 close(fd);
             });
             // The flood has had what the host will give it this second before the genuine guest asks.
             EXPECT_TRUE(WaitUntil([&] { return answered >= 5; }));
             std::this_thread::sleep_for(std::chrono::milliseconds(50));
             NetworkSession scout;
             ASSERT_EQ(scout.Initialize(), S_OK);
             bool heard = false;
             for (int i = 0; i < 3 && !heard; ++i) {
                 scout.RefreshSessions();
                 heard = scout.GetSession(0) != nullptr;
             }
             flooding = false;
             flooder.join();
             EXPECT_TRUE(heard);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.attack();
        ExpectSessionLivesOn(c.what, guest);
    }
}

// Each attack is made from a machine of its own, as the genuine guests' is their own; after it a
// new guest joins and is heard, and so is the guest that was there all along.
TEST_F(HostileTraffic, AGenuineGuestGetsInAfterEveryAttack) {
    struct Case {
        const char* what;
        std::function<void()> attack;
    } cases[] = {
        {"players created and destroyed without end while the host's game reads nothing",
         [&] { EXPECT_TRUE(ChurnUntilHungUp(Machine(2))); }},
        {"the churn again on each new connection while the host's game reads nothing",
         [&] {
             for (int i = 0; i < 6; ++i) ASSERT_TRUE(ChurnUntilHungUp(Machine(7))) << i;
             // What each churn left unread went with it: no more waits than one peer may leave.
             DWORD waiting = 0;
             ASSERT_EQ(host.GetDirectPlay()->GetMessageCount(0, &waiting), DP_OK);
             EXPECT_LT(waiting, 2000u);
         }},
        {"a flood of messages from a player whose arrival the host's game has read",
         [&] {
             RawPeer p(ports.session, Machine(8));
             DPID id = p.JoinWithPlayer(instance);
             ASSERT_NE(id, 0u);
             ASSERT_TRUE(HostHas([&](const NetEvent& e) { return e.type == MessageNameHash(kMsgCreatePlayer) && e.player == id; }));
             std::vector<uint8_t> frame = dplay::MakeFrame(dplay::FRAME_DATA, dplay::EncodeData({id, host.GetOwnPlayerId(), Hello(0)}));
             bool hungUp = false;
             for (int i = 0; i < 5000 && !hungUp; ++i) hungUp = send(p.fd, frame.data(), frame.size(), MSG_NOSIGNAL) < 0;
             EXPECT_TRUE(hungUp || WaitUntil([&] { return p.ClosedByHost(); }));
             // Its messages go unread with it, but not its departure: the game saw it arrive.
             EXPECT_TRUE(HostSawDestroyed(id));
         }},
        {"a connection flood from one machine while a guest takes 200 ms to ask to join",
         [&] { GuestJoinsSlowlyDuring(ConnectFlood(ports.session, Machine(3))); }},
        {"a connection flood from four machines while a guest takes 200 ms to ask to join",
         [&] { GuestJoinsSlowlyDuring(ConnectFlood(ports.session, Machine(10), 4)); }},
        {"300 machines each asking for the sessions once a second",
         [&] {
             EnumerationCrowd crowd(ports.enumeration, 300);
             Flood flood(std::chrono::milliseconds(6000), [&] { crowd.Step(); }, crowd.Every());
             // A second of the crowd before the guest looks, then each of its refreshes lists the host.
             std::this_thread::sleep_for(std::chrono::milliseconds(1000));
             NetworkSession scout;
             ASSERT_EQ(scout.Initialize(), S_OK);
             int listed = 0;
             for (int i = 0; i < 3; ++i) {
                 scout.RefreshSessions();
                 if (scout.GetSession(0)) ++listed;
                 scout.FreeSessionList();
             }
             flood.Stop();
             EXPECT_EQ(listed, 3);
             // Each machine asks within its own bound, so the crowd is answered too.
             EXPECT_GE(crowd.Answered(), crowd.Asked() * 9 / 10);
         }},
        {"a connection that joins again each time it is let go without a player",
         [&] {
             for (int i = 0; i < 3; ++i) {
                 RawPeer p(ports.session, Machine(4));
                 ASSERT_TRUE(p.Join(instance)) << i;
                 EXPECT_TRUE(WaitClosedByPeer(p.fd)) << i;  // its join time is up
             }
             RawPeer again(ports.session, Machine(4));
             EXPECT_FALSE(again.Join(instance));
         }},
        {"a player destroyed past the join time and created again at once",
         [&] {
             RawPeer p(ports.session, Machine(5));
             DPID id = p.JoinWithPlayer(instance);
             ASSERT_NE(id, 0u);
             std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the join time is 300
             std::vector<uint8_t> both = dplay::MakeFrame(dplay::FRAME_DESTROY_PLAYER, dplay::EncodeId(id));
             std::vector<uint8_t> create = dplay::MakeFrame(dplay::FRAME_CREATE_PLAYER, RawPeer::CreateFrame(8));
             both.insert(both.end(), create.begin(), create.end());
             SendRaw(p.fd, both);
             std::vector<uint8_t> body;
             EXPECT_EQ(ReadFrameOf(p.fd, dplay::FRAME_PLAYER_ID, &body), 0);
             EXPECT_TRUE(p.ClosedByHost());
         }},
        {"a frame trickled a byte at a time and never finished",
         [&] {
             DirectPlaySetKeepAlive(100, 1000);
             RawPeer p(ports.session, Machine(6));
             DPID id = p.JoinWithPlayer(instance);
             ASSERT_NE(id, 0u);
             std::vector<uint8_t> frame = dplay::MakeFrame(dplay::FRAME_DATA, std::vector<uint8_t>(4000, 1));
             size_t next = 0;
             Flood trickle(std::chrono::milliseconds(kWaitMs), [&] { send(p.fd, &frame[next++], 1, MSG_NOSIGNAL); },
                           std::chrono::microseconds(100000));
             EXPECT_TRUE(HostSawDestroyed(id));
             trickle.Stop();
             DirectPlaySetKeepAlive(1000, 4000);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.attack();
        RecordingWrapper late;
        ASSERT_NO_FATAL_FAILURE(Join(late));
        ExpectSessionLivesOn(c.what, late);
        late.Close(true);
        ExpectSessionLivesOn(c.what, guest);
    }
}

}  // namespace
