// Integer names used throughout the file system and its filters.
#pragma once

#include <cstdint>

#include "platform/wintypes.h"

namespace MelkVFS {

typedef uint8_t u8;
typedef uint16_t u16;
typedef uint32_t u32;
typedef uint64_t u64;

}  // namespace MelkVFS
