#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <cstring>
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
    explicit RawPeer(uint16_t port) : fd(ConnectRaw(port)) {}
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
    DPID CreatePlayer() {
        dplay::PlayerFrame f;
        f.request = 7;
        f.names.shortName = "Mallory";
        Send(dplay::FRAME_CREATE_PLAYER, dplay::EncodePlayer(f));
        std::vector<uint8_t> body;
        dplay::PlayerIdFrame answer;
        if (ReadFrameOf(fd, dplay::FRAME_PLAYER_ID, &body) == 0 || !dplay::DecodePlayerId(body, &answer)) return 0;
        return answer.id;
    }
    DPID JoinWithPlayer(const GUID& instance) { return Join(instance) ? CreatePlayer() : 0; }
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

}  // namespace
