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

}  // namespace dplay
