/*
 * Checks a DirectPlay wrapper from the bytes of the addresses it builds, through the decoding of
 * messages handed straight to its handlers, up to two wrappers talking over loopback. In the
 * paired tests a send from one side surfaces on the other's receive thread, where the raw bytes
 * are recorded and registered messages become events in a queue. Since that happens on another
 * thread, those tests poll with WaitUntil before they look at what arrived. The tests with a
 * single wrapper call it directly and need no waiting.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "NetTestSupport.h"
#include "net/MessageNameHash.h"
#include "net/NetMessages.h"
#include "net/NetworkSession.h"
#include "platform/dplay_wire.h"

namespace {

using nettest::RecordingWrapper;

// Holds its own copy of the bytes, so it stays usable after the address buffer is freed.
struct Element {
    GUID type;
    std::vector<uint8_t> data;
};

// Our compound address: a u32 total size, then GUID, u32 size, data per element.
std::vector<Element> Elements(const void* address, uint32_t size) {
    dplay::WireReader r(static_cast<const uint8_t*>(address), size);
    // The leading total counts itself as well, so it must equal the whole buffer size.
    EXPECT_EQ(r.U32(), size);
    std::vector<Element> out;
    // A failed read ends both loops, so a wrong element size makes the check after them fail
    // instead of running past the buffer.
    while (r.ok() && !r.AtEnd()) {
        Element e{r.Guid(), {}};
        uint32_t n = r.U32();
        for (uint32_t i = 0; i < n && r.ok(); ++i) e.data.push_back(r.U8());
        out.push_back(e);
    }
    EXPECT_TRUE(r.AtEnd());
    return out;
}

TEST(DPlayWrapper, BuildsTcpIpAddresses) {
    DPlayWrapper w;
    ASSERT_EQ(w.Setup(), S_OK);
    // hostBytes counts the terminating zero: "example.org" is 11 characters and gives 12. A null
    // host and an empty one both give an INet element without data, and port 0 leaves the port
    // element out. The last case takes 4 bytes for the total, then 20 bytes of GUID and size
    // before each element's data of 16, 10 and 2 bytes: 4 + 36 + 30 + 22 = 92.
    struct Case {
        const char* host;
        uint16_t port;
        size_t elements;
        size_t hostBytes;
    } cases[] = {{nullptr, 0, 2, 0}, {"", 0, 2, 0}, {"example.org", 0, 2, 12}, {"127.0.0.1", 2345, 3, 10}};
    for (const Case& c : cases) {
        void* address = nullptr;
        uint32_t size = 0;
        ASSERT_EQ(w.BuildTcpIpAddress(c.host, c.port, &DPSPGUID_TCPIP, &address, &size), S_OK);
        std::vector<Element> e = Elements(address, size);
        // The caller owns the address. It is freed before the assertions below, which could leave
        // the test early.
        std::free(address);
        ASSERT_EQ(e.size(), c.elements);
        EXPECT_EQ(e[0].type, DPAID_ServiceProvider);
        ASSERT_EQ(e[0].data.size(), sizeof(GUID));
        EXPECT_EQ(std::memcmp(e[0].data.data(), &DPSPGUID_TCPIP, sizeof(GUID)), 0);
        EXPECT_EQ(e[1].type, DPAID_INet);
        ASSERT_EQ(e[1].data.size(), c.hostBytes);
        // An empty element has no string to compare, and its data pointer may be null.
        if (c.hostBytes) {
            EXPECT_STREQ(reinterpret_cast<const char*>(e[1].data.data()), c.host);
        }
        if (c.elements == 3) {
            EXPECT_EQ(e[2].type, DPAID_INetPort);
            // The port is stored low byte first: 2345 is 0x0929, so the bytes are 0x29, 0x09.
            EXPECT_EQ(e[2].data, (std::vector<uint8_t>{uint8_t(c.port), uint8_t(c.port >> 8)}));
        }
    }
}

TEST(DPlayWrapper, AnotherProviderIsNotImplementedAndLeavesTheOutputs) {
    DPlayWrapper w;
    ASSERT_EQ(w.Setup(), S_OK);
    GUID other = DPSPGUID_TCPIP;
    // One flipped bit is enough to make a different provider.
    other.Data1 ^= 1;
    // Both outputs start with recognisable values, so a write to either on the failing path would
    // show.
    void* address = &other;
    uint32_t size = 77;
    EXPECT_EQ(w.BuildTcpIpAddress("host", 1, &other, &address, &size), E_NOTIMPL);
    EXPECT_EQ(address, &other);
    EXPECT_EQ(size, 77u);
    EXPECT_EQ(w.Connect(&other, nullptr, 0), E_NOTIMPL);
}

TEST(DirectPlayLobby, CreatesAnAddressThatAConnectionAccepts) {
    IDirectPlayLobby3A* lobby = nullptr;
    ASSERT_EQ(DirectPlayLobbyCreateA(&lobby), DP_OK);
    const char host[] = "127.0.0.1";
    DWORD size = 0;
    // With no buffer the call fails but reports the size needed, which sizes the vector below.
    ASSERT_EQ(lobby->CreateAddress(DPSPGUID_TCPIP, DPAID_INet, host, sizeof host, nullptr, &size), DPERR_BUFFERTOOSMALL);
    std::vector<uint8_t> address(size);
    // A separate variable, because a call that finds the buffer too small writes through the size
    // pointer, and the successful call still needs the exact size.
    DWORD tooSmall = size - 1;
    EXPECT_EQ(lobby->CreateAddress(DPSPGUID_TCPIP, DPAID_INet, host, sizeof host, address.data(), &tooSmall),
              DPERR_BUFFERTOOSMALL);
    ASSERT_EQ(lobby->CreateAddress(DPSPGUID_TCPIP, DPAID_INet, host, sizeof host, address.data(), &size), DP_OK);
    std::vector<Element> e = Elements(address.data(), size);
    ASSERT_EQ(e.size(), 2u);
    EXPECT_STREQ(reinterpret_cast<const char*>(e[1].data.data()), host);

    GUID otherProvider = DPSPGUID_TCPIP;
    otherProvider.Data2 ^= 1;
    DWORD otherSize = 0;
    // Called only for the size, so the expected failure is not checked here.
    lobby->CreateAddress(otherProvider, DPAID_INet, host, sizeof host, nullptr, &otherSize);
    std::vector<uint8_t> other(otherSize);
    ASSERT_EQ(lobby->CreateAddress(otherProvider, DPAID_INet, host, sizeof host, other.data(), &otherSize), DP_OK);

    IDirectPlay4A* dp = nullptr;
    ASSERT_EQ(DirectPlayCreate(&dp), DP_OK);
    // The order matters: the refused address must leave the object uninitialised so that the next
    // call succeeds, and only then is a further one refused as a repeat.
    EXPECT_EQ(dp->InitializeConnection(other.data(), 0), DPERR_UNSUPPORTED);
    EXPECT_EQ(dp->InitializeConnection(address.data(), 0), DP_OK);
    EXPECT_EQ(dp->InitializeConnection(address.data(), 0), DPERR_ALREADYINITIALIZED);
    EXPECT_EQ(dp->Release(), 0u);
    EXPECT_EQ(lobby->Release(), 0u);
}

// A host and a guest wrapper on loopback, each with its own player.
class WrapperPair : public ::testing::Test {
protected:
    void SetUp() override {
        nettest::UseFreshPorts();
        // HostAndJoin returns an empty string on success, so a failure prints its text; a fatal
        // failure here also keeps the test body from running.
        ASSERT_EQ(nettest::HostAndJoin(host, guest, queue), "");
    }
    // Members are destroyed in reverse order of declaration, so this must stay above the wrappers.
    NetEventQueue queue;  // outlives the wrappers that post to it
    RecordingWrapper host, guest;
};

TEST_F(WrapperPair, SendFramesTheHashAndFourZeroBytesAndArrivesOnTheReceiveThread) {
    const uint8_t payload[] = {1, 2, 3};
    ASSERT_EQ(guest.Send(kMsgAcceptedByServer, host.GetOwnPlayerId(), nullptr, 0), S_OK);
    ASSERT_EQ(guest.Send(kNetMessageNames[5], host.GetOwnPlayerId(), payload, sizeof payload), S_OK);
    ASSERT_TRUE(nettest::WaitUntil([&] { return host.User().size() == 2; }));
    std::vector<nettest::Received> got = host.User();
    // With no payload the message is just 8 bytes. The hash is spelled out here, low byte first,
    // so a change to the hash function fails this line, while the next check computes its hash and
    // would follow the change.
    EXPECT_EQ(got[0].bytes, (std::vector<uint8_t>{0xE2, 0x51, 0x60, 0x97, 0, 0, 0, 0}));
    uint32_t h = MessageNameHash(kNetMessageNames[5]);
    EXPECT_EQ(got[1].bytes, (std::vector<uint8_t>{uint8_t(h), uint8_t(h >> 8), uint8_t(h >> 16), uint8_t(h >> 24), 1, 2,
                                                  3, 0, 0, 0, 0}));
    for (const auto& r : got) {
        EXPECT_EQ(r.from, guest.GetOwnPlayerId());
        EXPECT_EQ(r.to, host.GetOwnPlayerId());
        EXPECT_NE(r.thread, std::this_thread::get_id());
    }
}

TEST_F(WrapperPair, SystemMessagesComeFromZeroAndNameThePlayer) {
    // The host learnt of the guest's player when it joined.
    ASSERT_TRUE(nettest::WaitUntil([&] { return !host.System().empty(); }));
    nettest::Received created = host.System()[0];
    EXPECT_EQ(created.from, DPID_SYSMSG);
    ASSERT_GE(created.bytes.size(), sizeof(DPMSG_CREATEPLAYERORGROUP));
    DPMSG_CREATEPLAYERORGROUP m;
    std::memcpy(&m, created.bytes.data(), sizeof m);
    EXPECT_EQ(m.dwType, DPSYS_CREATEPLAYERORGROUP);
    EXPECT_EQ(m.dpId, guest.GetOwnPlayerId());

    // Read while the guest still has its player, for comparison after it has closed.
    DPID guestId = guest.GetOwnPlayerId();
    ASSERT_EQ(guest.Close(true), S_OK);
    ASSERT_TRUE(nettest::WaitUntil([&] { return host.System().size() == 2; }));
    DPMSG_DESTROYPLAYERORGROUP d;
    std::memcpy(&d, host.System()[1].bytes.data(), sizeof d);
    EXPECT_EQ(d.dwType, DPSYS_DESTROYPLAYERORGROUP);
    EXPECT_EQ(d.dpId, guestId);
}

TEST_F(WrapperPair, TheGuestLosesTheSessionWhenTheHostCloses) {
    ASSERT_EQ(host.CloseSession(), S_OK);
    // First the host's player goes, then the session.
    auto types = [&] {
        std::vector<DWORD> t;
        for (const auto& r : guest.System()) {
            // System messages start with the same type field, so the generic header is enough to
            // tell them apart.
            DPMSG_GENERIC g;
            std::memcpy(&g, r.bytes.data(), sizeof g);
            t.push_back(g.dwType);
        }
        return t;
    };
    ASSERT_TRUE(nettest::WaitUntil([&] { return types().size() == 2; }));
    EXPECT_EQ(types(), (std::vector<DWORD>{DPSYS_DESTROYPLAYERORGROUP, DPSYS_SESSIONLOST}));
}

TEST_F(WrapperPair, RegisteredMessagesReachTheEventQueueDecoded) {
    const uint8_t payload[] = {9, 8};
    // Unregistered first, registered second: only the second is posted.
    ASSERT_EQ(guest.Send("Harbour.Unknown", host.GetOwnPlayerId(), payload, 2), S_OK);
    ASSERT_EQ(guest.Send(kNetMessageNames[1], host.GetOwnPlayerId(), payload, 2), S_OK);
    ASSERT_TRUE(nettest::WaitUntil([&] { return host.User().size() == 2; }));
    NetEvent e;
    ASSERT_TRUE(queue.Pop(&e));
    // Joining already posted the arrival of the guest's player, so that event comes out ahead of
    // the message sent here.
    EXPECT_EQ(e.type, MessageNameHash(kMsgCreatePlayer));
    EXPECT_EQ(e.player, guest.GetOwnPlayerId());
    EXPECT_EQ(e.shortName, "Bert");
    EXPECT_EQ(e.longName, "");
    ASSERT_TRUE(queue.Pop(&e));
    EXPECT_EQ(e.type, MessageNameHash(kNetMessageNames[1]));
    EXPECT_EQ(e.from, guest.GetOwnPlayerId());
    // The event carries the payload alone, without the hash in front and the four bytes behind.
    EXPECT_EQ(e.data, (std::vector<uint8_t>{9, 8}));
    // Both messages reached the host, so an empty queue here shows that the unregistered one was
    // not posted.
    EXPECT_FALSE(queue.Pop(&e));
}

TEST(DPlayWrapperHandlers, ShortOrForeignMessagesPostNothing) {
    NetEventQueue queue;
    DPlayWrapper w;
    w.SetEventQueue(&queue);
    // With these names registered, an empty queue below is due to the message's length and not to
    // an unknown name.
    for (const char* name : kNetMessageNames) ASSERT_EQ(w.RegisterMessage(name), S_OK);
    // The hash of AcceptedByServer with fewer than the four trailing bytes.
    const uint8_t shortUser[] = {0xE2, 0x51, 0x60, 0x97, 0, 0, 0};
    // Seven bytes, one short of the smallest user message: four of hash and four trailing.
    w.OnUserMessage(shortUser, sizeof shortUser, 7, 8);
    // A create-player message whose name points outside it.
    DPMSG_CREATEPLAYERORGROUP m{};
    m.dwType = DPSYS_CREATEPLAYERORGROUP;
    m.dpId = 9;
    char outside[] = "Mallory";
    m.dpnName.lpszShortNameA = outside;
    w.OnSystemMessage(&m, sizeof m - 1, 0, 8);  // too short: nothing
    ASSERT_EQ(queue.Size(), 0u);
    // At full size the arrival is still posted with its player id; only the name, which lies
    // outside the message, comes out empty.
    w.OnSystemMessage(&m, sizeof m, 0, 8);
    NetEvent e;
    ASSERT_TRUE(queue.Pop(&e));
    EXPECT_EQ(e.player, 9u);
    EXPECT_EQ(e.shortName, "");
}

TEST(NetEventQueue, KeepsItsOwnCopiesInArrivalOrder) {
    NetEventQueue queue;
    NetEvent e;
    e.type = 1;
    e.data = {1, 2, 3};
    queue.Push(&e);
    e.type = 2;
    // Changing and then clearing the pushed event would show in the popped ones if the queue kept
    // a reference to it.
    e.data[0] = 42;
    queue.Push(&e);
    e.data.clear();
    NetEvent out;
    ASSERT_TRUE(queue.Pop(&out));
    EXPECT_EQ(out.type, 1u);
    EXPECT_EQ(out.data, (std::vector<uint8_t>{1, 2, 3}));
    ASSERT_TRUE(queue.Pop(&out));
    EXPECT_EQ(out.data, (std::vector<uint8_t>{42, 2, 3}));
    EXPECT_FALSE(queue.Pop(&out));
}

TEST_F(WrapperPair, OnlyTheHostMayRemoveAnotherMachinesPlayer) {
    auto count = [](DPlayWrapper& w) {
        int n = 0;
        // Returning TRUE keeps the enumeration going, so each player is counted.
        auto one = [](DPID, DWORD, LPCDPNAME, DWORD, LPVOID ctx) -> BOOL { return ++*static_cast<int*>(ctx), TRUE; };
        w.GetDirectPlay()->EnumPlayers(nullptr, one, &n, 0);
        return n;
    };
    EXPECT_EQ(guest.DestroyPlayer(host.GetOwnPlayerId()), DPERR_ACCESSDENIED);
    EXPECT_EQ(host.DestroyPlayer(0), DPERR_INVALIDPLAYER);
    // The host must know both players before it evicts one, or the count of 1 below would prove
    // nothing.
    ASSERT_TRUE(nettest::WaitUntil([&] { return count(host) == 2; }));
    EXPECT_EQ(host.DestroyPlayer(guest.GetOwnPlayerId()), DP_OK);
    EXPECT_EQ(count(host), 1);
    // The evicted guest is told and sent away: it loses the session and every player with it.
    auto lost = [&] {
        for (const auto& r : guest.System())
            if (r.bytes.size() >= 4 && r.bytes[0] == DPSYS_SESSIONLOST) return true;
        return false;
    };
    ASSERT_TRUE(nettest::WaitUntil(lost));
    ASSERT_TRUE(nettest::WaitUntil([&] { return count(guest) == 0; }));
    // The evicted player can no longer speak.
    EXPECT_EQ(guest.Send(kMsgAcceptedByServer, host.GetOwnPlayerId(), nullptr, 0), DPERR_INVALIDPLAYER);
}

TEST_F(WrapperPair, ManyMessagesInARowAreAllReceivedInOrder) {
    // Messages that arrive while the thread drains leave a stale wake-up behind; the thread must
    // keep receiving after it.
    constexpr int kCount = 300;
    for (int i = 0; i < kCount; ++i) {
        uint32_t v = uint32_t(i);
        ASSERT_EQ(guest.Send(kNetMessageNames[4], host.GetOwnPlayerId(), &v, 4), S_OK);
        // Six short pauses, at 0, 50 and so on up to 250, let the receiver catch up between
        // bursts, so that it meets both a backlog and a fresh wake-up.
        if (i % 50 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(nettest::WaitUntil([&] { return host.User().size() == kCount; }));
    std::vector<nettest::Received> got = host.User();
    for (int i = 0; i < kCount; ++i) {
        uint32_t v;
        // The number sent follows the four bytes of hash; each message is 4 + 4 + 4 = 12 bytes
        // long.
        std::memcpy(&v, got[i].bytes.data() + 4, 4);
        ASSERT_EQ(v, uint32_t(i));
    }
}

}  // namespace
