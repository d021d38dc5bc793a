// The whole-format check an archive passes at mount: nothing the directory says may lead a
// lookup or an open outside the directory or outside the file.
#pragma once

#include <vector>

#include "vfs/ArchiveFormat.h"

namespace MelkVFS {

// True when the root (entry 0, if any) is a directory, every child run lies inside the
// directory and never includes the root, every name field holds its terminator, and every
// file's bytes lie inside a data area of dataAreaSize bytes.
bool CheckDirectory(const std::vector<SDirEntry>& directory, u64 dataAreaSize);

}  // namespace MelkVFS
