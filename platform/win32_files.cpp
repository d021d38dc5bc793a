// Files and memory-mapped files over POSIX descriptors.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>

#include "platform/win32_internal.h"

namespace win32 {
namespace {

// Carries out Win32 file and mapping calls on POSIX descriptors. CreateFileA opens a descriptor
// and stores it in the handle table as a Descriptor; the other file calls look it up with FindFile
// and hold a shared reference, so a CloseHandle on another thread cannot close it in mid-call.
// CreateFileMappingA turns a file into a MappingObject, and MapViewOfFileEx maps ranges of that
// and records them in g_views for UnmapViewOfFile. Failed system calls report through the
// last-error value, with errno translated here.
DWORD ErrorFromErrno(int error) {
    switch (error) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_FILE_EXISTS;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case ENOSPC: return ERROR_DISK_FULL;
    case EBADF: return ERROR_ACCESS_DENIED;  // a read on a write-only file, or the reverse
    case EINVAL: return ERROR_INVALID_PARAMETER;
    default: return ERROR_GEN_FAILURE;
    }
}

// Owns the descriptor: it is closed when the last shared reference goes, which may be later than
// the CloseHandle that removed the handle.
class Descriptor : public KernelObject {
public:
    Descriptor(ObjectType type, int fd) : KernelObject(type), m_fd(fd) {}
    ~Descriptor() override { close(m_fd); }
    int Fd() const { return m_fd; }

private:
    int m_fd;
};

// Holds a descriptor of its own, apart from the file's. Size and access are fixed at creation and
// bound every view made from it.
class MappingObject : public Descriptor {
public:
    MappingObject(int fd, uint64_t size, bool writable)
        : Descriptor(ObjectType::Mapping, fd), m_size(size), m_writable(writable) {}
    uint64_t Size() const { return m_size; }
    bool Writable() const { return m_writable; }

private:
    uint64_t m_size;
    bool m_writable;
};

// Views by address, so that UnmapViewOfFile knows their length and refuses other addresses.
std::mutex g_viewLock;
// Guarded by g_viewLock. The key is the start of the view, so a pointer into its middle is not
// found.
std::map<const void*, size_t> g_views;

std::shared_ptr<Descriptor> FindFile(HANDLE file) { return Find<Descriptor>(file, ObjectType::File); }

// Returns false so that a BOOL function can set the error and leave in one statement.
bool Fail(DWORD code) {
    SetLastError(code);
    return false;
}

}  // namespace
}  // namespace win32

HANDLE CreateFileA(LPCSTR path, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD disposition, DWORD, HANDLE) {
    if (!path || !*path) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    int flags = O_CLOEXEC;
    bool read = access & GENERIC_READ, write = access & GENERIC_WRITE;
    // Access with neither bit set still opens the file, read-only.
    flags |= (read && write) ? O_RDWR : (write ? O_WRONLY : O_RDONLY);
    switch (disposition) {
    // O_EXCL makes open itself fail with EEXIST if the file is there, so the check and the
    // creation are one atomic step.
    case CREATE_NEW: flags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: flags |= O_CREAT | O_TRUNC; break;
    case OPEN_EXISTING: break;
    case OPEN_ALWAYS: flags |= O_CREAT; break;
    case TRUNCATE_EXISTING: flags |= O_TRUNC; break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    // POSIX leaves O_TRUNC without write access unspecified, and it may empty the file, so
    // CREATE_ALWAYS and TRUNCATE_EXISTING both require GENERIC_WRITE.
    if ((flags & O_TRUNC) && !write) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const std::string native = PlatformResolvePath(path);
    struct stat info;
    // Must be asked before open, which may create the file; the answer decides the last-error
    // value at the end.
    bool existed = stat(native.c_str(), &info) == 0;
    if (existed && S_ISDIR(info.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);  // a directory is not a file
        return INVALID_HANDLE_VALUE;
    }
    int fd = open(native.c_str(), flags, 0666);
    if (fd < 0) {
        SetLastError(win32::ErrorFromErrno(errno));
        return INVALID_HANDLE_VALUE;
    }
    // Devices, pipes and the like are refused too. No Descriptor owns fd yet, so it has to be
    // closed by hand.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    HANDLE handle = win32::AddHandle(std::make_shared<win32::Descriptor>(win32::ObjectType::File, fd));
    bool reopened = existed && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS);
    // The call has succeeded either way; the last error only tells the caller whether
    // CREATE_ALWAYS or OPEN_ALWAYS met an existing file. It is set last so that nothing in between
    // overwrites it.
    SetLastError(reopened ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

// Loops because read may return less than asked. TRUE with a count below bytesToRead therefore
// means the end of the file was reached, and a count of 0 that it was already there.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, LPOVERLAPPED) {
    if (bytesRead) *bytesRead = 0;
    auto object = win32::FindFile(file);
    if (!object) return FALSE;
    if (!buffer && bytesToRead > 0) return win32::Fail(ERROR_INVALID_PARAMETER);
    DWORD total = 0;
    while (total < bytesToRead) {
        ssize_t got = read(object->Fd(), static_cast<char*>(buffer) + total, bytesToRead - total);
        // A signal arrived before any data was moved; the same read is tried again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return win32::Fail(win32::ErrorFromErrno(errno));
        if (got == 0) break;
        total += static_cast<DWORD>(got);
    }
    if (bytesRead) *bytesRead = total;
    return TRUE;
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten, LPOVERLAPPED) {
    if (bytesWritten) *bytesWritten = 0;
    auto object = win32::FindFile(file);
    if (!object) return FALSE;
    if (!buffer && bytesToWrite > 0) return win32::Fail(ERROR_INVALID_PARAMETER);
    DWORD total = 0;
    while (total < bytesToWrite) {
        ssize_t put = write(object->Fd(), static_cast<const char*>(buffer) + total, bytesToWrite - total);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) {
            // Earlier rounds may already have written data, so the count is reported even though
            // the call fails.
            if (bytesWritten) *bytesWritten = total;
            return win32::Fail(win32::ErrorFromErrno(errno));
        }
        total += static_cast<DWORD>(put);
    }
    if (bytesWritten) *bytesWritten = total;
    return TRUE;
}

DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh) {
    auto object = win32::FindFile(file);
    struct stat info;
    if (!object || fstat(object->Fd(), &info) != 0) {
        if (object) SetLastError(win32::ErrorFromErrno(errno));
        return INVALID_FILE_SIZE;
    }
    uint64_t size = static_cast<uint64_t>(info.st_size);
    // A file of 5 GiB is 0x140000000 bytes: the high half is 1 and the returned low half
    // 0x40000000.
    if (sizeHigh) *sizeHigh = static_cast<DWORD>(size >> 32);
    SetLastError(ERROR_SUCCESS);  // a low half of 0xFFFFFFFF is then a size, not an error
    return static_cast<DWORD>(size);
}

DWORD SetFilePointer(HANDLE file, LONG distanceLow, LPLONG distanceHigh, DWORD method) {
    auto object = win32::FindFile(file);
    if (!object) return INVALID_SET_FILE_POINTER;
    int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR : method == FILE_END ? SEEK_END : -1;
    if (whence < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    // With distanceHigh the two halves form one signed 64-bit number: high -1 and low -16 give
    // -16, but high 0 and low -16 give 4294967280. Without it the low half alone is signed. The
    // casts to uint32_t keep a negative low half from spilling into the high one.
    int64_t distance = distanceHigh
                           ? static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(*distanceHigh)) << 32) |
                                                  static_cast<uint32_t>(distanceLow))
                           : distanceLow;
    // Turns each method into an absolute base, so that a target before the start of the file can
    // be told apart as ERROR_NEGATIVE_SEEK.
    off_t base = whence == SEEK_SET ? 0 : lseek(object->Fd(), 0, whence);
    if (base < 0 || base + distance < 0) {
        SetLastError(ERROR_NEGATIVE_SEEK);
        return INVALID_SET_FILE_POINTER;
    }
    off_t position = lseek(object->Fd(), base + distance, SEEK_SET);
    if (position < 0) {
        SetLastError(win32::ErrorFromErrno(errno));
        return INVALID_SET_FILE_POINTER;
    }
    if (distanceHigh) *distanceHigh = static_cast<LONG>(static_cast<uint64_t>(position) >> 32);
    // A low half of 0xFFFFFFFF equals INVALID_SET_FILE_POINTER; the cleared error marks it as a
    // position.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(position);
}

BOOL DeleteFileA(LPCSTR path) {
    if (!path) return win32::Fail(ERROR_INVALID_PARAMETER);
    const std::string native = PlatformResolvePath(path);
    struct stat info;
    if (stat(native.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return win32::Fail(ERROR_ACCESS_DENIED);
    // Only the name goes at once; descriptors and views still open on the file keep its data
    // alive.
    if (unlink(native.c_str()) != 0) return win32::Fail(win32::ErrorFromErrno(errno));
    return TRUE;
}

HANDLE CreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES, DWORD protect, DWORD maxSizeHigh, DWORD maxSizeLow,
                          LPCSTR) {
    auto object = win32::FindFile(file);
    if (!object) return nullptr;
    if (protect != PAGE_READONLY && protect != PAGE_READWRITE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    struct stat info;
    if (fstat(object->Fd(), &info) != 0) {
        SetLastError(win32::ErrorFromErrno(errno));
        return nullptr;
    }
    uint64_t fileSize = static_cast<uint64_t>(info.st_size);
    uint64_t size = (static_cast<uint64_t>(maxSizeHigh) << 32) | maxSizeLow;
    // A maximum size of zero means the file's present size.
    if (size == 0) size = fileSize;
    if (size == 0) {
        SetLastError(ERROR_FILE_INVALID);  // nothing to map
        return nullptr;
    }
    const bool writable = protect == PAGE_READWRITE;
    if (size > fileSize) {
        // A writable mapping grows its file; a read-only one cannot reach past the end.
        if (!writable || ftruncate(object->Fd(), static_cast<off_t>(size)) != 0) {
            SetLastError(writable ? win32::ErrorFromErrno(errno) : ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
    }
    // The mapping gets its own descriptor, so the caller may close the file handle and still map
    // views. This form of duplication also keeps the close-on-exec flag, which a plain dup would
    // drop.
    int fd = fcntl(object->Fd(), F_DUPFD_CLOEXEC, 0);
    if (fd < 0) {
        SetLastError(win32::ErrorFromErrno(errno));
        return nullptr;
    }
    return win32::AddHandle(std::make_shared<win32::MappingObject>(fd, size, writable));
}

LPVOID MapViewOfFileEx(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow, SIZE_T bytes,
                       LPVOID baseAddress) {
    auto object = win32::Find<win32::MappingObject>(mapping, win32::ObjectType::Mapping);
    if (!object) return nullptr;
    const uint64_t offset = (static_cast<uint64_t>(offsetHigh) << 32) | offsetLow;
    const bool write = access & FILE_MAP_WRITE;
    if (baseAddress || (!(access & (FILE_MAP_READ | FILE_MAP_WRITE)))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Offsets must be multiples of 64 KiB, so 4096 is refused although it may be a whole page to
    // mmap.
    if (offset % 65536 != 0) {
        SetLastError(ERROR_MAPPED_ALIGNMENT);
        return nullptr;
    }
    // The offset is tested first so that Size() - offset cannot wrap, and no sum is formed that
    // could overflow. With size 100000 and offset 65536, 34464 bytes remain: a request for 40000
    // fails, and one for 0 maps all 34464.
    if (offset >= object->Size() || (bytes != 0 && bytes > object->Size() - offset) || (write && !object->Writable())) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    size_t length = bytes != 0 ? bytes : static_cast<size_t>(object->Size() - offset);
    // FILE_MAP_WRITE alone gives a readable view as well. MAP_SHARED carries writes through to the
    // file, and the view stays valid after the mapping handle is closed.
    void* view = mmap(nullptr, length, PROT_READ | (write ? PROT_WRITE : 0), MAP_SHARED, object->Fd(),
                      static_cast<off_t>(offset));
    if (view == MAP_FAILED) {
        SetLastError(win32::ErrorFromErrno(errno));
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(win32::g_viewLock);
    win32::g_views[view] = length;
    return view;
}

LPVOID MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow, SIZE_T bytes) {
    return MapViewOfFileEx(mapping, access, offsetHigh, offsetLow, bytes, nullptr);
}

BOOL UnmapViewOfFile(LPCVOID address) {
    size_t length;
    {
        std::lock_guard<std::mutex> guard(win32::g_viewLock);
        auto it = win32::g_views.find(address);
        if (it == win32::g_views.end()) return win32::Fail(ERROR_INVALID_ADDRESS);
        length = it->second;
        // Erased before munmap: once the range is free, another thread may be given the same
        // address and record it, and a later erase would remove that new entry.
        win32::g_views.erase(it);
    }
    munmap(const_cast<void*>(address), length);
    return TRUE;
}
