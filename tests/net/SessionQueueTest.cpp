#include <gtest/gtest.h>

#include <cstdlib>

#include "NetTestSupport.h"

namespace {

// A host with three local players and no receive thread: what waits for each is counted as
// messages come and go.
class SessionQueue : public ::testing::Test {
protected:
    void SetUp() override {
        nettest::UseFreshPorts();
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

}  // namespace
