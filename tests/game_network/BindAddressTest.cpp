#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../net/NetTestSupport.h"
#include "game/CBrinewar.h"

namespace {

// A settings file in a folder of its own, with or without the network element.
struct SettingsFolder {
    // The process id in the path keeps test processes running side by side out of one another's
    // folder.
    explicit SettingsFolder(const std::string& network)
        : path(std::filesystem::path(BRINEWAR_BINARY_DIR) / "game_network_tmp" / std::to_string(getpid())) {
        std::filesystem::create_directories(path);
        std::ofstream(path / "settings.xml") << "<?xml version=\"1.0\"?>\n<root><video><videomode value=\"0\"/></video>"
                                             << network << "</root>\n";
    }
    ~SettingsFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

// A connection that opens is proof enough; it is closed at once with nothing sent.
bool Reaches(uint32_t address, uint16_t port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(address);
    a.sin_port = htons(port);
    const bool reached = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    return reached;
}

TEST(BindAddress, TheSettingsNarrowWhereAHostListens) {
    struct Case {
        const char* what;
        std::string element;
        std::string address;
        bool elsewhere;  // reachable on 127.0.0.2 too
    } cases[] = {
        {"no element: every interface", "", "0.0.0.0", true},
        {"loopback alone", "<network><bindaddress value=\"127.0.0.1\"/></network>", "127.0.0.1", false},
        {"not an address: every interface", "<network><bindaddress value=\"harbour\"/></network>", "harbour", true},
    };
    for (const Case& c : cases) {
        // Fresh ports keep a case from meeting the listener of the one before.
        const nettest::Ports ports = nettest::UseFreshPorts();
        SettingsFolder folder(c.element);
        CBrinewar game;
        ASSERT_TRUE(game.GetGameSettings().LoadSettings(folder.path.string(), {{640, 480, 16}})) << c.what;
        EXPECT_EQ(game.GetGameSettings().GetBindAddress(), c.address) << c.what;
        game.m_nGameMode = GAMEMODE_NETWORK;
        testing::internal::CaptureStderr();
        ASSERT_EQ(game.HostSession("Harbour", "Anna"), S_OK) << c.what;
        const std::string logged = testing::internal::GetCapturedStderr();
        // A message about the bind address is due for the unusable value alone.
        EXPECT_EQ(logged.find("bind address") != std::string::npos, c.address == "harbour") << c.what;
        EXPECT_TRUE(Reaches(0x7F000001, ports.session)) << c.what;
        EXPECT_EQ(Reaches(0x7F000002, ports.session), c.elsewhere) << c.what;
        game.CloseHostedSession();
        // The bind address goes back to every interface, so the value of this case does not
        // linger.
        DirectPlaySetBindAddress("0.0.0.0");
    }
}

}  // namespace
