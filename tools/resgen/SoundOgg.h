// Ogg Vorbis files of the synthesised sounds: encoding with libvorbisenc and decoding from
// memory with vorbisfile, the way the game reads them.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/resgen/SoundSynth.h"

namespace resgen {
namespace sound {

// Encodes 1 or 2 channels (`right` null for mono) at 44100 Hz; `serial` names the Ogg stream so
// that the bytes repeat from run to run. False when the encoder refuses.
bool EncodeOgg(const Mono& left, const Mono* right, float quality, int serial, std::vector<uint8_t>* file);

struct DecodedSound {
    int channels = 0;
    long rate = 0;
    std::vector<int16_t> samples;  // interleaved
    size_t Frames() const { return channels ? samples.size() / channels : 0; }
};

// False when vorbisfile cannot open or read the bytes.
bool DecodeOgg(const std::vector<uint8_t>& file, DecodedSound* sound);

}  // namespace sound
}  // namespace resgen
