/*
 * Exercises the Win32-style synchronisation calls of platform/win: events, waits, critical
 * sections, interlocked arithmetic, threads, and waits that also watch a message queue or a
 * descriptor. Many checks wait with a time-out of 0, which reports the state without sleeping but
 * still consumes an auto-reset event, so the order of the calls is part of each test. Where a
 * wake-up or a deadline is the subject, the waiter sits on one thread and the set, write or clock
 * step comes from another. Tests that hold a SteppedClock move time by hand, so their time-outs do
 * not depend on the machine's speed.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "WinTestSupport.h"
#include "platform/win/Windows.h"
#include "tests/support/PlatformWaits.h"
#include "tests/support/ThreadSleeps.h"

TEST(Event, ManualAndAutoReset)
{
    struct Case {
        BOOL manual;
        DWORD secondWait; // after one satisfied wait
    } cases[] = {{TRUE, WAIT_OBJECT_0}, {FALSE, WAIT_TIMEOUT}};
    for (const Case& c : cases) {
        HANDLE e = CreateEventA(nullptr, c.manual, FALSE, nullptr);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT);
        EXPECT_TRUE(SetEvent(e));
        EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_OBJECT_0);
        // The wait above left a manual-reset event signalled but cleared an auto-reset one, so
        // only the first kind satisfies a second wait.
        EXPECT_EQ(WaitForSingleObject(e, 0), c.secondWait) << "manual " << c.manual;
        // In the auto-reset case the event is already clear, so this also shows that resetting a
        // clear event succeeds.
        EXPECT_TRUE(ResetEvent(e));
        EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT);
        EXPECT_TRUE(CloseHandle(e));
        // A closed handle has to be reported as an error, by the second close and by a wait, and
        // not as a mere time-out.
        EXPECT_FALSE(CloseHandle(e));
        EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_FAILED);
    }
}

TEST(Event, WaitForMultipleAnyAndAll)
{
    HANDLE h[3];
    for (HANDLE& e : h)
        e = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    SetEvent(h[2]);
    // A wait for any object returns WAIT_OBJECT_0 plus the index of the one that ended it, here 2.
    EXPECT_EQ(WaitForMultipleObjects(3, h, FALSE, 0), WAIT_OBJECT_0 + 2);
    EXPECT_EQ(WaitForMultipleObjects(3, h, FALSE, 0), WAIT_TIMEOUT); // auto-reset: taken
    SetEvent(h[0]);
    SetEvent(h[1]);
    // The first wait consumed h[2], so only two of the three are set and a wait for all cannot be
    // satisfied.
    EXPECT_EQ(WaitForMultipleObjects(3, h, TRUE, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(h[0], 0), WAIT_OBJECT_0) << "a wait-all that failed took nothing";
    // The single wait just took h[0], while h[1] still holds its earlier signal, so these two sets
    // make all three ready.
    SetEvent(h[0]);
    SetEvent(h[2]);
    EXPECT_EQ(WaitForMultipleObjects(3, h, TRUE, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForMultipleObjects(3, h, FALSE, 0), WAIT_TIMEOUT); // all taken together
    EXPECT_EQ(WaitForMultipleObjects(0, h, FALSE, 0), WAIT_FAILED);
    for (HANDLE e : h)
        CloseHandle(e);
}

TEST(Event, TimedWaitRunsOnTheSteppedClock)
{
    SteppedClock clock(0);
    HANDLE e = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    struct Args {
        HANDLE event;
        // The start value means the wait has not returned yet; it differs from both WAIT_OBJECT_0
        // and WAIT_TIMEOUT.
        std::atomic<DWORD> result{0xDEAD};
    } args{e};
    HANDLE waiter = CreateThread(
        nullptr, 0,
        [](LPVOID p) -> DWORD {
            auto* a = static_cast<Args*>(p);
            a->result = WaitForSingleObject(a->event, 6000);
            return 0;
        },
        &args, 0, nullptr);
    std::atomic<DWORD>& result = args.result;
    // The clock must not move before the waiter has read it: a wait begun at 5999 would end at
    // 11999, which the steps below do not reach.
    EXPECT_EQ(qrwtest::WaitUntilParked(clock, 1), ""); // the deadline is taken
    EXPECT_EQ(result.load(), 0xDEADu);
    clock.Advance(5999);
    EXPECT_EQ(qrwtest::WaitUntilParked(clock, 2), ""); // woke, saw the time, and sleeps on
    EXPECT_EQ(result.load(), 0xDEADu);
    // The clock now stands at 6000, exactly the deadline, and that is enough to end the wait.
    clock.Advance(1);
    EXPECT_EQ(qrwtest::WaitForSignal(waiter, "the waiter's end"), "");
    EXPECT_EQ(result.load(), WAIT_TIMEOUT);
    CloseHandle(waiter);
    CloseHandle(e);
}

TEST(Event, SetFromAnotherThreadWakesTheWaiter)
{
    HANDLE e = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    // The set may come before or after the wait below begins. Either order passes, because an
    // auto-reset event keeps its signal until a wait takes it.
    HANDLE t = CreateThread(
        nullptr, 0, [](LPVOID p) -> DWORD { return SetEvent(static_cast<HANDLE>(p)) ? 0 : 1; }, e, 0, nullptr);
    EXPECT_EQ(WaitForSingleObject(e, 5000), WAIT_OBJECT_0) << "the set woke the waiter";
    EXPECT_EQ(WaitForSingleObject(t, 5000), WAIT_OBJECT_0) << "the setter's end";
    CloseHandle(t);
    CloseHandle(e);
}

TEST(CriticalSection, IsRecursiveAndExcludesOtherThreads)
{
    struct Shared {
        CRITICAL_SECTION cs;
        // Neither atomic nor volatile, so the critical section alone keeps the increments of the
        // four threads from being lost.
        long counter = 0;
    } shared;
    InitializeCriticalSection(&shared.cs);
    EnterCriticalSection(&shared.cs);
    EnterCriticalSection(&shared.cs); // recursive
    // Each enter needs its own leave. With one missing, this thread would still own the section
    // and the workers would block until the wait below timed out.
    LeaveCriticalSection(&shared.cs);
    LeaveCriticalSection(&shared.cs);
    auto work = [](LPVOID p) -> DWORD {
        auto* s = static_cast<Shared*>(p);
        for (int i = 0; i < 10000; ++i) {
            CriticalSectionLock lock(&s->cs);
            CriticalSectionLock again(&s->cs);
            s->counter++;
        }
        return 0;
    };
    HANDLE t[4];
    for (HANDLE& h : t)
        h = CreateThread(nullptr, 0, work, &shared, 0, nullptr);
    EXPECT_EQ(WaitForMultipleObjects(4, t, TRUE, 20000), WAIT_OBJECT_0) << "the four threads' end";
    for (HANDLE h : t)
        CloseHandle(h);
    // 4 threads times 10000 rounds; two threads inside the section at once could lose increments
    // and leave the total short.
    EXPECT_EQ(shared.counter, 40000);
    DeleteCriticalSection(&shared.cs);
}

TEST(Interlocked, ReturnValues)
{
    volatile LONG v = 5;
    // Increment and decrement return the new value, whereas the exchange calls below return the
    // one that was there before.
    EXPECT_EQ(InterlockedIncrement(&v), 6);
    EXPECT_EQ(InterlockedDecrement(&v), 5);
    EXPECT_EQ(InterlockedExchange(&v, 9), 5);
    EXPECT_EQ(InterlockedExchangeAdd(&v, 3), 9);
    EXPECT_EQ(v, 12);
    EXPECT_EQ(InterlockedCompareExchange(&v, 1, 7), 12); // no match: unchanged
    EXPECT_EQ(v, 12);
    // The last argument is the value to compare with: 12 matches, so 1 is stored and the old 12 is
    // returned.
    EXPECT_EQ(InterlockedCompareExchange(&v, 1, 12), 12);
    EXPECT_EQ(v, 1);
}

TEST(Thread, ExitCodeAndBeginThreadEx)
{
    unsigned id = 0;
    unsigned arg = 41;
    uintptr_t h = _beginthreadex(
        nullptr, 0, [](void* p) -> unsigned { return *static_cast<unsigned*>(p) + 1; }, &arg, 0, &id);
    ASSERT_NE(h, 0u);
    EXPECT_NE(id, 0u);
    // The integer that _beginthreadex returns is a thread handle, so the ordinary handle calls
    // work on it.
    HANDLE th = reinterpret_cast<HANDLE>(h);
    EXPECT_EQ(GetThreadId(th), id);
    // The exit code is final only once the thread has ended, and arg must stay alive until the
    // thread has read it.
    ASSERT_EQ(WaitForSingleObject(th, 5000), WAIT_OBJECT_0) << "the thread's end";
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(th, &code));
    EXPECT_EQ(code, 42u);
    CloseHandle(th);
    EXPECT_NE(GetCurrentThreadId(), 0u);
}

TEST(MsgWait, ReturnsForQueueInputOrObject)
{
    HANDLE e = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &e, FALSE, 0, QS_ALLINPUT), WAIT_TIMEOUT);
    PostThreadMessageA(GetCurrentThreadId(), WM_APP, 0, 0);
    // Queue input is reported as the index one past the last handle, which is 1 for a single
    // handle.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &e, FALSE, 0, QS_ALLINPUT), WAIT_OBJECT_0 + 1);
    SetEvent(e);
    // The posted message is still queued, so both conditions hold and the handle wins.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &e, FALSE, 0, QS_ALLINPUT), WAIT_OBJECT_0);
    MSG msg;
    // Empties the queue, so that the message does not reach a later test run on this thread.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    CloseHandle(e);
}

// The one sleep of a thread that reads a socket itself: an event, the descriptor, the time-out.
TEST(Event, WaitForObjectsOrReadable)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    HANDLE e = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    EXPECT_EQ(WaitForObjectsOrReadable(1, &e, fds[0], 20), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForObjectsOrReadable(1, &e, -1, 0), WAIT_FAILED);
    ASSERT_EQ(write(fds[1], "x", 1), 1);
    // Waiting does not read the byte, so the descriptor stays readable for the next call too.
    EXPECT_EQ(WaitForObjectsOrReadable(1, &e, fds[0], INFINITE), WAIT_OBJECT_0 + 1);
    SetEvent(e);
    EXPECT_EQ(WaitForObjectsOrReadable(1, &e, fds[0], INFINITE), WAIT_OBJECT_0) << "a signalled event comes first";
    ResetEvent(e);
    // With the byte taken and the event reset, the waits below have nothing ready and must really
    // sleep.
    char c;
    ASSERT_EQ(read(fds[0], &c, 1), 1);

    // Set or written from another thread while the waiter sleeps in its poll.
    for (bool bEvent : {true, false}) {
        // Taken here and not in the lambda, because the helper thread has to watch this thread and
        // not itself.
        const pid_t tid = threadsleeps::CurrentTid();
        std::thread other([&] {
            EXPECT_EQ(threadsleeps::WaitUntilSleeping(tid), "");
            if (bEvent)
                SetEvent(e);
            else
                EXPECT_EQ(write(fds[1], "y", 1), 1);
        });
        EXPECT_EQ(WaitForObjectsOrReadable(1, &e, fds[0], 5000), bEvent ? WAIT_OBJECT_0 : WAIT_OBJECT_0 + 1);
        other.join();
        ResetEvent(e);
    }
    // The event pass runs first, so the byte of the second pass is the one left. Taking it lets
    // the last wait see nothing but the closed pipe.
    ASSERT_EQ(read(fds[0], &c, 1), 1);
    close(fds[1]);
    EXPECT_EQ(WaitForObjectsOrReadable(1, &e, fds[0], 5000), WAIT_OBJECT_0 + 1) << "the end of the stream";
    close(fds[0]);
    CloseHandle(e);
}

// Wake-ups from two threads at once while a thread sleeps for its socket on the stepped clock,
// whose waits end only by a wake-up: one that came as the sleep took another's left the count
// taken and the flag up, so that no later wake-up wrote, and the next sleep was never woken.
TEST(Event, WaitForObjectsOrReadableHearsWakeUpsFromTwoThreadsAtOnce)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0); // never written: only wake-ups end the waits
    SteppedClock clock(1000);
    EXPECT_TRUE(wintest::SurvivesWakeUpsFromTwoThreads(clock, [&](const std::atomic<bool>& stop) {
        // The helper ends with clock steps of 2000, longer than the 1000 asked for here, so a
        // pending wait runs out and stop is looked at again.
        while (!stop)
            WaitForObjectsOrReadable(0, nullptr, fds[0], 1000);
    })) << "the reader sleeps on";
    close(fds[0]);
    close(fds[1]);
}
