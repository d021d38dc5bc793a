// File helpers of the file system: whole reads and errors as HRESULTs.
#pragma once

#include "vfs/VfsTypes.h"

namespace MelkVFS {

// The HRESULT of a short read (end of file).
const HRESULT kHrEndOfFile = static_cast<HRESULT>(0x80070026u);
// The HRESULT of mapping an empty file.
const HRESULT kHrEmptyMapping = static_cast<HRESULT>(0x800703EEu);

// Win32 error codes below 1 pass unchanged; others become 0x80070000 | (code & 0xFFFF).
HRESULT HResultFromWin32(u32 code);
// The last POSIX error (errno) as the nearest Win32 error, made an HRESULT.
HRESULT HResultFromLastError();
// Reads exactly count bytes, or fails (kHrEndOfFile when the file ends first).
HRESULT ReadExact(int fd, void* buffer, u32 count);

}  // namespace MelkVFS
