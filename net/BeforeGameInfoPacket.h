// The packet a player sends before the battle: name, nation and fleet, 62 bytes.
//   0  31  the name, at most 30 characters, zero-filled up to offset 30
//  31   1  the nation index (0..5)
//  32  30  ten ships in fleet order: u8 length L, then L cells, each x + 10·y
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct BeforeGameInfo {
    std::string playerName;
    uint8_t nation = 0;
    std::vector<std::vector<uint8_t>> ships;  // the cells of each ship, x + 10·y, in its cell order
};

class BeforeGameInfoPacket {
public:
    static constexpr size_t kSize = 62;
    static constexpr size_t kNameLength = 30;
    static constexpr size_t kShips = 10;
    static constexpr uint8_t kNations = 6;

    // The packet for the first ten ships; empty when those do not fit into it.
    static std::vector<uint8_t> Build(const BeforeGameInfo& info);
    // A packet from a peer. Refused (false, *out untouched) unless it is exactly kSize bytes with a
    // terminated name, a nation 0..5 and a fleet that could have been placed: one ship of 4
    // cells, two of 3, three of 2, four of 1, each along one row or column of the 10 × 10 field,
    // no two sharing or touching a cell, even at a corner. Name bytes outside 32..126 become '?'.
    static bool Read(const uint8_t* packet, size_t size, BeforeGameInfo* out);
    // The placement rule of Read, for a fleet from any source.
    static bool IsValidFleet(const std::vector<std::vector<uint8_t>>& ships);
};
