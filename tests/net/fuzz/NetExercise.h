// Drives the readers of a peer's bytes over arbitrary input, as the fuzz targets and the corpus
// replays do. Each aborts when a reader accepts bytes that do not survive being written again
// and read back; each returns how many messages it accepted.
#pragma once

#include <cstddef>
#include <cstdint>

// The session stand-in: the input as a connection's receive buffer, cut into frames and each body
// decoded by its type, and the input as an enumeration datagram.
size_t ExerciseWire(const uint8_t* data, size_t size);
// The packet of name, nation and fleet before the battle.
size_t ExercisePacket(const uint8_t* data, size_t size);
// A wrapper's decode of what its receive thread hands it. The first byte chooses a system or a
// user message; a system message's name pointers are set from the next two bytes, when those are
// offsets inside it.
size_t ExerciseMessage(const uint8_t* data, size_t size);
