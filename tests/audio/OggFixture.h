// Ogg Vorbis files made in the test, and the PCM that vorbisfile decodes from them.
#pragma once

#include <cstdint>
#include <vector>

// A sine of `frames` frames (the same on every channel), encoded at a fixed quality.
std::vector<uint8_t> EncodeSine(long rate, int channels, long frames, double hertz, double amplitude);

// The 16-bit PCM the whole file decodes to (interleaved).
std::vector<int16_t> DecodeAll(const std::vector<uint8_t>& ogg);
