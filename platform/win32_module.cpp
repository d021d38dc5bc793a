// The module, its environment and the empty registry.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/win32.h"

namespace {

// The one module: the executable. Its handle only has to be non-null and stable.
char g_module;

// Copies text into a caller's buffer of `size` characters: the length on success, else the size
// needed including the terminator.
DWORD CopyOut(const std::string& text, LPSTR buffer, DWORD size) {
    if (!buffer || size <= text.size()) return static_cast<DWORD>(text.size() + 1);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<DWORD>(text.size());
}

bool IsPredefinedKey(HKEY key) {
    uintptr_t value = reinterpret_cast<uintptr_t>(key);
    return value >= 0x80000000u && value <= 0x80000003u;
}

}  // namespace

DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) {
    if (module && module != GetModuleHandleA(nullptr)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    std::string path(4096, '\0');
    ssize_t length = readlink("/proc/self/exe", &path[0], path.size());
    if (length <= 0 || static_cast<size_t>(length) >= path.size()) {
        SetLastError(ERROR_GEN_FAILURE);
        return 0;
    }
    path.resize(static_cast<size_t>(length));
    for (char& c : path)
        if (c == '/') c = '\\';
    if (!buffer || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    if (size <= path.size()) {
        // Truncated, terminated, and said so, as on the original.
        std::memcpy(buffer, path.c_str(), size - 1);
        buffer[size - 1] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(path.size());
}

HMODULE GetModuleHandleA(LPCSTR moduleName) {
    if (moduleName) {
        SetLastError(ERROR_FILE_NOT_FOUND);  // no libraries are modules here
        return nullptr;
    }
    return reinterpret_cast<HMODULE>(&g_module);
}

DWORD GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size) {
    const char* value = name ? std::getenv(name) : nullptr;
    if (!value) {
        SetLastError(ERROR_ENVVAR_NOT_FOUND);
        return 0;
    }
    return CopyOut(value, buffer, size);
}

LONG RegOpenKeyExA(HKEY key, LPCSTR, DWORD, REGSAM, HKEY* result) {
    if (result) *result = nullptr;
    if (!result) return ERROR_INVALID_PARAMETER;
    return IsPredefinedKey(key) ? ERROR_FILE_NOT_FOUND : ERROR_INVALID_HANDLE;
}

LONG RegQueryValueExA(HKEY key, LPCSTR, LPDWORD, LPDWORD, LPBYTE, LPDWORD) {
    return IsPredefinedKey(key) ? ERROR_FILE_NOT_FOUND : ERROR_INVALID_HANDLE;
}

LONG RegCloseKey(HKEY key) { return IsPredefinedKey(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE; }
