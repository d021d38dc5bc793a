// The archive file layout: a 24-byte header, an optional filter block (GUID, parameter size,
// scrambled parameter block), the stored directory of 48-byte entries, then the data area.
// All integers are little-endian; member offsets count from the start of the data area, which
// lies directly behind the stored directory.
#pragma once

#include "vfs/VfsTypes.h"

namespace MelkVFS {

const char kArchiveMagic[8] = {'M', 'e', 'l', 'k', 'V', 'F', 'S', '\0'};

// Longest name a directory entry holds; the 35th byte of the field is its terminator.
const u32 kMaxNameLength = 34;

// Bytes of the filter block that follows the header when the filter flag is set: GUID and
// parameter size, before the parameter block itself.
const u32 kFilterBlockSize = 16 + 4;

// No member or directory is decoded into more than this many bytes: a size announced by a
// broken or hostile archive must not decide how much memory the game takes.
const u32 kMaxDecodedSize = 256u * 1024u * 1024u;

#pragma pack(push, 1)
struct SArchiveHeader {
    char magic[8];
    u32 directoryOffset;  // absolute position of the stored directory
    u32 directorySize;    // stored (possibly encoded) directory bytes
    u32 filterFlag;       // non-zero: the filter block follows this header
    u32 reserved;
};

struct SDirEntry {
    char name[kMaxNameLength + 1];  // zero-terminated, no separators
    u8 isDirectory;                 // 0 file, anything else directory
    u32 reserved;
    u32 size;    // file: stored bytes; directory: number of children
    u32 offset;  // file: offset in the data area; directory: index of the first child
};
#pragma pack(pop)

static_assert(sizeof(SArchiveHeader) == 24, "archive header is 24 bytes");
static_assert(sizeof(SDirEntry) == 48, "directory entry is 48 bytes");

}  // namespace MelkVFS
