// Threads, thread ids and critical sections.
#include <atomic>
#include <thread>

#include "platform/win32_internal.h"

namespace win32 {
namespace {

// Runs each new thread through RunThread, which shares a ThreadState with the ThreadObject behind
// the handle, so either may go first. Suspension, abandonment and completion are fields of that
// state, guarded by StateLock once the thread exists, and waits for them sleep on StateChanged.
// Ids come from one counter: CreateThread reserves one for a new thread, and other threads draw
// theirs on first asking. Critical sections stand apart, each holding a recursive mutex on the
// heap between initialisation and deletion.
std::atomic<DWORD> g_nextThreadId{1};

// Gives every thread an id the first time it asks, and drops its message queue when it ends,
// whoever started it.
struct ThreadIdentity {
    // 0 means no id yet, which is why the counter starts at 1.
    DWORD id = 0;
    ~ThreadIdentity() {
        if (id == 0) return;
        std::lock_guard<std::mutex> guard(StateLock());
        DropQueue(id);
    }
};
thread_local ThreadIdentity t_identity;

// What the running thread and its handle share.
struct ThreadState {
    DWORD id = 0;
    DWORD suspendCount = 0;
    bool abandoned = false;  // closed before it was ever resumed: it never runs
    bool finished = false;
    DWORD exitCode = STILL_ACTIVE;
};

class ThreadObject : public KernelObject {
public:
    explicit ThreadObject(std::shared_ptr<ThreadState> state)
        : KernelObject(ObjectType::Thread), m_state(std::move(state)) {}
    // Takes StateLock, so the last reference to a thread object must not be dropped while holding
    // it. A running thread is left alone; one still suspended is told to give up, since no handle
    // is left to resume it.
    ~ThreadObject() override {
        {
            std::lock_guard<std::mutex> guard(StateLock());
            if (m_state->suspendCount > 0) m_state->abandoned = true;
        }
        StateChanged().notify_all();
    }
    bool IsWaitable() const override { return true; }
    bool IsSignalled() const override { return m_state->finished; }
    ThreadState& State() { return *m_state; }

private:
    std::shared_ptr<ThreadState> m_state;
};

void RunThread(std::shared_ptr<ThreadState> state, LPTHREAD_START_ROUTINE start, LPVOID param) {
    // Set before the start routine runs, so that GetCurrentThreadId there returns the id
    // CreateThread reserved.
    t_identity.id = state->id;
    {
        std::unique_lock<std::mutex> lock(StateLock());
        StateChanged().wait(lock, [&] { return state->suspendCount == 0 || state->abandoned; });
        if (state->abandoned) {
            state->finished = true;
            return;
        }
    }
    DWORD code = start(param);
    {
        std::lock_guard<std::mutex> guard(StateLock());
        // The queue goes in the same locked step that marks the thread finished, so whoever sees
        // it finished also sees posts to it fail.
        DropQueue(state->id);
        state->exitCode = code;
        state->finished = true;
    }
    StateChanged().notify_all();
}

}  // namespace
}  // namespace win32

DWORD GetCurrentThreadId() {
    if (win32::t_identity.id == 0) win32::t_identity.id = win32::g_nextThreadId.fetch_add(1);
    return win32::t_identity.id;
}

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE start, LPVOID param, DWORD flags,
                    LPDWORD threadId) {
    if (!start) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto state = std::make_shared<win32::ThreadState>();
    state->id = win32::g_nextThreadId.fetch_add(1);
    state->suspendCount = (flags & CREATE_SUSPENDED) ? 1 : 0;
    HANDLE handle = win32::AddHandle(std::make_shared<win32::ThreadObject>(state));
    try {
        std::thread(win32::RunThread, state, start, param).detach();
    } catch (const std::system_error&) {
        // The handle was added before the thread existed and has to be taken back. The error is
        // set last so that CloseHandle cannot overwrite it.
        CloseHandle(handle);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (threadId) *threadId = state->id;
    return handle;
}

// Returns the count before the call: 1 for a thread created suspended, which now starts, and 0 for
// one already running.
DWORD ResumeThread(HANDLE thread) {
    auto object = win32::Find<win32::ThreadObject>(thread, win32::ObjectType::Thread);
    if (!object) return (DWORD)-1;
    DWORD previous;
    {
        std::lock_guard<std::mutex> guard(win32::StateLock());
        previous = object->State().suspendCount;
        if (previous > 0) --object->State().suspendCount;
    }
    win32::StateChanged().notify_all();
    return previous;
}

BOOL SetThreadPriority(HANDLE thread, int) {
    // Priorities need privileges on Linux; the scheduler's default serves the game well enough.
    return win32::Find<win32::ThreadObject>(thread, win32::ObjectType::Thread) ? TRUE : FALSE;
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode) {
    auto object = win32::Find<win32::ThreadObject>(thread, win32::ObjectType::Thread);
    if (!object || !exitCode) {
        if (object) SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(win32::StateLock());
    *exitCode = object->State().exitCode;
    return TRUE;
}

void InitializeCriticalSection(LPCRITICAL_SECTION section) {
    // Recursive, as the owning thread may enter again; each entry needs its own leave.
    if (section) section->Lock = new std::recursive_mutex;
}

void EnterCriticalSection(LPCRITICAL_SECTION section) {
    if (section && section->Lock) static_cast<std::recursive_mutex*>(section->Lock)->lock();
}

void LeaveCriticalSection(LPCRITICAL_SECTION section) {
    if (section && section->Lock) static_cast<std::recursive_mutex*>(section->Lock)->unlock();
}

void DeleteCriticalSection(LPCRITICAL_SECTION section) {
    if (!section) return;
    delete static_cast<std::recursive_mutex*>(section->Lock);
    section->Lock = nullptr;
}
