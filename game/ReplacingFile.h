// Saving a file so that a failure never leaves it half written: the data go to a fresh temporary
// file beside it, which is synced, read back and only then renamed over the old file.
#pragma once

#include <cstddef>
#include <string>

class ReplacingFile {
public:
    // True when `path` now holds exactly the data; on failure the old file is left as it was and
    // no temporary file stays behind.
    static bool Write(const std::string& path, const void* data, size_t size);
};
