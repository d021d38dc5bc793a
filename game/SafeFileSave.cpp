#include "game/SafeFileSave.h"

#include <fcntl.h>
#include <unistd.h>

bool SaveFileSafely(const std::string& path, const std::function<bool(std::FILE*)>& write,
                    const std::function<bool(const std::string&)>& verify)
{
    // A fresh file, never one found there: a link planted under the temporary name is removed,
    // not written through.
    const std::string temporary = path + ".tmp";
    unlink(temporary.c_str());
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
    if (fd < 0) return false;
    std::FILE* file = fdopen(fd, "wb");
    if (file == nullptr) {
        close(fd);
        unlink(temporary.c_str());
        return false;
    }
    bool ok = write(file);
    ok = std::fflush(file) == 0 && ok;
    ok = fsync(fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    ok = ok && verify(temporary) && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) unlink(temporary.c_str());
    return ok;
}
