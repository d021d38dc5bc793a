#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "NetTestSupport.h"

namespace {

// A host with three local players and no receive thread: what waits for each is counted as
// messages come and go.
class SessionQueue : public ::testing::Test {
protected:
    void SetUp() override {
        ports = nettest::UseFreshPorts();
        ASSERT_EQ(wrapper.Setup(), S_OK);
        void* address = nullptr;
        uint32_t size = 0;
        ASSERT_EQ(wrapper.BuildTcpIpAddress(nullptr, 0, &DPSPGUID_TCPIP, &address, &size), S_OK);
        ASSERT_EQ(DirectPlayCreate(&dp), DP_OK);
        HRESULT hr = dp->InitializeConnection(address, 0);
        std::free(address);
        ASSERT_EQ(hr, DP_OK);
        DPSESSIONDESC2 desc{};
        desc.dwSize = sizeof desc;
        desc.guidApplication = ApplicationGuid;
        desc.dwMaxPlayers = 4;
        ASSERT_EQ(dp->Open(&desc, DPOPEN_CREATE), DP_OK);
        for (DPID* id : {&a, &b, &c}) ASSERT_EQ(dp->CreatePlayer(id, nullptr, nullptr, nullptr, 0, 0), DP_OK);
        Drain();  // each player's arrival, told to those before it
    }
    void TearDown() override { dp->Release(); }
    void Send(DPID from, DPID to) {
        uint8_t message[8] = {};
        ASSERT_EQ(dp->Send(from, to, DPSEND_GUARANTEED, message, sizeof message), DP_OK);
    }
    void Receive(int n) {
        for (int i = 0; i < n; ++i) {
            DPID from = 0, to = 0;
            uint8_t buffer[256];
            DWORD size = sizeof buffer;
            ASSERT_EQ(dp->Receive(&from, &to, 0, buffer, &size), DP_OK);
        }
    }
    void Drain() {
        DWORD all = 0;
        ASSERT_EQ(dp->GetMessageCount(0, &all), DP_OK);
        Receive(int(all));
    }
    // What GetMessageCount says for a player; -1 when it fails.
    long Count(DPID id) {
        DWORD n = 0;
        return dp->GetMessageCount(id, &n) == DP_OK ? long(n) : -1;
    }

    nettest::Ports ports{};
    DPlayWrapper wrapper;  // only for building the address
    IDirectPlay4A* dp = nullptr;
    DPID a = 0, b = 0, c = 0;
};

TEST_F(SessionQueue, EachPlayersCountFollowsItsMessages) {
    struct Step {
        const char* what;
        std::function<void()> act;
        long forA, forB, forC, inAll;
    } steps[] = {
        {"three from a to b", [&] { for (int i = 0; i < 3; ++i) Send(a, b); }, 0, 3, 0, 3},
        {"one from c to everyone", [&] { Send(c, DPID_ALLPLAYERS); }, 1, 4, 0, 5},
        {"two read", [&] { Receive(2); }, 1, 2, 0, 3},
        {"c destroyed", [&] { ASSERT_EQ(dp->DestroyPlayer(c), DP_OK); }, 2, 3, -1, 5},
        {"all read", [&] { Receive(5); }, 0, 0, -1, 0},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(Count(a), s.forA) << s.what;
        EXPECT_EQ(Count(b), s.forB) << s.what;
        EXPECT_EQ(Count(c), s.forC) << s.what;
        EXPECT_EQ(Count(0), s.inAll) << s.what;
    }
}

// A reader asks the size of the first message, then comes back for it; a flood dropped meanwhile
// takes what it left unread, but never that message.
TEST_F(SessionQueue, AFloodDroppedBetweenAReadersTwoCallsLeavesItsFirstMessage) {
    DPlayWrapper scout;
    ASSERT_EQ(scout.Setup(), S_OK);
    ASSERT_EQ(scout.Connect(&DPSPGUID_TCPIP, nullptr, 0), S_OK);
    const GUID instance = nettest::EnumerateUntilFound(scout, 0);
    int fd = nettest::ConnectRaw(ports.session);
    ASSERT_GE(fd, 0);
    auto frame = [&](dplay::FrameType type, const std::vector<uint8_t>& body) {
        nettest::SendRaw(fd, dplay::MakeFrame(type, body));
    };
    frame(dplay::FRAME_JOIN, dplay::EncodeGuid(instance));
    dplay::PlayerFrame create;
    create.request = 1;
    frame(dplay::FRAME_CREATE_PLAYER, dplay::EncodePlayer(create));
    std::vector<uint8_t> body;
    dplay::PlayerIdFrame answer;
    ASSERT_EQ(nettest::ReadFrameOf(fd, dplay::FRAME_PLAYER_ID, &body), dplay::FRAME_PLAYER_ID);
    ASSERT_TRUE(dplay::DecodePlayerId(body, &answer));
    const DPID flooder = answer.id;
    ASSERT_NE(flooder, 0u);

    // A small message first, sized by the reader; then larger ones until the host hangs up.
    frame(dplay::FRAME_DATA, dplay::EncodeData({flooder, a, std::vector<uint8_t>(8, 1)}));
    // Its arrival for each local player, then the message.
    ASSERT_TRUE(nettest::WaitUntil([&] { return Count(0) == 4; }));
    Receive(3);
    DPID from = 0, to = 0;
    DWORD size = 0;
    ASSERT_EQ(dp->Receive(&from, &to, 0, nullptr, &size), DPERR_BUFFERTOOSMALL);
    ASSERT_EQ(size, 8u);
    const std::vector<uint8_t> large = dplay::MakeFrame(dplay::FRAME_DATA, dplay::EncodeData({flooder, a, std::vector<uint8_t>(1000, 2)}));
    for (int i = 0; i < 2000 && ::send(fd, large.data(), large.size(), MSG_NOSIGNAL) >= 0; ++i) {
    }
    EXPECT_TRUE(nettest::WaitClosedByPeer(fd));
    close(fd);

    uint8_t buffer[8];
    EXPECT_EQ(dp->Receive(&from, &to, 0, buffer, &size), DP_OK);
    EXPECT_EQ(from, flooder);
    // Behind it, the flooder's departure for each local player, and nothing of its flood.
    long left = Count(0);
    EXPECT_EQ(left, 3);
    for (long i = 0; i < left; ++i) {
        uint8_t message[256];
        DWORD n = sizeof message;
        ASSERT_EQ(dp->Receive(&from, &to, 0, message, &n), DP_OK);
        DPMSG_DESTROYPLAYERORGROUP gone{};
        ASSERT_EQ(n, sizeof gone);
        std::memcpy(&gone, message, n);
        EXPECT_EQ(gone.dwType, DWORD(DPSYS_DESTROYPLAYERORGROUP));
        EXPECT_EQ(gone.dpId, flooder);
    }
}

}  // namespace
