/*
 * Tests each directory entry by itself against the entry count or the data area size.
 */
#include "vfs/ArchiveCheck.h"

#include <cstring>

namespace MelkVFS {

bool CheckDirectory(const std::vector<SDirEntry>& directory, u64 dataAreaSize) {
    const u64 count = directory.size();
    if (count == 0) return true;
    if (!directory[0].isDirectory) return false;
    for (u64 i = 0; i < count; ++i) {
        const SDirEntry& entry = directory[i];
        if (i > 0 && memchr(entry.name, 0, sizeof(entry.name)) == nullptr) return false;
        if (entry.isDirectory) {
            // Adding in 64 bits keeps the sum from wrapping: in 32 bits, offset 0xFFFFFFF0 plus
            // size 0x20 would give 0x10 and pass.
            if (entry.size > 0 && (entry.offset < 1 || u64(entry.offset) + entry.size > count)) return false;
        } else if (u64(entry.offset) + entry.size > dataAreaSize) {
            return false;
        }
    }
    return true;
}

}  // namespace MelkVFS
