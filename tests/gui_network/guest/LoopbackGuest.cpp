// The guest of the loopback test, in a process of its own with its own screens: finds the host's
// session in the server list, joins, waits to be accepted, places and sends its fleet, and once
// the host has begun sends every other message of the game and leaves. Prints its own fleet and
// the one it received, prefixed "loopback ", for the host's test to compare.
//   BRINEWAR_LOOPBACK_PORT=<enumeration port> net_loopback_guest
#include <cstdio>
#include <cstdlib>

#include "../../net/NetTestSupport.h"
#include "../LoopbackSide.h"
#include "Lum/controls/luedit.h"
#include "Lum/controls/lulistbox.h"
#include "Lum/dialogs/dialognetworkgametype.h"
#include "Lum/dialogs/dialogwaitserver.h"
#include "net/NetMessages.h"

namespace {

class LoopbackGuest : public LoopbackSide {};

TEST_F(LoopbackGuest, JoinsPlaysAndLeaves) {
    const char* port = std::getenv("BRINEWAR_LOOPBACK_PORT");
    ASSERT_NE(port, nullptr);
    DirectPlaySetPorts(uint16_t(std::atoi(port)), 0);
    DirectPlaySetEnumerationHost("127.0.0.1");
    game.m_nGameMode = GAMEMODE_NETWORK;
    game.SetPlayerName("Bert");

    auto* list = Dialog<LUDialogNetworkGameType>(DLG_NETWORKGAMETYPE);
    ASSERT_TRUE(nettest::WaitUntil([&] {
        Open(DLG_NETWORKGAMETYPE);
        return !list->GetList()->m_Rows.empty();
    }));
    ASSERT_EQ(list->GetList()->m_Rows.size(), 1u);
    std::printf("loopback row %s\n", list->GetList()->m_Rows[0].cells.at(0).c_str());
    Press(LUDialogNetworkGameType::ID_CONNECT);
    ASSERT_EQ(CurrentId(), DLG_WAITSERVER);
    std::printf("loopback host %s\n", Dialog<LUDialogWaitServer>(DLG_WAITSERVER)->GetServerField()->GetText().c_str());

    ASSERT_TRUE(Pump([&] { return CurrentId() == DLG_SELECTFLAG; })) << "accepted by the host";
    PlaceFleet();
    ASSERT_TRUE(Pump([&] { return Took(3); })) << "the host's fleet, then its begin";
    std::printf("loopback fleet %s\n", FleetText(*game.m_pPlayerFleet).c_str());
    std::printf("loopback opponent %s %s %d\n", game.GetOpponentName().c_str(), FleetText(game.m_OpponentFleet).c_str(),
                game.m_nOpponentNation);

    DPlayWrapper& wrapper = game.GetNetworkSession()->GetClientWrapper();
    const DPID host = game.GetNetworkSession()->GetServerPlayerId();
    for (int message = 1; message <= 5; ++message) {
        const uint8_t cell[] = {3, 4};
        const bool aims = message == 5;
        ASSERT_EQ(wrapper.Send(kNetMessageNames[message], host, aims ? cell : nullptr, aims ? 2 : 0), S_OK);
    }
    std::printf("loopback taken");
    for (int m : taken) std::printf(" %d", m);
    std::printf("\n");
    std::fflush(stdout);
    EXPECT_EQ(game.LeaveSession(true), S_OK);
}

}  // namespace
