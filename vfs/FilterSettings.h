// The two values shared by the archive tool and the reader: the XOR key of the crypto filter
// and the table that scrambles the filter's parameter block. Both have built-in defaults and can
// be replaced by settings (the game's settings file, the tool's options). They only obscure the
// data; anyone holding the program can recover them. Never log them.
#pragma once

#include <array>
#include <string>

#include "vfs/VfsTypes.h"

namespace MelkVFS {

const u32 kScrambleTableSize = 16;

struct SFilterSettings {
    std::string xorKey;                          // non-empty; used byte by byte, repeating
    std::array<u8, kScrambleTableSize> scramble;  // parameter byte i is XORed with scramble[i % 16]

    // The values every archive uses unless a setting says otherwise.
    static SFilterSettings Defaults();

    // Replaces the key with `text` (1 to 64 bytes); false, and no change, otherwise.
    bool SetXorKey(const char* text);
    // Replaces the table with 32 hexadecimal digits (either case, nothing else); false, and no
    // change, otherwise.
    bool SetScrambleTable(const char* hex);
};

}  // namespace MelkVFS
