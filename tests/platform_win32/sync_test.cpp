// Events, waits, threads, thread message queues and critical sections.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/win32.h"

namespace {

// Exercises events, waits, threads, message queues and critical sections with real threads. Event
// tests mostly wait with a timeout of zero, which turns a wait into a look at the current state.
// In the message tests, the test thread posts commands to WorkerLoop, which reports back through
// the atomics in Worker, and WaitFor polls those until they reach the expected number. A thread
// can receive posts only after its first message call, so the first post is either retried or held
// back until the receiver says it is ready.
constexpr UINT kCommand = WM_USER + 1;
// Makes WorkerLoop return 7, which the test reads back as the exit code of the thread.
constexpr UINT kStop = WM_USER + 2;

TEST(Events, ManualStaysSetAutoIsConsumedByOneWait) {
    HANDLE manual = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE automatic = CreateEventA(nullptr, FALSE, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);
    EXPECT_TRUE(SetEvent(manual));
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    // A second wait succeeds as well, since waiting does not reset a manual event; only ResetEvent
    // does.
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ResetEvent(manual));
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);

    EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_OBJECT_0);  // initially set
    EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(automatic, 5), WAIT_TIMEOUT);
    EXPECT_TRUE(CloseHandle(manual));
    EXPECT_TRUE(CloseHandle(automatic));
    // After CloseHandle the old value no longer names an event, so setting it fails and waiting on
    // it fails at once instead of timing out.
    EXPECT_FALSE(SetEvent(manual));
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
}

TEST(Events, WaitAnyGivesTheLowestSetAndWaitAllNeedsEvery) {
    HANDLE events[3];
    for (HANDLE& e : events) e = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    SetEvent(events[2]);
    SetEvent(events[1]);
    // Event 2 was set first, yet index 1 is returned: the lowest index wins, not the earliest
    // signal. Only the reported event is consumed, so the next wait still finds event 2.
    EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, INFINITE), WAIT_OBJECT_0 + 1);
    EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, INFINITE), WAIT_OBJECT_0 + 2);
    EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_TIMEOUT);

    SetEvent(events[0]);
    SetEvent(events[2]);
    // A wait for all that times out must consume nothing. Events 0 and 2 stay set here, which is
    // why setting event 1 alone satisfies the next wait.
    EXPECT_EQ(WaitForMultipleObjects(3, events, TRUE, 0), WAIT_TIMEOUT);
    SetEvent(events[1]);
    EXPECT_EQ(WaitForMultipleObjects(3, events, TRUE, 0), WAIT_OBJECT_0);
    // All three auto-reset events were consumed together.
    EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_TIMEOUT);

    // The same handle twice is refused when waiting for all, and one unknown handle spoils the
    // whole call even when waiting for any.
    HANDLE twice[2] = {events[0], events[0]};
    HANDLE withBad[2] = {events[0], (HANDLE)(uintptr_t)0x5555};
    EXPECT_EQ(WaitForMultipleObjects(2, twice, TRUE, 0), WAIT_FAILED);
    EXPECT_EQ(WaitForMultipleObjects(2, withBad, FALSE, 0), WAIT_FAILED);
    EXPECT_EQ(WaitForMultipleObjects(0, events, FALSE, 0), WAIT_FAILED);
    EXPECT_EQ(WaitForMultipleObjects(2, nullptr, FALSE, 0), WAIT_FAILED);
    for (HANDLE e : events) CloseHandle(e);
}

TEST(Events, WaitCoversMoreHandlesThanTheOriginalLimit) {
    std::vector<HANDLE> events(130);
    for (HANDLE& e : events) e = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    SetEvent(events[127]);
    // Win32 itself allows 64 handles in one wait. Index 127 is the last one whose result stays
    // below WAIT_ABANDONED_0, which is 128.
    EXPECT_EQ(WaitForMultipleObjects(130, events.data(), FALSE, 0), WAIT_OBJECT_0 + 127);
    for (HANDLE e : events) CloseHandle(e);
}

TEST(Events, InfiniteWaitWakesWhenAnotherThreadSets) {
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    std::thread setter([&] {
        // The pause lets the main thread block first. Should the event be set earlier, it stays
        // set until the wait consumes it, so the test passes either way.
        Sleep(20);
        SetEvent(event);
    });
    EXPECT_EQ(WaitForSingleObject(event, INFINITE), WAIT_OBJECT_0);
    setter.join();
    CloseHandle(event);
}

// Shared by the test thread and WorkerLoop, so it must outlive the worker thread. The event handle
// is set before the thread is created and not changed afterwards, so it needs no atomic; the other
// fields are written by the worker while the test reads them.
struct Worker {
    HANDLE event = nullptr;
    std::atomic<int> commands{0};
    std::atomic<int> signals{0};
    std::atomic<WPARAM> lastParam{0};
};

// A sound-thread style loop: wait on an event or a posted message, drain the queue.
DWORD WINAPI WorkerLoop(LPVOID param) {
    Worker* worker = static_cast<Worker*>(param);
    for (;;) {
        // With one handle, WAIT_OBJECT_0 means the event and WAIT_OBJECT_0 + 1 means a posted
        // message. The queue is drained after either result, because one wake-up may stand for
        // several messages.
        DWORD result = MsgWaitForMultipleObjects(1, &worker->event, FALSE, INFINITE, QS_POSTMESSAGE);
        if (result == WAIT_OBJECT_0) ++worker->signals;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == kStop) return 7;
            if (msg.message == kCommand) {
                // Stored before the count goes up, so a test that has seen the new count also
                // reads the parameter that belongs to it.
                worker->lastParam = msg.wParam;
                ++worker->commands;
            }
        }
    }
}

// Posts with retries, as a thread's queue exists only once it has called a message function.
void PostWhenReady(DWORD thread, UINT message, WPARAM wParam) {
    while (!PostThreadMessageA(thread, message, wParam, 0)) Sleep(0);
}

// Bounded by elapsed time, not by a count of sleeps, so a busy machine gets the whole allowance.
void WaitFor(const std::atomic<int>& counter, int value) {
    // The elapsed time is an unsigned difference, so a tick count that wraps does not cut the 30
    // seconds short.
    const DWORD start = GetTickCount();
    while (counter.load() < value && GetTickCount() - start < 30000) Sleep(1);
    // Tests for equality, so a counter that overshoots fails too. A failed ASSERT leaves only this
    // helper; the calling test goes on.
    ASSERT_EQ(counter.load(), value);
}

TEST(ThreadMessages, RoundTripsThroughMsgWait) {
    Worker worker;
    worker.event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    DWORD id = 0;
    // Starting suspended gives a fixed moment at which the thread exists but has run nothing, so
    // the checks below cannot race with it.
    HANDLE thread = CreateThread(nullptr, 0, WorkerLoop, &worker, CREATE_SUSPENDED, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, GetCurrentThreadId());
    // Suspended: no queue yet, so a post fails and is not to be waited on.
    EXPECT_FALSE(PostThreadMessageA(id, kCommand, 1, 0));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_THREAD_ID);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    // ResumeThread returns the suspend count from before the call: 1 means the thread was
    // suspended once and now runs.
    EXPECT_EQ(ResumeThread(thread), 1u);

    int block = 0;
    PostWhenReady(id, kCommand, reinterpret_cast<WPARAM>(&block));
    WaitFor(worker.commands, 1);
    EXPECT_EQ(worker.lastParam.load(), reinterpret_cast<WPARAM>(&block));  // a pointer travels whole
    SetEvent(worker.event);
    WaitFor(worker.signals, 1);
    // No retry is needed here, as the first command has already shown that the queue exists. The
    // total becomes 1 + 50 = 51 and the last parameter 49.
    for (int i = 0; i < 50; ++i) PostThreadMessageA(id, kCommand, i, 0);
    WaitFor(worker.commands, 51);
    EXPECT_EQ(worker.lastParam.load(), 49u);  // in order

    PostThreadMessageA(id, kStop, 0, 0);
    // A thread handle becomes signalled when its thread ends, so the exit code read next is final.
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 7u);
    EXPECT_FALSE(PostThreadMessageA(id, kCommand, 0, 0));  // the thread has ended
    EXPECT_TRUE(CloseHandle(thread));
    CloseHandle(worker.event);
}

TEST(ThreadMessages, GetMessageRepliesAndQuitOnAnotherThread) {
    constexpr UINT kReply = WM_APP + 5;
    // Zero means not ready yet. The worker stores its id only after the call that creates its
    // queue, so a post to a nonzero id finds that queue.
    std::atomic<DWORD> workerId{0};
    std::atomic<int> quitCode{-1};
    std::thread worker([&] {
        MSG msg;
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the queue exists from here on
        workerId = GetCurrentThreadId();
        // GetMessageA returns 0 for WM_QUIT and -1 on an error, so the test for above zero ends
        // the loop on both.
        while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
            if (msg.message != kCommand) continue;
            PostThreadMessageA(static_cast<DWORD>(msg.wParam), kReply, msg.lParam * 2, 0);
            // Goes to the worker's own queue, so its next GetMessageA returns 0 and leaves WM_QUIT
            // with 3 in msg.
            PostQuitMessage(3);
        }
        if (msg.message == WM_QUIT) quitCode = static_cast<int>(msg.wParam);
    });
    // The asking side is a fresh thread too, so that its queue holds nothing else.
    std::thread asker([&] {
        MSG msg;
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
        while (workerId.load() == 0) Sleep(0);
        // Shows that the queue is empty beforehand, so the wait after the post can end only
        // because of the reply.
        EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT), WAIT_TIMEOUT);
        ASSERT_TRUE(PostThreadMessageA(workerId, kCommand, GetCurrentThreadId(), 21));
        EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_ALLINPUT), WAIT_OBJECT_0);
        ASSERT_TRUE(PeekMessageA(&msg, HWND_MESSAGE_THREAD, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.message, kReply);
        // The worker doubles the 21 sent as lParam and returns it as wParam.
        EXPECT_EQ(msg.wParam, 42u);
        EXPECT_EQ(msg.hwnd, nullptr);
    });
    asker.join();
    worker.join();
    EXPECT_EQ(quitCode.load(), 3);
}

TEST(Threads, ClosingANeverResumedThreadReleasesIt) {
    // Static because the thread function is a lambda without captures, as it must be to convert to
    // a plain function pointer.
    static std::atomic<int> ran{0};
    HANDLE thread = CreateThread(
        nullptr, 0, [](LPVOID) -> DWORD { return ++ran; }, nullptr, CREATE_SUSPENDED, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_TIME_CRITICAL));
    EXPECT_TRUE(CloseHandle(thread));
    // Gives the thread time to run, if closing its handle had started it, before the counter is
    // read.
    Sleep(20);
    EXPECT_EQ(ran.load(), 0);
    EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
    EXPECT_EQ(ResumeThread((HANDLE)(uintptr_t)0x4444), (DWORD)-1);
}

TEST(CriticalSections, RecursiveForTheOwnerExclusiveForOthers) {
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    EnterCriticalSection(&section);
    EnterCriticalSection(&section);  // the owner again: no deadlock
    std::atomic<bool> entered{false};
    std::thread other([&] {
        EnterCriticalSection(&section);
        entered = true;
        LeaveCriticalSection(&section);
    });
    // The section was entered twice, so this first leave brings the count from 2 to 1 and the
    // other thread must stay blocked.
    LeaveCriticalSection(&section);
    Sleep(20);
    EXPECT_FALSE(entered.load());  // still held once
    LeaveCriticalSection(&section);
    other.join();
    EXPECT_TRUE(entered.load());
    DeleteCriticalSection(&section);
    // Calls on a deleted or null section are no-ops.
    EnterCriticalSection(&section);
    LeaveCriticalSection(nullptr);
    DeleteCriticalSection(nullptr);
}

}  // namespace
