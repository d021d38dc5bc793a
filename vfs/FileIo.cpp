#include "vfs/FileIo.h"

#include <cerrno>
#include <unistd.h>

namespace MelkVFS {

namespace {

u32 Win32ErrorFromErrno(int error) {
    switch (error) {
    case 0: return 0;
    case ENOENT: return 2;    // file not found
    case ENOTDIR: return 3;   // path not found
    case EMFILE:
    case ENFILE: return 4;    // too many open files
    case EACCES:
    case EPERM:
    case EISDIR: return 5;    // access denied
    case EBADF: return 6;     // invalid handle
    case ENOMEM: return 8;    // not enough memory
    case EINVAL: return 87;   // invalid parameter
    case ENAMETOOLONG: return 206;
    case EFBIG:
    case EOVERFLOW: return 223;  // file too large
    default: return 31;       // device not functioning
    }
}

}  // namespace

HRESULT HResultFromWin32(u32 code) {
    if (static_cast<int32_t>(code) < 1) return static_cast<HRESULT>(code);
    return static_cast<HRESULT>(0x80070000u | (code & 0xFFFFu));
}

HRESULT HResultFromLastError() { return HResultFromWin32(Win32ErrorFromErrno(errno)); }

HRESULT ReadExact(int fd, void* buffer, u32 count) {
    u8* out = static_cast<u8*>(buffer);
    u32 done = 0;
    while (done < count) {
        ssize_t got = read(fd, out + done, count - done);
        if (got < 0) {
            if (errno == EINTR) continue;
            return HResultFromLastError();
        }
        if (got == 0) return kHrEndOfFile;
        done += static_cast<u32>(got);
    }
    return S_OK;
}

}  // namespace MelkVFS
