/*
 * Supplies the built-in key and table and replaces either from text. Each setter checks its whole
 * input before it assigns, so a refused value leaves the old one in force.
 */
#include "vfs/FilterSettings.h"

#include <cstring>

namespace MelkVFS {

namespace {

const char kDefaultXorKey[] = "Brine&Salt!";
const std::array<u8, kScrambleTableSize> kDefaultScramble = {
    0x5a, 0xc3, 0x17, 0x8e, 0x2b, 0xf4, 0x69, 0xd0, 0x3c, 0xa5, 0x71, 0x0e, 0xb9, 0x46, 0xe2, 0x9d};

const size_t kMaxXorKeyLength = 64;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

SFilterSettings SFilterSettings::Defaults() {
    SFilterSettings settings;
    settings.xorKey = kDefaultXorKey;
    settings.scramble = kDefaultScramble;
    return settings;
}

bool SFilterSettings::SetXorKey(const char* text) {
    if (!text) return false;
    // Looking one byte past the limit tells a 64-byte key from a longer one without scanning the
    // rest.
    size_t length = strnlen(text, kMaxXorKeyLength + 1);
    if (length == 0 || length > kMaxXorKeyLength) return false;
    xorKey.assign(text, length);
    return true;
}

bool SFilterSettings::SetScrambleTable(const char* hex) {
    if (!hex || strnlen(hex, 2 * kScrambleTableSize + 1) != 2 * kScrambleTableSize) return false;
    std::array<u8, kScrambleTableSize> table;
    for (u32 i = 0; i < kScrambleTableSize; ++i) {
        int high = HexDigit(hex[2 * i]);
        int low = HexDigit(hex[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        // Two digits make one byte, high digit first: "1F" gives 1 * 16 + 15 = 31.
        table[i] = static_cast<u8>(high * 16 + low);
    }
    scramble = table;
    return true;
}

}  // namespace MelkVFS
