/*
 * Output is exactly as long as the input, so a call with a smaller *dstSize learns the size
 * without decoding.
 */
#include "vfs/LCryptoDecoder.h"

namespace MelkVFS {

// The fallback keeps m_Key non-empty: with length 0, j in Decode would never wrap and would run
// past the key.
LCryptoDecoder::LCryptoDecoder(const SFilterSettings& settings)
    : m_Key(settings.xorKey.empty() ? SFilterSettings::Defaults().xorKey : settings.xorKey),
      m_Extensions(settings.scramble) {}

u32 LCryptoDecoder::Decode(const char*, const u8* src, u32 srcSize, u8* dst, u32* dstSize) {
    if (*dstSize < srcSize) {
        *dstSize = srcSize;
        return 0;
    }
    const size_t keyLength = m_Key.size();
    size_t j = 0;
    for (u32 i = 0; i < srcSize; ++i) {
        dst[i] = src[i] ^ static_cast<u8>(m_Key[j]);
        if (++j == keyLength) j = 0;
    }
    *dstSize = srcSize;
    return srcSize;
}

bool LCryptoDecoder::IsApplicable(const char* name) const {
    return name == nullptr || m_Extensions.Matches(name);
}

}  // namespace MelkVFS
