// A host out of file descriptors: the guest it cannot accept waits, and once descriptors are free
// again the host takes guests as before, however long after: the tick count half a wrap on. Room
// for two guests, one before the clock moves and one after.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <vector>

#include "NetTestSupport.h"
#include "platform/time_testing.h"

namespace {

using nettest::RecordingWrapper;

TEST(SessionAcceptPause, AHostOutOfDescriptorsTakesGuestsAgainOnceTheyAreFree) {
    const nettest::Ports ports = nettest::UseFreshPorts();
    NetEventQueue queue;
    RecordingWrapper host, first, second;
    host.SetEventQueue(&queue);
    ASSERT_EQ(host.Setup(), S_OK);
    ASSERT_EQ(host.Connect(&DPSPGUID_TCPIP, nullptr, 0), S_OK);
    ASSERT_EQ(host.CreateSession(&ApplicationGuid, "Harbour", "Anna", 3), S_OK);

    const int waiting = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(waiting, 0);
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    const rlimit low{rlim_t(waiting + 8), limit.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
    std::vector<int> fillers;
    for (int fd; (fd = open("/dev/null", O_RDONLY)) >= 0;) fillers.push_back(fd);
    // Pending at the host, which fails to accept it while no descriptor is left.
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(ports.session);
    EXPECT_EQ(connect(waiting, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
    Sleep(600);
    for (int fd : fillers) close(fd);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
    close(waiting);

    // A guest joining proves the host has seen its pause end, however slowly its thread ran; only
    // then is the clock moved, so the end of the pause lies half a wrap behind it.
    ASSERT_EQ(first.Setup(), S_OK);
    ASSERT_EQ(first.Connect(&DPSPGUID_TCPIP, nullptr, 0), S_OK);
    const GUID instance = nettest::EnumerateUntilFound(first, DPENUMSESSIONS_AVAILABLE);
    ASSERT_NE(instance, GUID_NULL);
    ASSERT_EQ(first.JoinSession(&instance, "Bert"), S_OK);
    PlatformSetTickShift(0x80000000u);  // 24.8 days on

    ASSERT_EQ(second.Setup(), S_OK);
    ASSERT_EQ(second.Connect(&DPSPGUID_TCPIP, nullptr, 0), S_OK);
    ASSERT_EQ(nettest::EnumerateUntilFound(second, DPENUMSESSIONS_AVAILABLE), instance);
    EXPECT_EQ(second.JoinSession(&instance, "Carla"), S_OK);
    PlatformSetTickShift(0);
}

}  // namespace
