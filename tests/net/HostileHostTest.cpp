#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include "NetTestSupport.h"
#include "net/MessageNameHash.h"
#include "net/NetMessages.h"
#include "net/NetworkSession.h"
#include "platform/dplay_wire.h"

namespace {

using dplay::WireWriter;

const GUID kInstance = {0x11111111, 0x2222, 0x3333, {4, 4, 4, 4, 4, 4, 4, 4}};

// With its defaults this describes a reply the guest accepts once Good has set the port and
// AnswerWith the nonce. A test changes single fields to spoil it.
struct Reply {
    uint32_t nonce = 0;  // 0: the request's
    GUID instance = kInstance;
    GUID application = ApplicationGuid;
    uint16_t tcpPort = 0;
    std::string name = "Fake";
    size_t cut = 0;              // bytes taken off the end
    std::vector<uint8_t> extra;  // bytes added at the end
    uint8_t nameLength = 0;      // when not 0, the length written instead of the name's
};

// Writes the fields in wire order and applies the damage last: cut shortens the finished bytes,
// then extra is appended. A nameLength of 200 with the name "Fake" claims 196 bytes more than the
// name has.
std::vector<uint8_t> Encode(const Reply& r) {
    WireWriter w;
    w.U32(dplay::kEnumReplyMagic);
    w.U32(r.nonce);
    w.Guid(r.instance);
    w.Guid(r.application);
    w.U32(0);
    w.U32(2);
    w.U32(1);
    w.U16(r.tcpPort);
    w.U8(r.nameLength ? r.nameLength : uint8_t(r.name.size()));
    w.Bytes(r.name.data(), r.name.size());
    for (int i = 0; i < 4; ++i) w.U32(0);
    std::vector<uint8_t> bytes = w.Data();
    bytes.resize(bytes.size() - r.cut);
    bytes.insert(bytes.end(), r.extra.begin(), r.extra.end());
    return bytes;
}

// Takes the length separately from the body, so a frame can claim more than it carries.
std::vector<uint8_t> Frame(uint8_t type, const std::vector<uint8_t>& body, uint32_t length) {
    WireWriter w;
    w.U32(length);
    w.U8(type);
    w.Bytes(body.data(), body.size());
    return std::move(w.Data());
}

std::vector<uint8_t> Frame(uint8_t type, const std::vector<uint8_t>& body) {
    return Frame(type, body, uint32_t(body.size()));
}

std::vector<uint8_t> JoinOk(const GUID& instance, DWORD flags = 0) {
    WireWriter w;
    w.Guid(instance);
    w.Guid(ApplicationGuid);
    w.U32(flags);
    w.U32(2);
    w.Name("Fake");
    return std::move(w.Data());
}

// A host of our own making: it answers enumeration with replies we choose and plays the host's
// side of a session as a test tells it.
class FakeHost {
public:
    FakeHost(uint16_t enumerationPort) {
        m_Udp = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(enumerationPort);
        int yes = 1;
        // Has to be set before bind to have an effect on it.
        setsockopt(m_Udp, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        bind(m_Udp, reinterpret_cast<sockaddr*>(&a), sizeof a);
        m_Listen = socket(AF_INET, SOCK_STREAM, 0);
        // Port 0 lets the system choose a free port; getsockname then reads it back for the
        // replies to advertise.
        a.sin_port = 0;
        bind(m_Listen, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(m_Listen, 4);
        socklen_t n = sizeof a;
        getsockname(m_Listen, reinterpret_cast<sockaddr*>(&a), &n);
        tcpPort = ntohs(a.sin_port);
        for (uint32_t machine = 2; machine < 12; ++machine) {
            int fd = socket(AF_INET, SOCK_DGRAM, 0);
            a.sin_addr.s_addr = htonl(0x7F000000 + machine);
            a.sin_port = 0;
            bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
            m_Forgers.push_back(fd);
        }
    }
    ~FakeHost() {
        // The thread still uses the sockets, so it must be joined before they are closed.
        // Destroying a std::thread that is still joinable would also end the program.
        Finish();
        close(m_Udp);
        close(m_Listen);
        for (int fd : m_Forgers) close(fd);
    }
    // Answers each enumeration request with these replies (the nonce filled in) until Finish: a
    // guest that timed out before it heard them asks again. The forged ones go first, spread over
    // ten other machines (127.0.0.2 and up).
    void AnswerWith(std::vector<Reply> replies, std::vector<Reply> forged = {}) {
        // Set before the thread starts, or its loop could see false and end at once. Call Finish
        // before calling this again, since assigning to a running std::thread ends the program.
        m_Answering = true;
        m_Thread = std::thread([this, replies, forged] {
            while (m_Answering) {
                pollfd p{m_Udp, POLLIN, 0};
                // Wakes at least every 50 ms, so that Finish is noticed even when no request
                // comes.
                if (poll(&p, 1, 50) <= 0) continue;
                uint8_t req[64];
                sockaddr_in from{};
                socklen_t n = sizeof from;
                ssize_t got = recvfrom(m_Udp, req, sizeof req, 0, reinterpret_cast<sockaddr*>(&from), &n);
                // A request is 24 bytes with the nonce in the last four; any other datagram is
                // skipped.
                if (got != 24) continue;
                dplay::WireReader r(req + 20, 4);
                const uint32_t nonce = r.U32();
                auto answer = [&](int fd, Reply reply) {
                    // A zero nonce means echoing the request's, and a test that sets its own gets
                    // a mismatch.
                    if (reply.nonce == 0) reply.nonce = nonce;
                    std::vector<uint8_t> bytes = Encode(reply);
                    sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&from), n);
                };
                // Deals the replies out in turn, so a hundred forged ones make ten for each
                // address.
                for (size_t i = 0; i < forged.size(); ++i) answer(m_Forgers[i % m_Forgers.size()], forged[i]);
                for (const Reply& reply : replies) answer(m_Udp, reply);
            }
        });
    }
    void Finish() {
        m_Answering = false;
        // The check makes a second call harmless, as when the destructor follows a test's own
        // Finish.
        if (m_Thread.joinable()) m_Thread.join();
    }
    // Returns -1 when no guest connects in time; otherwise the caller owns the descriptor and
    // closes it.
    int Accept() {
        pollfd p{m_Listen, POLLIN, 0};
        if (poll(&p, 1, nettest::kWaitMs) <= 0) return -1;
        return accept(m_Listen, nullptr, nullptr);
    }
    Reply Good() const {
        Reply r;
        r.nonce = 0;
        r.tcpPort = tcpPort;
        return r;
    }

    uint16_t tcpPort = 0;

private:
    int m_Udp = -1, m_Listen = -1;
    std::vector<int> m_Forgers;
    std::atomic<bool> m_Answering{false};
    std::thread m_Thread;
};

class HostileHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fresh ports are chosen and the fake host bound before the guest is initialised.
        fake = std::make_unique<FakeHost>(nettest::UseFreshPorts().enumeration);
        ASSERT_EQ(guest.Initialize(), S_OK);
    }
    std::unique_ptr<FakeHost> fake;
    NetworkSession guest;
};

TEST_F(HostileHostTest, MalformedEnumerationRepliesAreIgnored) {
    auto with = [&](auto change) {
        Reply r = fake->Good();
        // A bad reply that was accepted would show up as a second session instead of merging with
        // the good one.
        r.instance.Data1 = 0x99;  // the bad ones must not be taken for the good one
        change(r);
        return r;
    };
    // The good reply goes last, so by the time it is listed the bad ones of that round have
    // already been sent.
    fake->AnswerWith({
        with([](Reply& r) { r.nonce = 12345; }),
        with([](Reply& r) { r.cut = 3; }),
        with([](Reply& r) { r.extra = {0}; }),
        with([](Reply& r) { r.nameLength = 200; }),
        with([](Reply& r) { r.name = std::string(65, 'n'); }),
        with([](Reply& r) { r.tcpPort = 0; }),
        with([](Reply& r) { r.application.Data1 ^= 1; }),
        fake->Good(),
    });
    ASSERT_TRUE(nettest::RefreshUntilListed(guest));
    fake->Finish();
    ASSERT_NE(guest.GetSessionList(), nullptr);
    ASSERT_EQ(guest.GetSessionList()->size(), 1u);
    EXPECT_EQ(guest.GetSession(0)->instance, kInstance);
    EXPECT_EQ(guest.GetSession(0)->name, "Fake");
}

TEST_F(HostileHostTest, ForgedRepliesAreKeptToTheBoundAndTheGenuineHostStaysListed) {
    std::vector<Reply> forged;
    // A hundred distinct instances, 0x5000 to 0x5063, are sent ahead of the genuine reply and so
    // compete with it for places in the list.
    for (uint32_t i = 0; i < 100; ++i) {
        Reply r = fake->Good();
        r.instance.Data1 = 0x5000 + i;
        forged.push_back(r);
    }
    fake->AnswerWith({fake->Good()}, forged);
    auto listed = [&] {
        const auto* list = guest.GetSessionList();
        // The list pointer can be null, so it is tested before the search.
        return list && std::any_of(list->begin(), list->end(), [](const auto& s) { return s->instance == kInstance; });
    };
    // Refreshes until the genuine host appears, since a single refresh may end before its reply is
    // heard.
    ASSERT_TRUE(nettest::WaitUntil([&] {
        guest.RefreshSessions();
        return listed();
    }));
    fake->Finish();
    EXPECT_LE(guest.GetSessionList()->size(), dplay::kMaxListedSessions);
    const GUID someForged = forged[0].instance;

    // Once the forger is silent, what it claimed is forgotten: only the latest refresh can be joined.
    fake->AnswerWith({fake->Good()});
    ASSERT_TRUE(nettest::WaitUntil([&] {
        guest.RefreshSessions();
        return listed();
    }));
    fake->Finish();
    EXPECT_EQ(guest.GetSessionList()->size(), 1u);
    // An instance remembered from an earlier refresh is no longer enough to join.
    EXPECT_EQ(guest.JoinSession(someForged, "Bert"), DPERR_NOSESSIONS);
}

TEST_F(HostileHostTest, ABadAnswerToTheJoinFailsIt) {
    struct Case {
        const char* what;
        // The first answer claims almost 4 GB and sends no body, the third is well formed but
        // names a null instance, and the last stops 4 bytes after the 16 of the instance.
        std::vector<uint8_t> answer;
    } cases[] = {
        {"a huge length", Frame(dplay::FRAME_JOIN_OK, {}, 0xFFFFFFF0u)},
        {"a refusal", Frame(dplay::FRAME_JOIN_REFUSED, {})},
        {"another session", Frame(dplay::FRAME_JOIN_OK, JoinOk(GUID_NULL))},
        {"a description cut short", Frame(dplay::FRAME_JOIN_OK, std::vector<uint8_t>(20, 0))},
    };
    for (const Case& c : cases) {
        fake->AnswerWith({fake->Good()});
        // Clears the previous case's entry, so that the wait below needs a new reply.
        guest.FreeSessionList();
        ASSERT_TRUE(nettest::RefreshUntilListed(guest)) << c.what;
        fake->Finish();
        // The host's side needs its own thread, because JoinSession waits for the answer on this
        // one.
        std::thread host([&] {
            int fd = fake->Accept();
            std::vector<uint8_t> body;
            if (fd >= 0 && nettest::ReadFrame(fd, &body) == dplay::FRAME_JOIN) nettest::SendRaw(fd, c.answer);
            nettest::WaitClosedByPeer(fd);
            close(fd);
        });
        EXPECT_TRUE(FAILED(guest.JoinSession(kInstance, "Bert"))) << c.what;
        host.join();
    }
}

TEST_F(HostileHostTest, AMessageForgedAsTheSystemEndsTheSession) {

    fake->AnswerWith({fake->Good()});
    ASSERT_TRUE(nettest::RefreshUntilListed(guest));
    fake->Finish();
    NetEventQueue queue;
    guest.GetClientWrapper().SetEventQueue(&queue);
    // Both names are registered, so a forged message that got through would be posted and seen;
    // without that, its absence would prove nothing.
    ASSERT_EQ(guest.GetClientWrapper().RegisterMessage(kMsgSessionLost), S_OK);
    ASSERT_EQ(guest.GetClientWrapper().RegisterMessage(kMsgAcceptedByServer), S_OK);
    const DPID kGuestId = 0x200;
    std::thread host([&] {
        int fd = fake->Accept();
        std::vector<uint8_t> body;
        // The comma expression closes the socket and still returns void, which the lambda's other
        // path requires.
        if (nettest::ReadFrame(fd, &body) != dplay::FRAME_JOIN) return close(fd), void();
        nettest::SendRaw(fd, Frame(dplay::FRAME_JOIN_OK, JoinOk(kInstance)));
        if (nettest::ReadFrame(fd, &body) != dplay::FRAME_CREATE_PLAYER) return close(fd), void();
        WireWriter id;
        // Echoes the guest's request number, which ties this answer to its request.
        id.Bytes(body.data(), 4);  // the request number
        id.U32(kGuestId);
        nettest::SendRaw(fd, Frame(dplay::FRAME_PLAYER_ID, id.Data()));
        WireWriter forged;
        // The sender is the id reserved for the system, which no player may use. The third word is
        // the hash of the AcceptedByServer name registered above.
        forged.U32(DPID_SYSMSG);
        forged.U32(kGuestId);
        forged.U32(0x976051E2u);
        forged.U32(0);
        nettest::SendRaw(fd, Frame(dplay::FRAME_DATA, forged.Data()));
        nettest::WaitClosedByPeer(fd);
        close(fd);
    });
    ASSERT_EQ(guest.JoinSession(kInstance, "Bert"), S_OK);
    EXPECT_EQ(guest.GetClientWrapper().GetOwnPlayerId(), kGuestId);
    // The event arrives from the network side, so the test waits for it instead of reading the
    // queue at once.
    ASSERT_TRUE(nettest::WaitUntil([&] { return queue.Size() > 0; }));
    host.join();
    NetEvent e;
    ASSERT_TRUE(queue.Pop(&e));
    EXPECT_EQ(e.type, MessageNameHash(kMsgSessionLost));
    EXPECT_FALSE(queue.Pop(&e));  // the forged message was never handed on
    // Closes while the queue still exists: it is local to this test, and the guest outlives it.
    guest.GetClientWrapper().Close(false);
}

// The host's side of a join up to the guest's request for its player: the request number, or 0
// when the guest did not ask as it should.
DWORD AnswerJoin(int fd, DWORD flags) {
    std::vector<uint8_t> body;
    if (nettest::ReadFrame(fd, &body) != dplay::FRAME_JOIN) return 0;
    nettest::SendRaw(fd, Frame(dplay::FRAME_JOIN_OK, JoinOk(kInstance, flags)));
    if (nettest::ReadFrameOf(fd, dplay::FRAME_CREATE_PLAYER, &body) != dplay::FRAME_CREATE_PLAYER) return 0;
    dplay::PlayerFrame request;
    return dplay::DecodePlayer(body, &request) ? request.request : 0;
}

const DPID kHostId = 0x100;
const DPID kGuestId = 0x200;

std::vector<uint8_t> Announce(DPID id) {
    dplay::PlayerFrame f;
    f.id = id;
    f.names.shortName = "Anna";
    return Frame(dplay::FRAME_CREATE_PLAYER, dplay::EncodePlayer(f));
}

std::vector<uint8_t> PlayerId(DWORD request, DPID id) {
    return Frame(dplay::FRAME_PLAYER_ID, dplay::EncodePlayerId({request, id}));
}

// A guest whose receive thread posts every message of the game into its own queue.
class GuestOfHostileHosts : public HostileHostTest {
protected:
    void SetUp() override {
        HostileHostTest::SetUp();
        guest.GetClientWrapper().SetEventQueue(&queue);
        for (const char* name : kNetMessageNames) ASSERT_EQ(guest.GetClientWrapper().RegisterMessage(name), S_OK);
    }
    void TearDown() override {
        guest.GetClientWrapper().Close(false);
        DirectPlaySetKeepAlive(1000, 4000);
    }
    // Events taken from the queue until one of this name comes (true) or the wait is up; how many
    // of the counted name came before it.
    bool TakeUntil(const char* until, const char* counted = nullptr, size_t* count = nullptr) {
        return nettest::WaitUntil([&] {
            NetEvent e;
            while (queue.Pop(&e)) {
                if (e.type == MessageNameHash(until)) return true;
                if (counted && e.type == MessageNameHash(counted)) ++*count;
            }
            return false;
        });
    }
    // The fake host plays its part on its own thread while the guest joins; then the guest's side
    // is checked while the host goes on, and the host's part ends.
    void JoinWhileHostDoes(const std::function<void(int fd)>& host, const std::function<void(HRESULT)>& check) {
        fake->AnswerWith({fake->Good()});
        guest.FreeSessionList();
        ASSERT_TRUE(nettest::RefreshUntilListed(guest));
        fake->Finish();
        // What the last session left, its loss among it, is not this join's.
        NetEvent old;
        while (queue.Pop(&old)) {
        }
        std::thread side([&] {
            int fd = fake->Accept();
            if (fd < 0) return;
            host(fd);
            close(fd);
        });
        check(guest.JoinSession(kInstance, "Bert"));
        side.join();
    }
    // A host that plays fair: it announces its player, and a message goes each way.
    void JoinAGoodHost(const char* after) {
        std::atomic<bool> heard{false};
        JoinWhileHostDoes(
            [&](int fd) {
                DWORD request = AnswerJoin(fd, DPSESSION_KEEPALIVE);
                nettest::SendRaw(fd, Announce(kHostId));
                nettest::SendRaw(fd, PlayerId(request, kGuestId));
                WireWriter hello;
                hello.U32(MessageNameHash(kNetMessageNames[3]));
                hello.U32(0);
                nettest::SendRaw(fd, Frame(dplay::FRAME_DATA, dplay::EncodeData({kHostId, kGuestId, hello.Data()})));
                std::vector<uint8_t> body;
                dplay::DataFrame answer;
                heard = nettest::ReadFrameOf(fd, dplay::FRAME_DATA, &body) == dplay::FRAME_DATA &&
                        dplay::DecodeData(body, &answer) && answer.from == kGuestId && answer.to == kHostId;
            },
            [&](HRESULT hr) {
                ASSERT_EQ(hr, S_OK) << after;
                EXPECT_TRUE(TakeUntil(kNetMessageNames[3])) << after;
                EXPECT_EQ(guest.GetClientWrapper().Send(kNetMessageNames[3], kHostId, nullptr, 0), S_OK) << after;
            });
        EXPECT_TRUE(heard) << after;
        guest.GetClientWrapper().Close(true);
    }
    NetEventQueue queue;
};

TEST_F(GuestOfHostileHosts, AGuestLeavesAHostThatMisbehavesAndJoinsAGoodOneAfter) {
    // Set by a host whose guest hung up on it before the host's own wait was over.
    std::atomic<bool> hungUp{false};
    struct Case {
        const char* what;
        std::function<void(int fd)> host;
        std::function<void(HRESULT)> check;
    } cases[] = {
        // The join fails and leaves nothing open: the next one can be made at once.
        {"a host that refuses the player",
         [](int fd) { nettest::SendRaw(fd, PlayerId(AnswerJoin(fd, DPSESSION_KEEPALIVE), 0)); },
         [](HRESULT hr) { EXPECT_EQ(hr, DPERR_CANTCREATEPLAYER); }},
        {"a host that hangs up between accepting the join and naming the player",
         [](int fd) { AnswerJoin(fd, DPSESSION_KEEPALIVE); },
         [](HRESULT hr) { EXPECT_TRUE(FAILED(hr)); }},
        // The join is made, and the guest hangs up and loses the session.
        {"a host that announces players without end",
         [&](int fd) {
             nettest::SendRaw(fd, PlayerId(AnswerJoin(fd, DPSESSION_KEEPALIVE), kGuestId));
             std::vector<uint8_t> all;
             for (DPID id = 0x300; id < 0x300 + 1000; ++id) {
                 std::vector<uint8_t> one = Announce(id);
                 all.insert(all.end(), one.begin(), one.end());
             }
             nettest::SendRaw(fd, all);
             // Alive all the while, so that only the announcements can end it.
             hungUp = nettest::WaitUntil([&] {
                 nettest::SendRaw(fd, Frame(dplay::FRAME_KEEPALIVE, {}));
                 pollfd p{fd, POLLIN, 0};
                 char b[256];
                 return poll(&p, 1, 0) > 0 && recv(fd, b, sizeof b, MSG_DONTWAIT) == 0;
             });
         },
         [&](HRESULT hr) {
             ASSERT_EQ(hr, S_OK);
             // Its session holds two: the guest's player and one other.
             size_t announced = 0;
             EXPECT_TRUE(TakeUntil(kMsgSessionLost, kMsgCreatePlayer, &announced));
             EXPECT_LE(announced, 1u);
         }},
        {"a host that clears the keep-alive flag and falls silent",
         [&](int fd) {
             nettest::SendRaw(fd, PlayerId(AnswerJoin(fd, 0), kGuestId));
             hungUp = nettest::WaitClosedByPeer(fd);
         },
         [&](HRESULT hr) {
             ASSERT_EQ(hr, S_OK);
             EXPECT_TRUE(TakeUntil(kMsgSessionLost));
         }},
    };
    DirectPlaySetKeepAlive(100, 1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hungUp = false;
        JoinWhileHostDoes(c.host, c.check);
        // Only a join that was made needs closing, as the game closes a lost session.
        if (guest.GetClientWrapper().GetOwnPlayerId()) {
            EXPECT_TRUE(hungUp);
            guest.GetClientWrapper().Close(false);
        }
        JoinAGoodHost(c.what);
    }
}

}  // namespace
