#include <cstdlib>

#include "NetExercise.h"
#include "net/BeforeGameInfoPacket.h"

size_t ExercisePacket(const uint8_t* data, size_t size) {
    BeforeGameInfo info;
    if (!BeforeGameInfoPacket::Read(data, size, &info)) return 0;
    // An accepted packet holds a fleet that could be placed, and writes back to a packet that
    // reads as the same.
    if (!BeforeGameInfoPacket::IsValidFleet(info.ships) || info.nation >= BeforeGameInfoPacket::kNations) abort();
    std::vector<uint8_t> again = BeforeGameInfoPacket::Build(info);
    BeforeGameInfo back;
    if (!BeforeGameInfoPacket::Read(again.data(), again.size(), &back)) abort();
    if (back.playerName != info.playerName || back.nation != info.nation || back.ships != info.ships) abort();
    return 1;
}
