// A guest in a process of its own, for tests that stop or kill it: joins the first session of the
// game it hears of on the given enumeration port, says hello to everyone, then idles until killed.
//   net_test_peer <enumeration port>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "../NetTestSupport.h"
#include "net/NetMessages.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s <enumeration port>\n", argv[0]);
        return 2;
    }
    DirectPlaySetPorts(uint16_t(std::atoi(argv[1])), 0);
    DirectPlaySetEnumerationHost("127.0.0.1");
    DPlayWrapper guest;
    if (FAILED(guest.Setup()) || FAILED(guest.Connect(&DPSPGUID_TCPIP, nullptr, 0))) return 1;
    GUID instance = nettest::EnumerateUntilFound(guest, DPENUMSESSIONS_AVAILABLE);
    if (instance == GUID_NULL || FAILED(guest.JoinSession(&instance, "Sleeper"))) return 1;
    const char hello[] = "hello";
    if (FAILED(guest.Send(kNetMessageNames[5], DPID_ALLPLAYERS, hello, sizeof hello))) return 1;
    for (;;) pause();
}
