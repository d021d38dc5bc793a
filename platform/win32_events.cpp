// Events and the waits on events, threads and the thread's message queue.
#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/win32_internal.h"

namespace win32 {
namespace {

// Implements events and one wait loop that serves both object waits and message-queue waits.
// Signal states are read and changed under StateLock(); setting an event then notifies
// StateChanged(), on which threads inside Wait sleep, and a woken thread checks its own conditions
// again. SetEvent and ResetEvent share SetEventState, and the three wait functions differ only in
// the arguments they hand to Wait. Handles must be resolved before StateLock() is taken, because
// FindAnyHandle locks the same non-recursive mutex.
class EventObject : public KernelObject {
public:
    EventObject(bool manualReset, bool signalled)
        : KernelObject(ObjectType::Event), m_manualReset(manualReset), m_signalled(signalled) {}
    bool IsWaitable() const override { return true; }
    bool IsSignalled() const override { return m_signalled; }
    // Wait calls this under the lock once it succeeds, so an auto-reset event lets one waiter
    // through per signal, while a manual-reset event stays signalled until ResetEvent.
    void ConsumeSignal() override {
        if (!m_manualReset) m_signalled = false;
    }
    void Set(bool signalled) { m_signalled = signalled; }

private:
    bool m_manualReset;
    bool m_signalled;
};

BOOL SetEventState(HANDLE handle, bool signalled) {
    auto event = Find<EventObject>(handle, ObjectType::Event);
    if (!event) return FALSE;
    {
        std::lock_guard<std::mutex> guard(StateLock());
        event->Set(signalled);
    }
    // All waiters share one condition variable, so waking just one could pick a thread that waits
    // for something else. A reset can end no wait and needs no wake-up.
    if (signalled) StateChanged().notify_all();
    return TRUE;
}

// The common wait. `withMessages`: the calling thread's queue holding a message also ends it,
// with WAIT_OBJECT_0 + count.
DWORD Wait(DWORD count, const HANDLE* handles, bool waitAll, DWORD milliseconds, bool withMessages) {
    if ((count == 0 && !withMessages) || count > PLATFORM_MAX_WAIT_OBJECTS || (count > 0 && !handles)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    std::vector<std::shared_ptr<KernelObject>> objects;
    for (DWORD i = 0; i < count; ++i) {
        std::shared_ptr<KernelObject> object = FindAnyHandle(handles[i]);
        if (!object || !object->IsWaitable()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        if (waitAll && std::find(objects.begin(), objects.end(), object) != objects.end()) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return WAIT_FAILED;
        }
        objects.push_back(std::move(object));
    }

    // Fixed once before the loop, so wake-ups that satisfy nothing do not lengthen the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    const DWORD self = GetCurrentThreadId();
    std::unique_lock<std::mutex> lock(StateLock());
    std::shared_ptr<ThreadQueue> queue = withMessages ? QueueOf(self, true) : nullptr;
    for (;;) {
        if (waitAll && count > 0) {
            // Nothing is consumed until all are signalled, so a partial match takes no event away
            // from other waiters.
            bool all = std::all_of(objects.begin(), objects.end(), [](const auto& o) { return o->IsSignalled(); });
            if (all) {
                for (auto& object : objects) object->ConsumeSignal();
                return WAIT_OBJECT_0;
            }
        } else {
            for (DWORD i = 0; i < count; ++i) {
                if (objects[i]->IsSignalled()) {
                    objects[i]->ConsumeSignal();
                    return WAIT_OBJECT_0 + i;
                }
            }
        }
        // Objects are looked at first: in a wait for any of 2 objects, a signalled one gives index
        // 0 or 1, and only otherwise does a message give 2.
        if (queue && (!queue->messages.empty() || queue->quitPending)) return WAIT_OBJECT_0 + count;
        if (milliseconds == 0) return WAIT_TIMEOUT;
        if (milliseconds == INFINITE) {
            StateChanged().wait(lock);
        } else if (StateChanged().wait_until(lock, deadline) == std::cv_status::timeout) {
            milliseconds = 0;  // one last look, then time out
        }
    }
}

}  // namespace
}  // namespace win32

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCSTR) {
    return win32::AddHandle(std::make_shared<win32::EventObject>(manualReset != FALSE, initialState != FALSE));
}

BOOL SetEvent(HANDLE event) { return win32::SetEventState(event, true); }

BOOL ResetEvent(HANDLE event) { return win32::SetEventState(event, false); }

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    return win32::Wait(1, &handle, false, milliseconds, false);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
    return win32::Wait(count, handles, waitAll != FALSE, milliseconds, false);
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds,
                                DWORD wakeMask) {
    return win32::Wait(count, handles, waitAll != FALSE, milliseconds, wakeMask != 0);
}
