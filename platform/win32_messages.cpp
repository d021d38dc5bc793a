// Message queues: one per thread, holding the thread's own messages and those of its windows.
#include <algorithm>
#include <unordered_map>

#include "platform/win32_internal.h"
#include "platform/sdl_bridge.h"

namespace win32 {
namespace {

// Never destroyed, like the handle table: threads may post while the process exits.
std::unordered_map<DWORD, std::shared_ptr<ThreadQueue>>& Queues() {
    static auto* queues = new std::unordered_map<DWORD, std::shared_ptr<ThreadQueue>>;
    return *queues;
}

// A null hwnd lets through the messages of every window and the thread's own, while
// HWND_MESSAGE_THREAD keeps just those without a window. Filters 0 and 0 mean no range; otherwise
// both ends count, so 0x100 to 0x101 accepts exactly two message numbers.
bool Matches(const MSG& msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    if (hwnd == HWND_MESSAGE_THREAD) {
        if (msg.hwnd) return false;
    } else if (hwnd && msg.hwnd != hwnd) {
        return false;
    }
    if (filterMin == 0 && filterMax == 0) return true;
    return msg.message >= filterMin && msg.message <= filterMax;
}

// Locks StateLock itself, so a caller must not hold it already: the mutex is not recursive.
bool CheckWindowFilter(HWND hwnd) {
    if (!hwnd || hwnd == HWND_MESSAGE_THREAD) return true;
    std::lock_guard<std::mutex> guard(StateLock());
    if (IsWindowHandle(hwnd)) return true;
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
}

// Quit stays apart from Message because GetMessageA returns 0 for it, while PeekMessageA reports
// both as TRUE.
enum class Taken { None, Message, Quit };

// Under StateLock: the first matching message, else a pending quit.
Taken TakeLocked(ThreadQueue& queue, MSG* out, HWND hwnd, UINT filterMin, UINT filterMax, bool remove) {
    auto it = std::find_if(queue.messages.begin(), queue.messages.end(),
                           [&](const MSG& m) { return Matches(m, hwnd, filterMin, filterMax); });
    if (it != queue.messages.end()) {
        *out = *it;
        if (remove) queue.messages.erase(it);
        return Taken::Message;
    }
    // The quit is a flag and not a queue entry, so it surfaces once no queued message matches,
    // whatever the window or range filter asks for.
    if (queue.quitPending) {
        *out = MSG{};
        out->message = WM_QUIT;
        out->wParam = static_cast<WPARAM>(queue.quitCode);
        StampMessage(*out);
        if (remove) queue.quitPending = false;
        return Taken::Quit;
    }
    return Taken::None;
}

Taken Take(MSG* out, HWND hwnd, UINT filterMin, UINT filterMax, bool remove) {
    // Pumping comes first so that fresh SDL input is in the queues before the search, and outside
    // the lock because posting a message locks StateLock again.
    if (CurrentThreadOwnsSdlWindows()) PlatformPumpEvents();
    Taken taken;
    {
        std::lock_guard<std::mutex> guard(StateLock());
        // A thread's first look for a message creates its queue; from then on PostThreadMessageA
        // can reach it.
        taken = TakeLocked(*QueueOf(GetCurrentThreadId(), true), out, hwnd, filterMin, filterMax, remove);
    }
    if (taken == Taken::Message && remove) NoteTakenMessage(*out);
    return taken;
}

}  // namespace

// The shared pointer keeps a queue alive for a thread waiting on it even after DropQueue takes it
// out of the map.
std::shared_ptr<ThreadQueue> QueueOf(DWORD threadId, bool create) {
    auto& queues = Queues();
    auto it = queues.find(threadId);
    if (it != queues.end()) return it->second;
    if (!create) return nullptr;
    auto queue = std::make_shared<ThreadQueue>();
    queues.emplace(threadId, queue);
    return queue;
}

void DropQueue(DWORD threadId) { Queues().erase(threadId); }

void Enqueue(ThreadQueue& queue, const MSG& msg) {
    queue.messages.push_back(msg);
    // All threads share one condition variable, so notifying one could wake a thread whose
    // predicate still fails and leave the right one asleep.
    StateChanged().notify_all();
}

void ForgetWindowMessages(HWND hwnd) {
    for (auto& entry : Queues()) {
        auto& messages = entry.second->messages;
        messages.erase(std::remove_if(messages.begin(), messages.end(), [&](const MSG& m) { return m.hwnd == hwnd; }),
                       messages.end());
    }
}

}  // namespace win32

BOOL PeekMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (!msg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!win32::CheckWindowFilter(hwnd)) return FALSE;
    return win32::Take(msg, hwnd, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0) != win32::Taken::None;
}

// Returns 1 for a message, 0 for a quit and -1 for an error, so a loop that tests just for
// non-zero would carry on after a failure.
BOOL GetMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    if (!msg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    for (;;) {
        if (!win32::CheckWindowFilter(hwnd)) return -1;
        win32::Taken taken = win32::Take(msg, hwnd, filterMin, filterMax, true);
        if (taken != win32::Taken::None) return taken == win32::Taken::Message ? 1 : 0;
        // The window thread has to sleep inside SDL, or input would not wake it; other threads
        // sleep on the condition variable.
        if (win32::CurrentThreadOwnsSdlWindows()) {
            // Posts from other threads wake the SDL wait; the timeout only bounds a missed wake.
            win32::WaitForSdlEvents(100);
        } else {
            std::unique_lock<std::mutex> lock(win32::StateLock());
            auto queue = win32::QueueOf(GetCurrentThreadId(), true);
            // The lock is held from the test until the thread sleeps, so a message posted after
            // Take found nothing is either seen by the first test or wakes the wait.
            win32::StateChanged().wait(lock, [&] {
                return queue->quitPending ||
                       std::any_of(queue->messages.begin(), queue->messages.end(),
                                   [&](const MSG& m) { return win32::Matches(m, hwnd, filterMin, filterMax); });
            });
        }
    }
}

BOOL PostThreadMessageA(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg{};
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    win32::StampMessage(msg);
    {
        std::lock_guard<std::mutex> guard(win32::StateLock());
        // No queue is created for the target, so posting to a thread that has not yet looked for a
        // message or made a window fails.
        auto queue = win32::QueueOf(threadId, false);
        if (!queue) {
            SetLastError(ERROR_INVALID_THREAD_ID);
            return FALSE;
        }
        win32::Enqueue(*queue, msg);
    }
    win32::WakeSdlWait();
    return TRUE;
}

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Without a window this is a thread message to the caller itself, and fails like one if the
    // caller has no queue yet.
    if (!hwnd) return PostThreadMessageA(GetCurrentThreadId(), message, wParam, lParam);
    MSG msg{};
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    win32::StampMessage(msg);
    {
        std::lock_guard<std::mutex> guard(win32::StateLock());
        DWORD owner = win32::WindowThread(hwnd);
        if (owner == 0) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        win32::Enqueue(*win32::QueueOf(owner, true), msg);
    }
    win32::WakeSdlWait();
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    {
        std::lock_guard<std::mutex> guard(win32::StateLock());
        auto queue = win32::QueueOf(GetCurrentThreadId(), true);
        queue->quitPending = true;
        queue->quitCode = exitCode;
    }
    win32::StateChanged().notify_all();
}

// Thread messages have no window and so reach no procedure here; the loop that took them must
// handle them before dispatch.
LRESULT DispatchMessageA(const MSG* msg) {
    if (!msg || !msg->hwnd) return 0;
    WNDPROC proc = win32::WindowProcedure(msg->hwnd);
    return proc ? proc(msg->hwnd, msg->message, msg->wParam, msg->lParam) : 0;
}

// Calls the procedure directly on the calling thread, bypassing the queue, so the result is the
// procedure's own. StateLock must not be held.
LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC proc = win32::WindowProcedure(hwnd);
    if (!proc) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return proc(hwnd, message, wParam, lParam);
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || msg->message != WM_KEYDOWN) return FALSE;
    switch (msg->wParam) {
    case VK_BACK:
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
        // The control characters of these keys; both numbers are the same on the original.
        return PostMessageA(msg->hwnd, WM_CHAR, msg->wParam, msg->lParam);
    default:
        return FALSE;
    }
}
