/*
 * Builds and parses the compound addresses that name a TCP/IP host and port, and holds the
 * settings that every session in the process shares. WriteCompoundAddress backs the lobby calls
 * and the connection address, while ReadTcpIpAddress checks such a block and turns it into a host
 * and a port. The setters and CurrentSettings meet only under g_SettingsLock, and readers get a
 * copy, so a later change reaches code only when it asks again.
 */
#include "platform/dplay_address.h"

#include <arpa/inet.h>

#include <mutex>

#include "platform/dplay_wire.h"

namespace dplay {

namespace {

// Host names longer than this are refused; real ones are far shorter.
constexpr size_t kMaxHostName = 255;
constexpr size_t kMaxAddress = 4096;

std::mutex g_SettingsLock;
Settings g_Settings{23450, 0, "255.255.255.255", 5000, 0, 1000, 4000};

}  // namespace

HRESULT WriteCompoundAddress(LPCDPCOMPOUNDADDRESSELEMENT elements, DWORD count, LPVOID address,
                             LPDWORD addressSize) {
    if (!addressSize || (count && !elements)) return DPERR_INVALIDPARAMS;
    WireWriter w;
    // Holds the place of the total size, which is known only once every element is written and is
    // patched in below.
    w.U32(0);
    for (DWORD i = 0; i < count; ++i) {
        if (elements[i].dwDataSize && !elements[i].lpData) return DPERR_INVALIDPARAMS;
        w.Guid(elements[i].guidDataType);
        w.U32(elements[i].dwDataSize);
        w.Bytes(elements[i].lpData, elements[i].dwDataSize);
    }
    std::vector<uint8_t>& bytes = w.Data();
    if (bytes.size() > kMaxAddress) return DPERR_INVALIDPARAMS;
    // Lowest byte first: one element holding a GUID makes 4 + 16 + 4 + 16 = 40 bytes, so the block
    // starts 28 00 00 00.
    for (int i = 0; i < 4; ++i) bytes[i] = uint8_t(bytes.size() >> (8 * i));
    if (!address || *addressSize < bytes.size()) {
        *addressSize = DWORD(bytes.size());
        return DPERR_BUFFERTOOSMALL;
    }
    std::memcpy(address, bytes.data(), bytes.size());
    *addressSize = DWORD(bytes.size());
    return DP_OK;
}

HRESULT ReadTcpIpAddress(const void* address, size_t size, TcpIpAddress* out) {
    if (!address || !out) return DPERR_INVALIDPARAMS;
    WireReader r(static_cast<const uint8_t*>(address), size);
    // The size inside the block must equal the size given, and this read also moves the reader on
    // to the first element.
    if (size > kMaxAddress || r.U32() != size) return DPERR_INVALIDPARAMS;
    bool tcpip = false;
    TcpIpAddress result;
    while (r.ok() && !r.AtEnd()) {
        GUID type = r.Guid();
        uint32_t n = r.U32();
        // Checked before the vector is made, so a broken length cannot ask for more memory than
        // the whole address takes.
        if (!r.ok() || n > size) return DPERR_INVALIDPARAMS;
        std::vector<uint8_t> data(n);
        for (auto& b : data) b = r.U8();
        if (!r.ok()) return DPERR_INVALIDPARAMS;
        if (type == DPAID_ServiceProvider) {
            if (n != sizeof(GUID)) return DPERR_INVALIDPARAMS;
            WireReader g(data.data(), n);
            tcpip = g.Guid() == DPSPGUID_TCPIP;
        } else if (type == DPAID_INet) {
            // An empty element and "" both mean no host.
            if (n == 0) continue;
            // n counts the closing NUL, which must be there because assign below reads up to the
            // first NUL.
            if (data.back() != 0 || n - 1 > kMaxHostName) return DPERR_INVALIDPARAMS;
            result.host.assign(reinterpret_cast<const char*>(data.data()));
        } else if (type == DPAID_INetPort) {
            if (n != 2) return DPERR_INVALIDPARAMS;
            // Low byte first: 9A 5B gives 0x5B9A, port 23450.
            result.port = WORD(data[0] | (data[1] << 8));
        }
    }
    if (!r.ok()) return DPERR_INVALIDPARAMS;
    // The caller's result is written only after this last check, so a failure leaves it as it was.
    if (!tcpip) return DPERR_UNSUPPORTED;
    *out = result;
    return DP_OK;
}

std::vector<uint8_t> TcpIpConnectionAddress() {
    DPCOMPOUNDADDRESSELEMENT e{DPAID_ServiceProvider, sizeof(GUID), const_cast<GUID*>(&DPSPGUID_TCPIP)};
    DWORD size = 0;
    WriteCompoundAddress(&e, 1, nullptr, &size);
    std::vector<uint8_t> bytes(size);
    WriteCompoundAddress(&e, 1, bytes.data(), &size);
    return bytes;
}

Settings CurrentSettings() {
    std::lock_guard<std::mutex> lock(g_SettingsLock);
    return g_Settings;
}

}  // namespace dplay

void DirectPlaySetPorts(WORD enumerationPort, WORD sessionPort) {
    std::lock_guard<std::mutex> lock(dplay::g_SettingsLock);
    dplay::g_Settings.enumerationPort = enumerationPort;
    dplay::g_Settings.sessionPort = sessionPort;
}

void DirectPlaySetEnumerationHost(const char* host) {
    std::lock_guard<std::mutex> lock(dplay::g_SettingsLock);
    dplay::g_Settings.enumerationHost = host ? host : "";
}

void DirectPlaySetJoinTimeout(DWORD milliseconds) {
    std::lock_guard<std::mutex> lock(dplay::g_SettingsLock);
    dplay::g_Settings.joinTimeoutMs = milliseconds;
}

HRESULT DirectPlaySetBindAddress(const char* address) {
    in_addr parsed{};
    if (!address || inet_pton(AF_INET, address, &parsed) != 1) return DPERR_INVALIDPARAMS;
    std::lock_guard<std::mutex> lock(dplay::g_SettingsLock);
    dplay::g_Settings.bindAddress = parsed.s_addr;
    return DP_OK;
}

void DirectPlaySetKeepAlive(DWORD intervalMs, DWORD deadAfterMs) {
    std::lock_guard<std::mutex> lock(dplay::g_SettingsLock);
    dplay::g_Settings.keepAliveMs = intervalMs ? intervalMs : 1;
    // Keeps the dead time above the interval: 1000 and 500 are stored as 1000 and 1001.
    dplay::g_Settings.deadAfterMs = deadAfterMs > intervalMs ? deadAfterMs : intervalMs + 1;
}
