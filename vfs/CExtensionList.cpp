/*
 * Builds the scrambled extension block for the packer and matches names against an unscrambled
 * copy for the reader; both sides apply the same repeating XOR table.
 */
#include "vfs/CExtensionList.h"

#include <cstring>

namespace MelkVFS {

void CExtensionList::Set(const u8* data, u32 size) {
    m_pData.reset(size ? new u8[size] : nullptr);
    m_dwLength = size;
    for (u32 i = 0; i < size; ++i) m_pData[i] = data[i] ^ m_Scramble[i % kScrambleTableSize];
}

bool CExtensionList::Matches(const char* name) const {
    if (m_dwLength == 0) return true;
    const size_t nameLength = strlen(name);
    u32 pos = 0;
    while (pos < m_dwLength && m_pData[pos] != 0) {
        // A string that runs into the end of the block ends there.
        u32 end = pos;
        while (end < m_dwLength && m_pData[end] != 0) ++end;
        const size_t k = end - pos;
        // For "a.dds" and the stored "sdd", k is 3 and name[1] must be the dot; the loop then
        // compares from the name's end backwards.
        if (nameLength >= k + 1 && name[nameLength - k - 1] == '.') {
            bool equal = true;
            for (size_t i = 0; i < k && equal; ++i) equal = name[nameLength - 1 - i] == static_cast<char>(m_pData[pos + i]);
            if (equal) return true;
        }
        pos = end + 1;
    }
    return false;
}

std::vector<u8> CExtensionList::Build(const std::vector<std::string>& extensions,
                                      const std::array<u8, kScrambleTableSize>& scramble) {
    std::vector<u8> block;
    for (const std::string& extension : extensions) {
        block.insert(block.end(), extension.rbegin(), extension.rend());
        block.push_back(0);
    }
    // This closing zero also gives an empty list a length of 1, so Matches rejects every name
    // instead of accepting all.
    block.push_back(0);
    for (size_t i = 0; i < block.size(); ++i) block[i] ^= scramble[i % kScrambleTableSize];
    return block;
}

}  // namespace MelkVFS
