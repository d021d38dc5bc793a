// What the texture manager accepts before the image library sees a byte of a file. The game
// ships uncompressed 32-bit DDS pictures (with or without alpha, optionally with their stored
// mip levels) and JPEG pictures; anything else is refused with the reason, so that no file can
// make the library guess a format, allocate without bound or read past the data.
#pragma once

#include <cstddef>
#include <string>

#include "platform/wintypes.h"

enum class TextureFileType { Dds, Jpeg };

// Neither side of a texture may be larger.
constexpr DWORD kMaxTextureSide = 4096;

// The file's type by its magic; a name ending in ".dds", ".jpg" or ".jpeg" must name that type.
// Checks the whole DDS header against the file (sizes, flags, pixel format, mip count, sides up to
// the cap, data length; no cube maps or volumes) and a JPEG's segments to its end marker (each
// within the file, the frame's sides up to the cap).
// False, with the reason in `error`, for anything else.
bool CheckTextureFile(const char* name, const BYTE* data, size_t size, TextureFileType& type, std::string& error);
