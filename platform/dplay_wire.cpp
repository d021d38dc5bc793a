/*
 * Turns messages into little-endian bytes and back, for framed TCP traffic and for enumeration
 * datagrams. An Encode function runs a message's field list over a WireWriter, and the matching
 * Decode runs the same list over a WireReader inside DecodeWhole, which accepts the result only if
 * the bytes were used up exactly. Frame bodies are wrapped by MakeFrame and found again in a
 * receive buffer by CutFrame before a Decode sees them; datagrams carry a magic number instead of
 * that header. There is no shared state, so each call stands alone.
 */
#include "platform/dplay_wire.h"

#include <cstring>

namespace dplay {

void WireWriter::U16(uint16_t v) {
    U8(uint8_t(v));
    U8(uint8_t(v >> 8));
}

// Lowest byte first whatever the machine's own order: 0x31455742 goes out as 42 57 45 31.
void WireWriter::U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) U8(uint8_t(v >> (8 * i)));
}

// 16 bytes: the three integers are byte-ordered one by one, while Data4 is already a byte array
// and is copied as it stands.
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
    // The length must fit its single byte; without the cut, 256 would be written as 0 and the
    // name's bytes would be read as the next fields.
    if (n > 255) n = 255;
    U8(uint8_t(n));
    Bytes(s, n);
}

// Every read ends up here. On failure the output is zeroed, so callers can return their local
// variables without checking, and m_Ok stays false, so later reads fail too even if they would
// fit.
bool WireReader::Take(void* out, size_t n) {
    // m_Pos is at most m_Size, so the subtraction cannot wrap; m_Pos + n > m_Size could overflow
    // for a huge n.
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
    // The casts come before the shifts because a byte promotes to int, and shifting 0x80 or more
    // by 24 would reach the sign bit.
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
    // A failed length read gives 0, so nothing more is taken and the result is empty.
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

// The body must not exceed kMaxFrameBody, or CutFrame on the receiving side reports the frame as
// Malformed.
std::vector<uint8_t> MakeFrame(FrameType type, const std::vector<uint8_t>& body) {
    WireWriter w;
    w.U32(uint32_t(body.size()));
    w.U8(type);
    w.Bytes(body.data(), body.size());
    return std::move(w.Data());
}

// The body starts at data + kFrameHeader, and the whole frame takes kFrameHeader + *bodySize
// bytes. With 12 bytes buffered and a length of 7, 12 - 5 = 7 is enough and the frame is Complete;
// with 11 it is Incomplete. *bodySize is set only for Complete.
FrameCut CutFrame(const uint8_t* data, size_t size, uint8_t* type, size_t* bodySize) {
    if (size < kFrameHeader) return FrameCut::Incomplete;
    WireReader header(data, kFrameHeader);
    uint32_t length = header.U32();
    *type = header.U8();
    // Tested before completeness, so an oversized length is refused from the header alone instead
    // of waiting for its body.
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
    // Fails for bytes left over as well as for bytes missing, and leaves *out untouched in both
    // cases.
    if (!r.AtEnd()) return false;
    *out = std::move(value);
    return true;
}

// One field, written or read: a message's field list below serves its Encode and its Decode alike,
// so the two cannot drift apart.
void Field(WireWriter& w, uint32_t v) { w.U32(v); }
// The field's C++ type picks the overload and so its width on the wire: changing a member from
// DWORD to WORD changes the format for both sides.
void Field(WireReader& r, uint32_t& v) { v = r.U32(); }
void Field(WireWriter& w, uint16_t v) { w.U16(v); }
void Field(WireReader& r, uint16_t& v) { v = r.U16(); }
void Field(WireWriter& w, bool v) { w.U8(v); }
// Any nonzero byte reads as true; the writer sends only 0 or 1.
void Field(WireReader& r, bool& v) { v = r.U8() != 0; }
void Field(WireWriter& w, const GUID& g) { w.Guid(g); }
void Field(WireReader& r, GUID& g) { g = r.Guid(); }
void Field(WireWriter& w, const std::string& s) { w.Name(s.c_str()); }
void Field(WireReader& r, std::string& s) { s = r.Name(); }
// A payload: the rest of the body.
void Field(WireWriter& w, const std::vector<uint8_t>& v) { w.Bytes(v.data(), v.size()); }
// Takes everything left, so a payload has to be the last field of its list; a field after it would
// fail to read.
void Field(WireReader& r, std::vector<uint8_t>& v) { v = r.Rest(); }

template <typename T, typename Fields>
std::vector<uint8_t> EncodeFields(const T& value, Fields fields) {
    WireWriter w;
    fields(w, value);
    return std::move(w.Data());
}

const auto kOneField = [](auto& wire, auto& v) { Field(wire, v); };

// longName is on the wire even when hasLongName is false, which keeps the layout fixed; the flag
// tells an absent name from an empty one. With the short name "Bob" and no long name this is 4 + 4
// + 1 + 1 = 10 bytes.
const auto kNamesFields = [](auto& wire, auto& n) {
    Field(wire, n.flags);
    Field(wire, n.shortName);
    Field(wire, n.hasLongName);
    Field(wire, n.longName);
};

const auto kPlayerFields = [](auto& wire, auto& f) {
    Field(wire, f.request);
    Field(wire, f.id);
    kNamesFields(wire, f.names);
};

const auto kPlayerIdFields = [](auto& wire, auto& f) {
    Field(wire, f.request);
    Field(wire, f.id);
};

// The two ids take 8 bytes of the body, so the largest payload is kMaxFrameBody - 8 = 65592 bytes.
const auto kDataFields = [](auto& wire, auto& f) {
    Field(wire, f.from);
    Field(wire, f.to);
    Field(wire, f.payload);
};

const auto kSessionFields = [](auto& wire, auto& f) {
    Field(wire, f.instance);
    Field(wire, f.application);
    Field(wire, f.flags);
    Field(wire, f.maxPlayers);
    Field(wire, f.name);
};

// After the magic.
const auto kEnumRequestFields = [](auto& wire, auto& q) {
    Field(wire, q.application);
    Field(wire, q.nonce);
};

const auto kEnumReplyFields = [](auto& wire, auto& a) {
    Field(wire, a.nonce);
    Field(wire, a.instance);
    Field(wire, a.application);
    Field(wire, a.flags);
    Field(wire, a.maxPlayers);
    Field(wire, a.currentPlayers);
    Field(wire, a.tcpPort);
    Field(wire, a.name);
    for (auto& u : a.user) Field(wire, u);
};

// A datagram: the magic in front of the fields.
template <typename T, typename Fields>
std::vector<uint8_t> EncodeDatagram(uint32_t magic, const T& value, Fields fields) {
    WireWriter w;
    w.U32(magic);
    fields(w, value);
    return std::move(w.Data());
}

// The magic is read inside the callback so that the exact-length test covers it too. A datagram of
// the right shape with another magic still fills *out, so its contents count only when the result
// is true.
template <typename T, typename Fields>
bool DecodeDatagram(const uint8_t* data, size_t size, uint32_t magic, T* out, Fields fields) {
    bool magicSeen = false;
    const bool whole = DecodeWhole(data, size, out, [&](WireReader& r, T& value) {
        magicSeen = r.U32() == magic;
        fields(r, value);
    });
    return whole && magicSeen;
}

}  // namespace

std::vector<uint8_t> EncodeGuid(const GUID& g) { return EncodeFields(g, kOneField); }

bool DecodeGuid(const std::vector<uint8_t>& body, GUID* out) {
    return DecodeWhole(body.data(), body.size(), out, kOneField);
}

std::vector<uint8_t> EncodeId(DWORD id) { return EncodeFields(id, kOneField); }

bool DecodeId(const std::vector<uint8_t>& body, DWORD* out) {
    return DecodeWhole(body.data(), body.size(), out, kOneField);
}

std::vector<uint8_t> EncodePlayer(const PlayerFrame& f) { return EncodeFields(f, kPlayerFields); }

bool DecodePlayer(const std::vector<uint8_t>& body, PlayerFrame* out) {
    return DecodeWhole(body.data(), body.size(), out, kPlayerFields);
}

std::vector<uint8_t> EncodePlayerId(const PlayerIdFrame& f) { return EncodeFields(f, kPlayerIdFields); }

bool DecodePlayerId(const std::vector<uint8_t>& body, PlayerIdFrame* out) {
    return DecodeWhole(body.data(), body.size(), out, kPlayerIdFields);
}

std::vector<uint8_t> EncodeData(const DataFrame& f) { return EncodeFields(f, kDataFields); }

bool DecodeData(const std::vector<uint8_t>& body, DataFrame* out) {
    return DecodeWhole(body.data(), body.size(), out, kDataFields);
}

std::vector<uint8_t> EncodeSession(const SessionFrame& f) { return EncodeFields(f, kSessionFields); }

bool DecodeSession(const std::vector<uint8_t>& body, SessionFrame* out) {
    return DecodeWhole(body.data(), body.size(), out, kSessionFields);
}

std::vector<uint8_t> EncodeEnumRequest(const EnumRequest& q) {
    return EncodeDatagram(kEnumRequestMagic, q, kEnumRequestFields);
}

bool DecodeEnumRequest(const uint8_t* data, size_t size, EnumRequest* out) {
    return DecodeDatagram(data, size, kEnumRequestMagic, out, kEnumRequestFields);
}

// The caller keeps the name within kMaxSessionName and the port nonzero, since DecodeEnumReply
// turns down anything else.
std::vector<uint8_t> EncodeEnumReply(const EnumReply& a) { return EncodeDatagram(kEnumReplyMagic, a, kEnumReplyFields); }

bool DecodeEnumReply(const uint8_t* data, size_t size, EnumReply* out) {
    // Decoded into a local first, so a reply refused for its magic, name or port leaves *out as it
    // was.
    EnumReply a;
    if (!DecodeDatagram(data, size, kEnumReplyMagic, &a, kEnumReplyFields)) return false;
    if (a.name.size() > kMaxSessionName || a.tcpPort == 0) return false;
    *out = std::move(a);
    return true;
}

}  // namespace dplay
