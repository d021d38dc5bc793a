#include "platform/dplay_wire.h"

#include <cstring>

namespace dplay {

void WireWriter::U16(uint16_t v) {
    U8(uint8_t(v));
    U8(uint8_t(v >> 8));
}

void WireWriter::U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) U8(uint8_t(v >> (8 * i)));
}

void WireWriter::Guid(const GUID& g) {
    U32(g.Data1);
    U16(g.Data2);
    U16(g.Data3);
    Bytes(g.Data4, 8);
}

void WireWriter::Bytes(const void* data, size_t size) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    m_Bytes.insert(m_Bytes.end(), p, p + size);
}

void WireWriter::Name(const char* s) {
    size_t n = s ? std::strlen(s) : 0;
    if (n > 255) n = 255;
    U8(uint8_t(n));
    Bytes(s, n);
}

bool WireReader::Take(void* out, size_t n) {
    if (!m_Ok || m_Size - m_Pos < n) {
        m_Ok = false;
        std::memset(out, 0, n);
        return false;
    }
    std::memcpy(out, m_Data + m_Pos, n);
    m_Pos += n;
    return true;
}

uint8_t WireReader::U8() {
    uint8_t v;
    Take(&v, 1);
    return v;
}

uint16_t WireReader::U16() {
    uint8_t b[2];
    Take(b, 2);
    return uint16_t(b[0] | (b[1] << 8));
}

uint32_t WireReader::U32() {
    uint8_t b[4];
    Take(b, 4);
    return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}

GUID WireReader::Guid() {
    GUID g;
    g.Data1 = U32();
    g.Data2 = U16();
    g.Data3 = U16();
    Take(g.Data4, 8);
    return g;
}

std::string WireReader::Name() {
    size_t n = U8();
    std::string s(n, '\0');
    if (n) Take(&s[0], n);
    // A name is a C string on the other side: bytes after an embedded zero would be lost there.
    return m_Ok ? std::string(s.c_str()) : std::string();
}

std::vector<uint8_t> WireReader::Rest() {
    if (!m_Ok) return {};
    std::vector<uint8_t> v(m_Data + m_Pos, m_Data + m_Size);
    m_Pos = m_Size;
    return v;
}

std::vector<uint8_t> MakeFrame(FrameType type, const std::vector<uint8_t>& body) {
    WireWriter w;
    w.U32(uint32_t(body.size()));
    w.U8(type);
    w.Bytes(body.data(), body.size());
    return std::move(w.Data());
}

FrameCut CutFrame(const uint8_t* data, size_t size, uint8_t* type, size_t* bodySize) {
    if (size < kFrameHeader) return FrameCut::Incomplete;
    WireReader header(data, kFrameHeader);
    uint32_t length = header.U32();
    *type = header.U8();
    if (length > kMaxFrameBody) return FrameCut::Malformed;
    if (size - kFrameHeader < length) return FrameCut::Incomplete;
    *bodySize = length;
    return FrameCut::Complete;
}

namespace {

template <typename T, typename Read>
bool DecodeWhole(const uint8_t* data, size_t size, T* out, Read read) {
    WireReader r(data, size);
    T value;
    read(r, value);
    if (!r.AtEnd()) return false;
    *out = std::move(value);
    return true;
}

void WriteNames(WireWriter& w, const PlayerNames& n) {
    w.U32(n.flags);
    w.Name(n.shortName.c_str());
    w.U8(n.hasLongName);
    w.Name(n.longName.c_str());
}

void ReadNames(WireReader& r, PlayerNames& n) {
    n.flags = r.U32();
    n.shortName = r.Name();
    n.hasLongName = r.U8() != 0;
    n.longName = r.Name();
}

}  // namespace

std::vector<uint8_t> EncodeGuid(const GUID& g) {
    WireWriter w;
    w.Guid(g);
    return std::move(w.Data());
}

bool DecodeGuid(const std::vector<uint8_t>& body, GUID* out) {
    return DecodeWhole(body.data(), body.size(), out, [](WireReader& r, GUID& g) { g = r.Guid(); });
}

std::vector<uint8_t> EncodeId(DWORD id) {
    WireWriter w;
    w.U32(id);
    return std::move(w.Data());
}

bool DecodeId(const std::vector<uint8_t>& body, DWORD* out) {
    return DecodeWhole(body.data(), body.size(), out, [](WireReader& r, DWORD& id) { id = r.U32(); });
}

std::vector<uint8_t> EncodePlayer(const PlayerFrame& f) {
    WireWriter w;
    w.U32(f.request);
    w.U32(f.id);
    WriteNames(w, f.names);
    return std::move(w.Data());
}

bool DecodePlayer(const std::vector<uint8_t>& body, PlayerFrame* out) {
    return DecodeWhole(body.data(), body.size(), out, [](WireReader& r, PlayerFrame& f) {
        f.request = r.U32();
        f.id = r.U32();
        ReadNames(r, f.names);
    });
}

std::vector<uint8_t> EncodePlayerId(const PlayerIdFrame& f) {
    WireWriter w;
    w.U32(f.request);
    w.U32(f.id);
    return std::move(w.Data());
}

bool DecodePlayerId(const std::vector<uint8_t>& body, PlayerIdFrame* out) {
    return DecodeWhole(body.data(), body.size(), out, [](WireReader& r, PlayerIdFrame& f) {
        f.request = r.U32();
        f.id = r.U32();
    });
}

std::vector<uint8_t> EncodeData(const DataFrame& f) {
    WireWriter w;
    w.U32(f.from);
    w.U32(f.to);
    w.Bytes(f.payload.data(), f.payload.size());
    return std::move(w.Data());
}

bool DecodeData(const std::vector<uint8_t>& body, DataFrame* out) {
    return DecodeWhole(body.data(), body.size(), out, [](WireReader& r, DataFrame& f) {
        f.from = r.U32();
        f.to = r.U32();
        f.payload = r.Rest();
    });
}

std::vector<uint8_t> EncodeSession(const SessionFrame& f) {
    WireWriter w;
    w.Guid(f.instance);
    w.Guid(f.application);
    w.U32(f.flags);
    w.U32(f.maxPlayers);
    w.Name(f.name.c_str());
    return std::move(w.Data());
}

bool DecodeSession(const std::vector<uint8_t>& body, SessionFrame* out) {
    return DecodeWhole(body.data(), body.size(), out, [](WireReader& r, SessionFrame& f) {
        f.instance = r.Guid();
        f.application = r.Guid();
        f.flags = r.U32();
        f.maxPlayers = r.U32();
        f.name = r.Name();
    });
}

std::vector<uint8_t> EncodeEnumRequest(const EnumRequest& q) {
    WireWriter w;
    w.U32(kEnumRequestMagic);
    w.Guid(q.application);
    w.U32(q.nonce);
    return std::move(w.Data());
}

bool DecodeEnumRequest(const uint8_t* data, size_t size, EnumRequest* out) {
    bool magic = false;
    bool whole = DecodeWhole(data, size, out, [&](WireReader& r, EnumRequest& q) {
        magic = r.U32() == kEnumRequestMagic;
        q.application = r.Guid();
        q.nonce = r.U32();
    });
    return whole && magic;
}

std::vector<uint8_t> EncodeEnumReply(const EnumReply& a) {
    WireWriter w;
    w.U32(kEnumReplyMagic);
    w.U32(a.nonce);
    w.Guid(a.instance);
    w.Guid(a.application);
    w.U32(a.flags);
    w.U32(a.maxPlayers);
    w.U32(a.currentPlayers);
    w.U16(a.tcpPort);
    w.Name(a.name.c_str());
    for (DWORD u : a.user) w.U32(u);
    return std::move(w.Data());
}

bool DecodeEnumReply(const uint8_t* data, size_t size, EnumReply* out) {
    bool magic = false;
    EnumReply a;
    bool whole = DecodeWhole(data, size, &a, [&](WireReader& r, EnumReply& e) {
        magic = r.U32() == kEnumReplyMagic;
        e.nonce = r.U32();
        e.instance = r.Guid();
        e.application = r.Guid();
        e.flags = r.U32();
        e.maxPlayers = r.U32();
        e.currentPlayers = r.U32();
        e.tcpPort = r.U16();
        e.name = r.Name();
        for (DWORD& u : e.user) u = r.U32();
    });
    if (!whole || !magic || a.name.size() > kMaxSessionName || a.tcpPort == 0) return false;
    *out = std::move(a);
    return true;
}

}  // namespace dplay
