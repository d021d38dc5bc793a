// The path rules: '\' separates like '/', and a component missing under its exact name is
// matched without regard to case.
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/win32.h"

namespace {

// Turns paths written with either separator into ones the local file system can open, and hands
// paths back with '\'. PlatformResolvePath walks a path one component at a time, testing the exact
// name first and scanning the folder only when that name is missing. GetFileAttributesA looks at
// the disk through it, while GetFullPathNameA works on the text alone, plus the current directory
// for a relative path. The functions that fill a buffer return the length written, or the size
// needed, terminator included, when it does not fit.
bool Exists(const std::string& path) {
    struct stat info;
    // lstat looks at a link itself, so one whose target is missing still counts as an exact match.
    return lstat(path.c_str(), &info) == 0;
}

// The entry of `folder` equal to `name` without regard to case; the first in byte order when
// several differ only in case, so the choice does not depend on the directory's order.
bool FindCaseless(const std::string& folder, const std::string& name, std::string* found) {
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return false;
    bool any = false;
    while (dirent* entry = readdir(dir)) {
        if (strcasecmp(entry->d_name, name.c_str()) != 0) continue;
        if (!any || std::strcmp(entry->d_name, found->c_str()) < 0) *found = entry->d_name;
        any = true;
    }
    closedir(dir);
    return any;
}

std::string Slashes(LPCSTR path) {
    std::string result(path);
    for (char& c : result)
        if (c == '\\') c = '/';
    return result;
}

}  // namespace

// If the disk holds Data/maps, then data\MAPS\new.map becomes Data/maps/new.map: two components
// are matched by scanning, and the third is kept as given because nothing fits, so the result can
// name a file still to be created.
std::string PlatformResolvePath(LPCSTR path) {
    if (!path) return std::string();
    const std::string given = Slashes(path);
    std::string resolved = (!given.empty() && given[0] == '/') ? "/" : "";
    bool matching = true;  // once a component is missing, the rest cannot exist either
    size_t start = 0;
    while (start <= given.size()) {
        size_t end = given.find('/', start);
        if (end == std::string::npos) end = given.size();
        std::string component = given.substr(start, end - start);
        start = end + 1;
        if (component.empty()) continue;
        if (!resolved.empty() && resolved.back() != '/') resolved += '/';
        std::string candidate = resolved + component;
        std::string actual;
        if (matching && !Exists(candidate) && component != "." && component != "..") {
            if (FindCaseless(resolved, component, &actual)) candidate = resolved + actual;
            else matching = false;
        }
        resolved = candidate;
    }
    // The loop skips empty components, so a trailing separator has to be put back here.
    if (given.size() > 1 && given.back() == '/' && resolved.back() != '/') resolved += '/';
    return resolved;
}

DWORD GetFullPathNameA(LPCSTR path, DWORD bufferLength, LPSTR buffer, LPSTR* filePart) {
    if (!path || !*path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::filesystem::path native(Slashes(path));
    std::error_code error;
    if (native.is_relative()) native = std::filesystem::current_path(error) / native;
    if (error) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return 0;
    }
    std::string full = native.lexically_normal().string();
    for (char& c : full)
        if (c == '/') c = '\\';
    // For \game\save.dat, 14 characters long, a buffer of 14 returns 15 and stays untouched, as
    // does filePart; one of 15 returns 14.
    if (bufferLength <= full.size() || !buffer) return static_cast<DWORD>(full.size() + 1);
    std::memcpy(buffer, full.c_str(), full.size() + 1);
    if (filePart) {
        // A path that ends in a separator has no file part.
        size_t cut = full.find_last_of('\\');
        *filePart = (cut == full.size() - 1) ? nullptr : buffer + cut + 1;
    }
    return static_cast<DWORD>(full.size());
}

BOOL IsBadStringPtrA(LPCSTR str, UINT_PTR) { return str == nullptr ? TRUE : FALSE; }

DWORD GetFileAttributesA(LPCSTR path) {
    struct stat info;
    if (!path || stat(PlatformResolvePath(path).c_str(), &info) != 0) {
        SetLastError(path ? ERROR_FILE_NOT_FOUND : ERROR_INVALID_PARAMETER);
        return INVALID_FILE_ATTRIBUTES;
    }
    if (S_ISDIR(info.st_mode)) return FILE_ATTRIBUTE_DIRECTORY;
    // Only the owner's write bit decides. A directory has already been returned as just that, even
    // if it is read-only.
    return (info.st_mode & S_IWUSR) ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
}

DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer) {
    std::error_code error;
    std::string current = std::filesystem::current_path(error).string();
    if (error) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return 0;
    }
    for (char& c : current)
        if (c == '/') c = '\\';
    if (!buffer || size <= current.size()) return static_cast<DWORD>(current.size() + 1);
    std::memcpy(buffer, current.c_str(), current.size() + 1);
    return static_cast<DWORD>(current.size());
}
