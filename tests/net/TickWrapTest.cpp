// A session whose machine has been up long enough for the 32-bit tick count to reach its upper
// half, or to wrap while the game is played: the host still takes a guest, and keepalives keep the
// link as the count goes round.
#include <gtest/gtest.h>

#include <cstring>

#include "NetTestSupport.h"
#include "net/NetMessages.h"
#include "platform/time_testing.h"

namespace {

using nettest::RecordingWrapper;

DWORD Type(const nettest::Received& message) {
    DPMSG_GENERIC generic;
    std::memcpy(&generic, message.bytes.data(), sizeof generic);
    return generic.dwType;
}

TEST(SessionTickWrap, AGuestJoinsAndStaysWhereverTheTickCountStands) {
    struct Case {
        const char* what;
        DWORD start;  // the tick count as the host opens its session
    };
    const Case cases[] = {
        {"upper half of the count", 0x80000000u + 60000u},
        {"wrapping as the guest looks for the host and joins", 0u - 20u},
        {"wrapping half a second in", 0u - 500u},
    };
    const DWORD kKeepAliveMs = 250, kDeadAfterMs = 2500;
    DirectPlaySetKeepAlive(kKeepAliveMs, kDeadAfterMs);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlatformSetTickShift(0);
        PlatformSetTickShift(c.start - GetTickCount());
        nettest::UseFreshPorts();
        NetEventQueue queue;  // outlives the wrappers that post to it
        RecordingWrapper host, guest;
        ASSERT_EQ(nettest::HostAndJoin(host, guest, queue), "") << "the host takes the guest";

        // Quiet for longer than a dead link is kept, with the count going round on the way.
        while (GetTickCount() - c.start < 1000u + kDeadAfterMs) Sleep(50);
        ASSERT_EQ(guest.Send(kNetMessageNames[5], host.GetOwnPlayerId(), nullptr, 0), S_OK);
        EXPECT_TRUE(nettest::WaitUntil([&] { return host.User().size() == 1; })) << "the link is alive";
        for (const nettest::Received& m : host.System())
            EXPECT_NE(Type(m), DWORD(DPSYS_DESTROYPLAYERORGROUP)) << "the host never dropped the guest";
        for (const nettest::Received& m : guest.System())
            EXPECT_NE(Type(m), DWORD(DPSYS_SESSIONLOST)) << "the guest never lost the session";
    }
    PlatformSetTickShift(0);
    DirectPlaySetKeepAlive(1000, 4000);
}

}  // namespace
