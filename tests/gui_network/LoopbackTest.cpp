// Two games on loopback, each through its own screens: this process hosts, a second one
// (net_loopback_guest) joins. The session is made from the screens, the guest finds it in its
// list, both place fleets that cross and are checked, the host accepts, every message of the game
// arrives once and in order, and the host sees the guest leave.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <sstream>

#include "../net/NetTestSupport.h"
#include "Lum/controls/lubutton.h"
#include "Lum/controls/luedit.h"
#include "Lum/dialogs/dialogcreateserver.h"
#include "Lum/dialogs/dialognetworkgametype.h"
#include "Lum/dialogs/dialogwaitplayer.h"
#include "LoopbackSide.h"
#include "net/NetMessages.h"
#include "net/NetworkSession.h"

extern char** environ;

namespace {

// The guest's process and what it printed.
class GuestProcess {
public:
    explicit GuestProcess(uint16_t enumerationPort) {
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) env.push_back(*e);
        env.push_back("BRINEWAR_LOOPBACK_PORT=" + std::to_string(enumerationPort));
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(&e[0]);
        envp.push_back(nullptr);
        char* argv[] = {const_cast<char*>(NET_LOOPBACK_GUEST), nullptr};
        if (posix_spawn(&m_Pid, NET_LOOPBACK_GUEST, &actions, nullptr, argv, envp.data()) != 0) m_Pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        m_Out = out[0];
    }
    ~GuestProcess() {
        if (m_Pid > 0) {
            kill(m_Pid, SIGKILL);
            waitpid(m_Pid, nullptr, 0);
        }
        if (m_Out >= 0) close(m_Out);
    }
    bool Started() const { return m_Pid > 0; }
    // Waits for the guest to end; its exit status, and its "loopback " lines by their first word.
    int Finish(std::map<std::string, std::string>* lines) {
        std::string all;
        char buf[4096];
        ssize_t n;
        while ((n = read(m_Out, buf, sizeof buf)) > 0) all.append(buf, size_t(n));
        int status = -1;
        waitpid(m_Pid, &status, 0);
        m_Pid = -1;
        std::istringstream in(all);
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("loopback ", 0) != 0) continue;
            const size_t space = line.find(' ', 9);
            (*lines)[line.substr(9, space - 9)] = space == std::string::npos ? "" : line.substr(space + 1);
        }
        if (!WIFEXITED(status)) return -1;
        if (WEXITSTATUS(status) != 0) std::printf("%s", all.c_str());
        return WEXITSTATUS(status);
    }

private:
    pid_t m_Pid = -1;
    int m_Out = -1;
};

class Loopback : public LoopbackSide {
protected:
    void TearDown() override {
        game.CloseHostedSession();
        game.m_bGameLoaded = 0;
        game.m_nGameMode = GAMEMODE_COMPUTER;
        game.m_pPlayerFleet = nullptr;
        LoopbackSide::TearDown();
    }
};

TEST_F(Loopback, HostAndGuestMeetPlaceTheirFleetsAndPart) {
    const nettest::Ports ports = nettest::UseFreshPorts();
    game.m_nGameMode = GAMEMODE_NETWORK;
    game.SetPlayerName("Anna");

    // The host's screens: the server list, Create, a name, Next.
    Open(DLG_NETWORKGAMETYPE);
    Press(LUDialogNetworkGameType::ID_CREATE);
    ASSERT_EQ(CurrentId(), DLG_CREATESERVER);
    Dialog<LUDialogCreateServer>(DLG_CREATESERVER)->GetNameEdit()->SetText("Harbour");
    Press(LUDialogCreateServer::ID_NEXT);
    ASSERT_EQ(CurrentId(), DLG_WAITPLAYER);

    GuestProcess guest(ports.enumeration);
    ASSERT_TRUE(guest.Started());
    auto* wait = Dialog<LUDialogWaitPlayer>(DLG_WAITPLAYER);
    ASSERT_TRUE(Pump([&] { return !wait->GetPlayerField()->GetText().empty(); })) << "the guest joins";
    EXPECT_EQ(wait->GetPlayerField()->GetText(), "Bert");
    EXPECT_TRUE(wait->GetStartButton()->IsEnabled());
    const DPID guestId = game.m_nPeerPlayerId;
    EXPECT_NE(guestId, 0u);

    Press(LUDialogWaitPlayer::ID_START);  // accepts the guest
    PlaceFleet();
    ASSERT_TRUE(Pump([&] { return Took(0); })) << "the guest's fleet";
    // From here the messages of a battle are taken; the guest sends them once the host begins.
    game.m_bGameLoaded = 1;
    ASSERT_EQ(game.GetNetworkSession()->GetServerWrapper().Send(kNetMessageNames[3], guestId, nullptr, 0), S_OK);
    ASSERT_TRUE(Pump([&] { return Took(7); })) << "the guest leaves";
    EXPECT_EQ(game.m_nPeerPlayerId, 0u);
    EXPECT_EQ(wait->GetPlayerField()->GetText(), "");

    std::map<std::string, std::string> said;
    ASSERT_EQ(guest.Finish(&said), 0);
    EXPECT_EQ(said["row"], "Harbour - 1(2)");
    EXPECT_EQ(said["host"], "Anna");
    // Each side holds the fleet the other placed.
    EXPECT_EQ(said["fleet"], FleetText(game.m_OpponentFleet));
    EXPECT_EQ(said["opponent"], "Anna " + FleetText(*game.m_pPlayerFleet) + " " + std::to_string(game.m_nPlayerNation));
    EXPECT_EQ(game.GetOpponentName(), "Bert");
    // Every message once, in order: the guest heard the acceptance, the fleet, the begin; the
    // host the guest's player, its fleet, the five messages of the game, and its leaving.
    EXPECT_EQ(said["taken"], "10 0 3");
    EXPECT_EQ(taken, (std::vector<int>{8, 0, 1, 2, 3, 4, 5, 7}));
}

}  // namespace
