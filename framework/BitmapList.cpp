/*
 * Keeps a doubly linked list of named bitmaps, loaded from the program's resources or from files
 * found along a search path. Adding looks the name up first, then loads the bitmap and links it at
 * the head; removing unlinks the entry and deletes its bitmap. Names are compared without regard
 * to case. The list owns its entries and handles, and whatever is left is freed at exit.
 */
#include "framework/BitmapList.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>


BitmapEntry* g_pBitmapList = nullptr;
const char g_szMediaFolder[] = "MEDIA\\";

namespace {

// Frees the list at exit, deleting every bitmap.
struct ListOwner {
    ~ListOwner() {
        while (g_pBitmapList) {
            // The link is saved first because the entry holding it is about to be deleted.
            BitmapEntry* next = g_pBitmapList->next;
            if (g_pBitmapList->bitmap) DeleteObject(g_pBitmapList->bitmap);
            delete g_pBitmapList;
            g_pBitmapList = next;
        }
    }
} g_listOwner;

// Accepts only names that stay below the folder they are joined to: no leading slash, no colon and
// no ".." part. "a\\..\\b.bmp" is refused, while "a..b.bmp" passes because the dots are not a
// whole part.
bool IsPlainRelativeName(const char* name) {
    if (!name[0] || name[0] == '\\' || name[0] == '/' || std::strchr(name, ':')) return false;
    const char* part = name;
    for (;;) {
        size_t length = std::strcspn(part, "\\/");
        if (length == 2 && part[0] == '.' && part[1] == '.') return false;
        if (!part[length]) return true;
        part += length + 1;
    }
}

// snprintf into the buffer; false when the result would not fit.
template <typename... Args>
bool Format(char* out, size_t size, const char* format, Args... args) {
    int n = std::snprintf(out, size, format, args...);
    // snprintf returns the length it wanted, without the terminator: in 8 bytes, 7 characters fit
    // and 8 do not.
    return n >= 0 && size_t(n) < size;
}

bool ReadSamplesPath(char* value, DWORD size) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\DirectX", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    // One byte is held back for the terminator written below.
    DWORD type = 0, length = size - 1;
    LONG result = RegQueryValueExA(key, "DX6SDK Samples Path", nullptr, &type, reinterpret_cast<BYTE*>(value), &length);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS) return false;
    value[length < size ? length : size - 1] = '\0';  // a stored string need not be terminated
    return true;
}

}  // namespace

bool FileExists(const char* path) {
    std::string native = PlatformResolvePath(path);
    // Only regular files: opening a FIFO or a device could block.
    struct stat info;
    if (stat(native.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    FILE* f = std::fopen(native.c_str(), "rb");
    return f && std::fclose(f) == 0;
}

// Tries the name as given, then under D3DPATH, then in two folders below the samples path; the
// first existing file wins. The buffer also holds failed candidates, so it is meaningful only on
// S_OK. subFolder is joined without a separator and must bring its own trailing backslash.
HRESULT FindMediaFile(const char* name, char* path, size_t pathSize, const char* subFolder) {
    if (!name || !path || pathSize == 0 || !IsPlainRelativeName(name)) return DDERR_NOTFOUND;
    if (Format(path, pathSize, "%s", name) && FileExists(path)) return S_OK;
    if (const char* env = std::getenv("D3DPATH")) {
        if (Format(path, pathSize, "%s\\%s", env, name) && FileExists(path)) return S_OK;
    }
    char samples[512];
    if (ReadSamplesPath(samples, sizeof samples)) {
        if (Format(path, pathSize, "%s\\D3DIM\\Media\\%s", samples, name) && FileExists(path)) return S_OK;
        if (Format(path, pathSize, "%s\\%s%s", samples, subFolder, name) && FileExists(path)) return S_OK;
    }
    return DDERR_NOTFOUND;
}

HRESULT LoadBitmapFile(BitmapEntry* entry) {
    if (!std::strchr(entry->name, '.')) return E_NOTIMPL;
    HINSTANCE module = GetModuleHandleA(nullptr);
    entry->bitmap = static_cast<HBITMAP>(LoadImageA(module, entry->name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (entry->bitmap) return S_OK;
    char path[MAX_PATH];
    // The search comes before the extension test, so a missing .tga gives DDERR_NOTFOUND and an
    // existing one E_NOTIMPL.
    if (FindMediaFile(entry->name, path, sizeof path, g_szMediaFolder) < 0) return DDERR_NOTFOUND;
    const char* extension = std::strrchr(entry->name, '.');
    if (lstrcmpiA(extension, ".bmp") != 0) return E_NOTIMPL;
    // The found path is tried as a resource name first, and only then read as a file.
    entry->bitmap = static_cast<HBITMAP>(LoadImageA(module, path, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!entry->bitmap)
        entry->bitmap = static_cast<HBITMAP>(
            LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    return entry->bitmap ? S_OK : DDERR_NOTFOUND;
}

BitmapEntry* FindBitmap(const char* name) {
    for (BitmapEntry* e = g_pBitmapList; e; e = e->next) {
        if (lstrcmpiA(e->name, name) == 0) return e;
    }
    return nullptr;
}

HRESULT AddBitmap(const char* name) {
    if (!name) return E_INVALIDARG;
    BitmapEntry probe{};
    // Copying at most size - 1 characters into a zeroed entry keeps the terminator. RemoveBitmap
    // cuts names the same way, so an overlong name still matches its stored form.
    std::strncpy(probe.name, name, sizeof probe.name - 1);
    // A name already in the list counts as success and is not loaded again.
    if (FindBitmap(probe.name)) return S_OK;
    auto* entry = new (std::nothrow) BitmapEntry(probe);
    if (!entry) return E_OUTOFMEMORY;
    if (LoadBitmapFile(entry) < 0) {
        delete entry;
        return E_FAIL;
    }
    // The new entry's prev stays null from the zeroed probe, which is how RemoveBitmap recognises
    // the head.
    entry->next = g_pBitmapList;
    if (g_pBitmapList) g_pBitmapList->prev = entry;
    g_pBitmapList = entry;
    return S_OK;
}

HRESULT RemoveBitmap(const char* name) {
    BitmapEntry probe{};
    if (name) std::strncpy(probe.name, name, sizeof probe.name - 1);
    BitmapEntry* entry = name ? FindBitmap(probe.name) : nullptr;
    if (!entry) return DDERR_NOTFOUND;
    if (entry->prev)
        entry->prev->next = entry->next;
    else
        g_pBitmapList = entry->next;
    if (entry->next) entry->next->prev = entry->prev;
    if (entry->bitmap) DeleteObject(entry->bitmap);
    delete entry;
    return S_OK;
}
