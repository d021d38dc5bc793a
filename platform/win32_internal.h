// Shared state of the Win32 stand-in: the handle table, the thread message queues and the lock
// that guards both. Internal to platform/.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/win32.h"

union SDL_Event;

namespace win32 {

// One lock for every kernel object, queue and window record: waits look at many objects at once,
// and nothing here is held for long. Window procedures and SDL are never called under it.
std::mutex& StateLock();
// Notified whenever an object becomes signalled or a message is queued.
std::condition_variable& StateChanged();

enum class ObjectType { Event, Thread, File, Mapping, Bitmap };

class KernelObject {
public:
    explicit KernelObject(ObjectType type) : m_type(type) {}
    virtual ~KernelObject() = default;
    ObjectType Type() const { return m_type; }
    // Waitable objects override both; called under StateLock.
    virtual bool IsSignalled() const { return false; }
    virtual void ConsumeSignal() {}
    virtual bool IsWaitable() const { return false; }

private:
    ObjectType m_type;
};

HANDLE AddHandle(std::shared_ptr<KernelObject> object);
// Null (and ERROR_INVALID_HANDLE) for an unknown handle or one of another type.
std::shared_ptr<KernelObject> FindHandle(HANDLE handle, ObjectType type);
// Any type; null and ERROR_INVALID_HANDLE when unknown.
std::shared_ptr<KernelObject> FindAnyHandle(HANDLE handle);
bool RemoveHandle(HANDLE handle);

template <class T>
std::shared_ptr<T> Find(HANDLE handle, ObjectType type) {
    return std::static_pointer_cast<T>(FindHandle(handle, type));
}

struct ThreadQueue {
    std::deque<MSG> messages;
    bool quitPending = false;
    int quitCode = 0;
};

// The queue of a thread, created when `create` is set; null when the thread has none.
// Called under StateLock.
std::shared_ptr<ThreadQueue> QueueOf(DWORD threadId, bool create);
// Drops a thread's queue when it ends, so posts to it fail. Called under StateLock.
void DropQueue(DWORD threadId);
// Queues a message for a thread and wakes its waits. Called under StateLock.
void Enqueue(ThreadQueue& queue, const MSG& msg);

// Shows or hides the system pointer by ShowCursor's count. A count set before video started
// waits for it: called again when video starts and for every new window.
void ApplyCursorCount();

// Fills time and pt of a message being queued.
void StampMessage(MSG& msg);

// Window side, used by the message functions.
bool IsWindowHandle(HWND hwnd);           // under StateLock
DWORD WindowThread(HWND hwnd);            // under StateLock; 0 when not a window
WNDPROC WindowProcedure(HWND hwnd);       // null when not a window
bool CurrentThreadOwnsSdlWindows();
void WakeSdlWait();
// Waits for SDL input up to `milliseconds` and reads it into the queues (window thread only).
void WaitForSdlEvents(DWORD milliseconds);
// Keeps the key table and the cursor position current for a message the thread takes.
void NoteTakenMessage(const MSG& msg);
void ForgetWindowMessages(HWND hwnd);     // under StateLock

// Window records, for the SDL event translation.
HWND WindowFromSdlId(uint32_t sdlWindowId);
HWND PrimaryWindow();                     // the newest window, or null
std::vector<HWND> AllWindows();
// Posts WM_ACTIVATEAPP when the state changes.
void SetWindowActive(HWND hwnd, bool active);
// Window pixels to display-mode pixels and back, through the letterbox.
bool MapWindowToMode(HWND hwnd, int windowX, int windowY, POINT* mode);
bool MapModeToWindow(HWND hwnd, int modeX, int modeY, int* windowX, int* windowY);
void TranslateSdlEvent(const SDL_Event& event);

}  // namespace win32
