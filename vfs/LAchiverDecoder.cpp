#include "vfs/LAchiverDecoder.h"

#include <algorithm>
#include <cstring>

namespace MelkVFS {

namespace {

u32 ReadU32(const u8* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<u32>(p[3]) << 24); }

void WriteU32(u8* p, u32 v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<u8>(v >> (8 * i));
}

// liblzma never needs a dictionary larger than the output: a match cannot reach further back
// than the bytes produced so far. Capping it keeps a forged dictionary size from deciding the
// allocation.
const u32 kMinDictionary = 4096;

}  // namespace

LAchiverDecoder::LAchiverDecoder(const SFilterSettings& settings)
    : m_Stream(LZMA_STREAM_INIT), m_Extensions(settings.scramble) {}

LAchiverDecoder::~LAchiverDecoder() { lzma_end(&m_Stream); }

bool LAchiverDecoder::IsApplicable(const char* name) const {
    return name == nullptr || m_Extensions.Matches(name);
}

u32 LAchiverDecoder::GetWorkAreaSize() const {
    return m_bHasProperties ? 2u * (1846u + (768u << (m_lc + m_lp))) : 0u;
}

void LAchiverDecoder::SetProperties(u8 d) {
    if (d >= 225) return;
    m_pb = d / 45;
    m_lp = (d % 45) / 9;
    m_lc = d % 9;
    m_bHasProperties = true;
}

u32 LAchiverDecoder::Decode(const char* name, const u8* src, u32 srcSize, u8* dst, u32* dstSize) {
    if (!IsApplicable(name)) {
        *dstSize = 0;
        return 0;
    }
    if (srcSize < kLzmaHeaderSize || ReadU32(src + 9) != 0) {
        *dstSize = kUndecodableSize;
        return 0;
    }
    const u32 needed = ReadU32(src + 5);
    if (*dstSize < needed) {
        *dstSize = needed;
        return 0;
    }
    SetProperties(src[0]);
    if (!m_bHasProperties) return 0;

    // The stream's own header, with the properties in force and a bounded dictionary.
    u8 header[kLzmaHeaderSize];
    memcpy(header, src, kLzmaHeaderSize);
    header[0] = static_cast<u8>((m_pb * 5 + m_lp) * 9 + m_lc);
    WriteU32(header + 1, std::min(ReadU32(src + 1), std::max(needed, kMinDictionary)));
    if (!Run(header, src + kLzmaHeaderSize, srcSize - kLzmaHeaderSize, dst, *dstSize)) return 0;
    return static_cast<u32>(m_Stream.total_out);
}

bool LAchiverDecoder::Run(const u8* header, const u8* data, u32 dataSize, u8* dst, u32 capacity) {
    if (lzma_alone_decoder(&m_Stream, UINT64_MAX) != LZMA_OK) return false;
    m_Stream.next_out = dst;
    m_Stream.avail_out = capacity;
    m_Stream.next_in = header;
    m_Stream.avail_in = kLzmaHeaderSize;
    lzma_ret ret = lzma_code(&m_Stream, LZMA_RUN);
    if (ret != LZMA_OK && ret != LZMA_STREAM_END) return false;
    if (ret == LZMA_OK) {
        m_Stream.next_in = data;
        m_Stream.avail_in = dataSize;
        ret = lzma_code(&m_Stream, LZMA_FINISH);
    }
    // A stream that ends early, breaks off or fails its own checks is not a decoded member.
    return ret == LZMA_STREAM_END;
}

}  // namespace MelkVFS
