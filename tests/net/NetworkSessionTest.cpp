/*
 * Runs NetworkSession objects against each other inside one process, over loopback ports chosen
 * anew for each test. A session is driven in a fixed order: Initialize first, then CreateSession
 * for a host, or RefreshSessions and JoinSession for a guest, which joins by the instance found in
 * its refreshed list. The cases check what the lists and IsServer report after each step,
 * including for an empty network, a foreign application, an occupied port and an unknown instance.
 */
#include <gtest/gtest.h>

#include "NetTestSupport.h"
#include "net/NetworkSession.h"

namespace {

class NetworkSessionTest : public ::testing::Test {
protected:
    void SetUp() override { nettest::UseFreshPorts(); }
};

TEST_F(NetworkSessionTest, ARefreshWithoutHostsGivesAnEmptyList) {
    NetworkSession guest;
    ASSERT_EQ(guest.Initialize(), S_OK);
    EXPECT_TRUE(guest.IsInitialized());
    ASSERT_NE(guest.GetConnectionList(), nullptr);
    EXPECT_EQ(guest.GetConnectionList()->at(0)->serviceProvider, DPSPGUID_TCPIP);
    guest.RefreshSessions();
    ASSERT_NE(guest.GetSessionList(), nullptr);
    EXPECT_TRUE(guest.GetSessionList()->empty());
    EXPECT_EQ(guest.GetSession(0), nullptr);
}

TEST_F(NetworkSessionTest, HostAndGuestSeeEachOther) {
    NetworkSession host, guest, late;
    ASSERT_EQ(host.Initialize(), S_OK);
    ASSERT_EQ(guest.Initialize(), S_OK);
    ASSERT_EQ(late.Initialize(), S_OK);
    ASSERT_EQ(host.CreateSession("Harbour", "Anna"), S_OK);
    EXPECT_TRUE(host.IsServer());

    ASSERT_TRUE(nettest::RefreshUntilListed(guest));
    // Copied out of the list, so the join below doesn't depend on how long the list entry lives.
    const SessionInfo s = *guest.GetSession(0);
    EXPECT_EQ(guest.GetSessionList()->size(), 1u);
    EXPECT_EQ(s.name, "Harbour");
    EXPECT_EQ(s.application, ApplicationGuid);
    EXPECT_EQ(s.maxPlayers, 2u);
    EXPECT_EQ(s.currentPlayers, 1u);
    // Masked first, so other flags may be set without failing the check.
    EXPECT_EQ(s.flags & DPSESSION_KEEPALIVE, DPSESSION_KEEPALIVE);
    EXPECT_EQ(guest.GetSession(1), nullptr);

    ASSERT_EQ(guest.JoinSession(s.instance, "Bert"), S_OK);
    EXPECT_FALSE(guest.IsServer());
    ASSERT_EQ(guest.ListPlayers(false), S_OK);
    ASSERT_EQ(guest.GetPlayerList()->size(), 2u);
    // The order of the player list is not assumed: of the two entries, the one without the guest's
    // own id must be the host's.
    DPID own = guest.GetClientWrapper().GetOwnPlayerId();
    const PlayerInfo* other = nullptr;
    for (const auto& p : *guest.GetPlayerList())
        if (p->id != own) other = p.get();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->id, host.GetServerWrapper().GetOwnPlayerId());
    EXPECT_EQ(other->shortName, "Anna");
    EXPECT_EQ(other->longName, "");  // created without a long name
    EXPECT_EQ(other->type, DPPLAYERTYPE_PLAYER);
    guest.FreePlayerList();
    EXPECT_EQ(guest.GetPlayerList(), nullptr);

    // The host may learn of the join later than the guest's call returns, so each poll lists the
    // players anew.
    ASSERT_TRUE(nettest::WaitUntil([&] {
        host.ListPlayers(true);
        return host.GetPlayerList()->size() == 2;
    }));

    // The session is full now: no longer offered.
    late.RefreshSessions();
    ASSERT_NE(late.GetSessionList(), nullptr);
    EXPECT_TRUE(late.GetSessionList()->empty());
}

TEST_F(NetworkSessionTest, SessionsOfOtherApplicationsAreNotListed) {
    DPlayWrapper other;
    ASSERT_EQ(other.Setup(), S_OK);
    ASSERT_EQ(other.Connect(&DPSPGUID_TCPIP, nullptr, 0), S_OK);
    GUID application = ApplicationGuid;
    // Changes just the last byte of the id, so a comparison that stopped short of the full GUID
    // would list this session.
    application.Data4[7] ^= 0xFF;
    ASSERT_EQ(other.CreateSession(&application, "Elsewhere", "Carl", 2), S_OK);
    NetworkSession guest;
    ASSERT_EQ(guest.Initialize(), S_OK);
    guest.RefreshSessions();
    ASSERT_NE(guest.GetSessionList(), nullptr);
    EXPECT_TRUE(guest.GetSessionList()->empty());
}

TEST_F(NetworkSessionTest, AHostThatCouldNotBeCreatedIsNoServer) {
    // The session port is taken: the host cannot listen.
    int taken = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(nettest::FreePort(SOCK_STREAM));
    ASSERT_EQ(bind(taken, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(listen(taken, 1), 0);
    // Replaces the ports from SetUp before the host exists; only the session port is occupied, the
    // enumeration port is free.
    DirectPlaySetPorts(nettest::FreePort(SOCK_DGRAM), ntohs(a.sin_port));
    NetworkSession host;
    ASSERT_EQ(host.Initialize(), S_OK);
    EXPECT_TRUE(FAILED(host.CreateSession("Harbour", "Anna")));
    EXPECT_FALSE(host.IsServer());
    close(taken);
    // The port free again, a second try hosts.
    EXPECT_EQ(host.CreateSession("Harbour", "Anna"), S_OK);
    EXPECT_TRUE(host.IsServer());
}

TEST_F(NetworkSessionTest, JoiningAnUnknownSessionFails) {
    NetworkSession guest;
    ASSERT_EQ(guest.Initialize(), S_OK);
    // No session is hosted here, so any GUID will do as an instance nobody answers to.
    EXPECT_TRUE(FAILED(guest.JoinSession(ApplicationGuid, "Bert")));
}

}  // namespace
