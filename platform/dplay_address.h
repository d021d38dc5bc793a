// Reading and writing the stand-in's compound addresses: a u32 total size, then per element a
// GUID, a u32 size and the data, back to back.
#pragma once

#include <string>
#include <vector>

#include "platform/dplay.h"

namespace dplay {

struct TcpIpAddress {
    std::string host;  // empty: the configured enumeration host
    WORD port = 0;     // 0: the configured ports
};

// DPERR_BUFFERTOOSMALL (with the size needed) when the buffer is missing or too small.
HRESULT WriteCompoundAddress(LPCDPCOMPOUNDADDRESSELEMENT elements, DWORD count, LPVOID address,
                             LPDWORD addressSize);
// A TCP/IP address: DPERR_UNSUPPORTED for another provider, DPERR_INVALIDPARAMS for a broken one.
HRESULT ReadTcpIpAddress(const void* address, size_t size, TcpIpAddress* out);
// The address EnumConnections reports for the TCP/IP provider.
std::vector<uint8_t> TcpIpConnectionAddress();

struct Settings {
    WORD enumerationPort;
    WORD sessionPort;
    std::string enumerationHost;
    DWORD joinTimeoutMs;
    uint32_t bindAddress;  // network byte order
    DWORD keepAliveMs;
    DWORD deadAfterMs;
};
Settings CurrentSettings();

}  // namespace dplay
