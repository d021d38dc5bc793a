// Encodes one buffer as an LZMA-alone stream whose header carries the real unpacked size.
#pragma once

#include <cstdint>
#include <vector>

namespace vfspack {

// preset: 0 (fastest) to 9 (smallest). False when liblzma fails.
bool LzmaAloneEncode(const std::vector<uint8_t>& plain, uint32_t preset, std::vector<uint8_t>* stream);

}  // namespace vfspack
