/*
 * Sends hand-made bytes to a real hosted session and checks that the host hangs up on the sender
 * and stays usable. The fixture hosts a session for two and uses a second, never joined
 * NetworkSession to learn its instance. Each case opens a raw connection of its own, sends its
 * bytes in one go and waits for the close; a normal guest joins at the end.
 */
#include <gtest/gtest.h>

#include "NetTestSupport.h"
#include "net/NetMessages.h"
#include "net/NetworkSession.h"
#include "platform/dplay_wire.h"

namespace {

using dplay::WireWriter;

// Only the five header bytes: the length promises a body that is not sent.
std::vector<uint8_t> Header(uint32_t length, uint8_t type) {
    WireWriter w;
    w.U32(length);
    w.U8(type);
    return std::move(w.Data());
}

std::vector<uint8_t> Frame(uint8_t type, std::vector<uint8_t> body) {
    std::vector<uint8_t> f = Header(uint32_t(body.size()), type);
    f.insert(f.end(), body.begin(), body.end());
    return f;
}

// The body is the bare 16-byte instance, so 3 or 17 bytes make it malformed.
std::vector<uint8_t> Join(const GUID& instance) {
    WireWriter w;
    w.Guid(instance);
    return Frame(dplay::FRAME_JOIN, w.Data());
}

// Sender, recipient, the hash of a game message and a last word. The frame itself is well formed,
// so what is tested is the claimed sender.
std::vector<uint8_t> Data(DPID from, DPID to) {
    WireWriter w;
    w.U32(from);
    w.U32(to);
    w.U32(0x976051E2u);
    w.U32(0);
    return Frame(dplay::FRAME_DATA, w.Data());
}

// A hosted session and the instance a raw peer needs to join it.
class HostilePeerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The port must be chosen before the host starts, and the scout can only find the session
        // once it has been created.
        sessionPort = nettest::UseFreshPorts().session;
        ASSERT_EQ(host.Setup(), S_OK);
        ASSERT_EQ(host.Connect(&DPSPGUID_TCPIP, nullptr, 0), S_OK);
        ASSERT_EQ(host.CreateSession(&ApplicationGuid, "Harbour", "Anna", 2), S_OK);
        ASSERT_EQ(scout.Initialize(), S_OK);
        ASSERT_TRUE(nettest::RefreshUntilListed(scout));
        instance = scout.GetSession(0)->instance;
    }

    // The peer's bytes make the host hang up on it.
    void ExpectDropped(const char* what, const std::vector<uint8_t>& bytes) {
        int fd = nettest::ConnectRaw(sessionPort);
        ASSERT_GE(fd, 0) << what;
        nettest::SendRaw(fd, bytes);
        EXPECT_TRUE(nettest::WaitClosedByPeer(fd)) << what;
        close(fd);
    }

    uint16_t sessionPort = 0;
    nettest::RecordingWrapper host;
    NetworkSession scout;
    GUID instance{};
};

TEST_F(HostilePeerTest, MalformedFramesDropThePeerAndTheSessionGoesOn) {
    std::vector<uint8_t> joined = Join(instance);
    // Puts a valid join in front, so the host reaches the check on the second frame instead of
    // dropping the peer for not having joined.
    auto after = [&](std::vector<uint8_t> more) {
        std::vector<uint8_t> all = joined;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    WireWriter badName;  // a name length that runs past the frame
    badName.U32(1);
    badName.U32(0);
    // Claims 200 characters, but only three follow.
    badName.U8(200);
    badName.Bytes("abc", 3);
    WireWriter destroyHost;
    destroyHost.U32(host.GetOwnPlayerId());

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"a huge length", Header(0xFFFFFFFFu, dplay::FRAME_JOIN)},
        {"one byte over the frame limit", Header(dplay::kMaxFrameBody + 1, dplay::FRAME_DATA)},
        {"a join too short for its instance", Frame(dplay::FRAME_JOIN, {1, 2, 3})},
        {"a join with bytes left over", Frame(dplay::FRAME_JOIN, std::vector<uint8_t>(17, 0))},
        {"a join of another session", Join(GUID_NULL)},
        {"data before joining", Data(5, 0)},
        {"an unknown frame type", Frame(99, {})},
        {"a name longer than its frame", after(Frame(dplay::FRAME_CREATE_PLAYER, badName.Data()))},
        {"data claiming to be the host's player", after(Data(host.GetOwnPlayerId(), 0))},
        {"data claiming to be the system", after(Data(DPID_SYSMSG, host.GetOwnPlayerId()))},
        {"destroying the host's player", after(Frame(dplay::FRAME_DESTROY_PLAYER, destroyHost.Data()))},
    };
    // Far longer than any wait here: each drop is the frame check's doing.
    DirectPlaySetJoinTimeout(600000);
    for (const Case& c : cases) ExpectDropped(c.what, c.bytes);
    // A peer that never finishes its first frame is let go once the join time is up.
    DirectPlaySetJoinTimeout(100);
    // Promises 40 bytes and sends none, so the host can only wait for them until the join time
    // ends.
    ExpectDropped("a frame cut short, then silence", Header(40, dplay::FRAME_JOIN));
    // The time-out is not tied to one session, so it is set back for whatever runs next.
    DirectPlaySetJoinTimeout(5000);

    // None of the refused peers may have left a message behind, not even those that had joined.
    EXPECT_TRUE(host.User().empty());
    EXPECT_TRUE(host.System().empty());

    // A well-behaved guest still gets in and is heard.
    DPlayWrapper guest;
    ASSERT_EQ(guest.Setup(), S_OK);
    ASSERT_EQ(guest.Connect(&DPSPGUID_TCPIP, nullptr, 0), S_OK);
    ASSERT_EQ(nettest::EnumerateUntilFound(guest, 0), instance);
    // The session has two places and the host's player holds one, so this also shows that the
    // dropped peers gave theirs back.
    ASSERT_EQ(guest.JoinSession(&instance, "Bert"), S_OK);
    ASSERT_EQ(guest.Send(kMsgAcceptedByServer, host.GetOwnPlayerId(), nullptr, 0), S_OK);
    // Delivery runs on another thread, so the message may arrive some time after Send returns.
    ASSERT_TRUE(nettest::WaitUntil([&] { return host.User().size() == 1; }));
    EXPECT_EQ(host.User()[0].from, guest.GetOwnPlayerId());
}

}  // namespace
