// The extension list of a filter's parameter block: zero-terminated strings ended by an empty
// one, each an extension without its dot and with its characters reversed ("dds" is "sdd"),
// stored scrambled with the parameter table.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "vfs/FilterSettings.h"
#include "vfs/VfsTypes.h"

namespace MelkVFS {

class CExtensionList {
public:
    explicit CExtensionList(const std::array<u8, kScrambleTableSize>& scramble) : m_Scramble(scramble) {}

    // Keeps an unscrambled copy of the stored block.
    void Set(const u8* data, u32 size);
    // A list never set matches every name; otherwise the name must end in '.' and one of the
    // listed extensions (case counts). Scanning never passes the end of the block.
    bool Matches(const char* name) const;
    u32 GetLength() const { return m_dwLength; }

    // The stored (scrambled) block that lists `extensions` (given without dots, in order).
    static std::vector<u8> Build(const std::vector<std::string>& extensions,
                                 const std::array<u8, kScrambleTableSize>& scramble);

private:
    std::unique_ptr<u8[]> m_pData;
    u32 m_dwLength = 0;
    std::array<u8, kScrambleTableSize> m_Scramble;
};

}  // namespace MelkVFS
