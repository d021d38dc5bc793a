// DDS files of uncompressed 32-bit A8R8G8B8 pictures, optionally with their mip chain, and the
// header check used on the written files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/resgen/TextureImage.h"

namespace resgen {

struct DdsInfo {
    int width = 0, height = 0;
    int mipLevels = 1;   // 1: the picture alone
    bool alpha = false;  // the pixel format carries an alpha mask
};

// With mips, the chain halves each side (never below 1) down to 1 x 1, box-filtered.
std::vector<uint8_t> EncodeDds(const TextureImage& image, bool mips);

// Checks magic, header sizes and flags, the 32-bit RGB(A) format and that the data covers every
// level. False with a reason otherwise.
bool ReadDdsInfo(const std::vector<uint8_t>& file, DdsInfo& info, std::string& error);

}  // namespace resgen
