// The handle table, the shared lock and the last-error value.
#include <unordered_map>

#include "platform/win32_internal.h"

namespace win32 {
namespace {

// Handles are small numbers, multiples of 4 as on the original, never addresses: a stale or
// invented handle is simply not found.
struct HandleTable {
    std::unordered_map<uintptr_t, std::shared_ptr<KernelObject>> objects;
    uintptr_t next = 0x1000;
};

// Never destroyed: a detached thread may still close a handle while the process exits.
HandleTable& Table() {
    static HandleTable* table = new HandleTable;
    return *table;
}

thread_local DWORD t_lastError = ERROR_SUCCESS;

}  // namespace

std::mutex& StateLock() {
    static std::mutex* lock = new std::mutex;
    return *lock;
}

std::condition_variable& StateChanged() {
    static std::condition_variable* changed = new std::condition_variable;
    return *changed;
}

HANDLE AddHandle(std::shared_ptr<KernelObject> object) {
    std::lock_guard<std::mutex> guard(StateLock());
    HandleTable& table = Table();
    uintptr_t key = table.next;
    table.next += 4;
    table.objects.emplace(key, std::move(object));
    return reinterpret_cast<HANDLE>(key);
}

std::shared_ptr<KernelObject> FindAnyHandle(HANDLE handle) {
    std::lock_guard<std::mutex> guard(StateLock());
    auto& objects = Table().objects;
    auto it = objects.find(reinterpret_cast<uintptr_t>(handle));
    if (it == objects.end()) {
        t_lastError = ERROR_INVALID_HANDLE;
        return nullptr;
    }
    return it->second;
}

std::shared_ptr<KernelObject> FindHandle(HANDLE handle, ObjectType type) {
    std::shared_ptr<KernelObject> object = FindAnyHandle(handle);
    if (object && object->Type() != type) {
        t_lastError = ERROR_INVALID_HANDLE;
        return nullptr;
    }
    return object;
}

bool RemoveHandle(HANDLE handle) {
    std::shared_ptr<KernelObject> released;  // destroyed outside the lock
    std::lock_guard<std::mutex> guard(StateLock());
    auto& objects = Table().objects;
    auto it = objects.find(reinterpret_cast<uintptr_t>(handle));
    if (it == objects.end()) return false;
    released = std::move(it->second);
    objects.erase(it);
    return true;
}

}  // namespace win32

DWORD GetLastError() { return win32::t_lastError; }

void SetLastError(DWORD code) { win32::t_lastError = code; }

BOOL CloseHandle(HANDLE handle) {
    if (!win32::RemoveHandle(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
