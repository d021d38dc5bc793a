// The virtual file system: mount a folder or an archive, open files by name.
#pragma once

#include "vfs/CFile.h"
#include "vfs/CFileSystem.h"
#include "vfs/FilterSettings.h"
