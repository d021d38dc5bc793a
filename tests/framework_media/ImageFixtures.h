// Small image files made in memory for the texture tests and the load benchmark.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/ddraw.h"

namespace fixtures {

// ARGB of pixel (x, y) of mip level `level`, y = 0 at the top of the picture.
using PixelFunction = std::function<uint32_t(int x, int y, int level)>;

// An uncompressed 32-bit .dds, top row first, with `storedLevels` levels in the file (1: no mip
// levels beyond the top) and an alpha channel when asked.
std::vector<uint8_t> MakeDds(int width, int height, int storedLevels, bool alpha, const PixelFunction& pixel);

// A .jpg written by the image library from pixels given top row first (the library must be
// initialised).
std::vector<uint8_t> MakeJpeg(int width, int height, const PixelFunction& pixel);

// A DirectDraw pixel format of the given flags, bit count and masks.
DDPIXELFORMAT PixelFormat(DWORD flags, DWORD bits, DWORD r, DWORD g, DWORD b, DWORD a);

}  // namespace fixtures
