/*
 * Writes, syncs and rereads a temporary file, then renames it over the target; each stage runs
 * only if the one before succeeded.
 */
#include "game/ReplacingFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

bool ReplacingFile::Write(const std::string& path, const void* data, size_t size)
{
    // A fresh file, never one found there: a link planted under the temporary name is removed,
    // not written through.
    const std::string temporary = path + ".tmp";
    unlink(temporary.c_str());
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
    std::FILE* file = fd >= 0 ? fdopen(fd, "wb") : nullptr;
    // Once fdopen succeeds the stream owns the descriptor, so it is closed by hand only when that
    // failed.
    if (fd >= 0 && file == nullptr) close(fd);
    bool ok = file != nullptr;
    if (ok) {
        ok = std::fwrite(data, 1, size, file) == size;
        // The call stands left of "&& ok" so that it runs even after an earlier failure; the
        // stream is thus always closed.
        ok = std::fflush(file) == 0 && ok;
        ok = fsync(fileno(file)) == 0 && ok;
        ok = std::fclose(file) == 0 && ok;
    }
    if (ok) {
        // One spare byte exposes a file that is too long: it would read size + 1 bytes, not size.
        std::vector<char> back(size + 1);
        std::FILE* check = std::fopen(temporary.c_str(), "rb");
        ok = check != nullptr && std::fread(back.data(), 1, back.size(), check) == size &&
             std::memcmp(back.data(), data, size) == 0;
        if (check != nullptr) std::fclose(check);
    }
    ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok && file != nullptr) std::remove(temporary.c_str());
    return ok;
}
