/*
 * Packs a player's name, nation and fleet into a fixed-size packet and unpacks one from a peer.
 * Read fills a local record and hands it over only after its bounds checks and IsValidFleet have
 * passed; Build checks that the ships fit, not how they are placed.
 */
#include "net/BeforeGameInfoPacket.h"

#include <algorithm>

#include "net/RemoteText.h"

namespace {

constexpr size_t kNationOffset = 31;
constexpr size_t kFleetOffset = 32;
constexpr int kFieldSide = 10;

// Takes a copy to sort, so cells may come in any order and the caller's order is kept. A single
// cell passes.
bool IsStraightShip(std::vector<uint8_t> cells) {
    std::sort(cells.begin(), cells.end());
    bool row = true, column = true;
    for (size_t i = 1; i < cells.size(); ++i) {
        int a = cells[i - 1], b = cells[i];
        // Cells 9 and 10 are consecutive but lie in rows 0 and 1, which the division tells apart.
        row = row && b == a + 1 && b / kFieldSide == a / kFieldSide;
        column = column && b == a + kFieldSide;
    }
    return row || column;
}

}  // namespace

std::vector<uint8_t> BeforeGameInfoPacket::Build(const BeforeGameInfo& info) {
    std::vector<uint8_t> packet(kSize, 0);
    // Cutting at 30 leaves offset 30 zero, the terminator Read insists on.
    size_t nameLength = std::min(info.playerName.size(), kNameLength);
    std::copy_n(info.playerName.begin(), nameLength, packet.begin());
    packet[kNationOffset] = info.nation;
    size_t at = kFleetOffset;
    for (size_t s = 0; s < info.ships.size() && s < kShips; ++s) {
        const std::vector<uint8_t>& cells = info.ships[s];
        if (cells.size() > 255 || kSize - at < 1 + cells.size()) return {};
        packet[at++] = uint8_t(cells.size());
        for (uint8_t c : cells) packet[at++] = c;
    }
    return packet;
}

bool BeforeGameInfoPacket::IsValidFleet(const std::vector<std::vector<uint8_t>>& ships) {
    std::vector<size_t> lengths;
    int owner[kFieldSide * kFieldSide];
    std::fill(std::begin(owner), std::end(owner), -1);
    for (size_t s = 0; s < ships.size(); ++s) {
        lengths.push_back(ships[s].size());
        for (uint8_t c : ships[s]) {
            // The range check comes first because c indexes owner.
            if (c >= kFieldSide * kFieldSide || owner[c] >= 0) return false;
            owner[c] = int(s);
        }
        if (ships[s].empty() || !IsStraightShip(ships[s])) return false;
    }
    std::sort(lengths.begin(), lengths.end());
    if (lengths != std::vector<size_t>{1, 1, 1, 1, 2, 2, 2, 3, 3, 4}) return false;
    for (int c = 0; c < kFieldSide * kFieldSide; ++c) {
        if (owner[c] < 0) continue;
        int x = c % kFieldSide, y = c / kFieldSide;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= kFieldSide || ny >= kFieldSide) continue;
                // The owner of a neighbour is a ship index or -1 for water. Ships at cells 0 and
                // 11 touch at a corner and are refused.
                int other = owner[nx + kFieldSide * ny];
                if (other >= 0 && other != owner[c]) return false;
            }
    }
    return true;
}

bool BeforeGameInfoPacket::Read(const uint8_t* packet, size_t size, BeforeGameInfo* out) {
    if (!packet || !out || size != kSize) return false;
    const uint8_t* end = std::find(packet, packet + kNameLength + 1, 0);
    if (end == packet + kNameLength + 1) return false;
    BeforeGameInfo info;
    info.playerName = RemoteText(std::string(packet, end), kNameLength);
    info.nation = packet[kNationOffset];
    if (info.nation >= kNations) return false;
    size_t at = kFleetOffset;
    for (size_t s = 0; s < kShips; ++s) {
        if (at >= kSize) return false;
        size_t length = packet[at++];
        if (length < 1 || length > 4 || kSize - at < length) return false;
        info.ships.emplace_back(packet + at, packet + at + length);
        at += length;
    }
    // Ten length bytes and 20 cells fill the 30 bytes from offset 32 exactly.
    if (at != kSize || !IsValidFleet(info.ships)) return false;
    *out = std::move(info);
    return true;
}
