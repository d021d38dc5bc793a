// Every texture of the game's texture table told by its pixels, to compare them across a restore
// or a new device; and wiped, as surfaces come back from a loss.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CTexManager6;

class TextureDigests {
public:
    // Per texture name, a digest of each mip level's RGBA8 rows, top level first; a texture the
    // manager lacks has none.
    static std::map<std::string, std::vector<uint64_t>> Take(CTexManager6& textures);
    // Zeroes every level of every texture of the table.
    static bool Wipe(CTexManager6& textures);
};
