/*
 * Checks window and thread timers, and then the tick counts they rest on. Most tests set a timer,
 * step a SteppedClock by exact amounts and collect the resulting WM_TIMER messages from their own
 * thread's queue, so they can tell one millisecond too early from just in time. Calls to a timer
 * procedure are gathered in g_procCalls, which the test that uses it clears first. One test leaves
 * the message loop to another thread, to show that a clock step wakes it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "WinTestSupport.h"
#include "tests/support/PlatformWaits.h"

namespace {

// Every WM_TIMER waiting right now (dispatching none).
std::vector<UINT_PTR> TakeTimers()
{
    std::vector<UINT_PTR> ids;
    MSG msg;
    // The filter leaves other messages queued. The loop ends under a stepped clock because a timer
    // just taken is not due again until the clock moves.
    while (PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE))
        ids.push_back(msg.wParam);
    return ids;
}

// Pairs of timer id and time. A global, because a timer procedure receives no pointer to the
// test's own data.
std::vector<std::pair<UINT_PTR, DWORD>> g_procCalls;

void CALLBACK RecordTimerProc(HWND, UINT msg, UINT_PTR id, DWORD time)
{
    if (msg == WM_TIMER)
        g_procCalls.emplace_back(id, time);
}

} // namespace

TEST(Timer, FiresOnTheSteppedClockAndCoalesces)
{
    SteppedClock clock(10000);
    wintest::Handler h;
    HWND hwnd = wintest::CreateHandlerWindow("TimerWindow", &h);
    ASSERT_EQ(SetTimer(hwnd, 3, 5, nullptr), 3u);
    EXPECT_TRUE(TakeTimers().empty());
    clock.Advance(4);
    EXPECT_TRUE(TakeTimers().empty());
    clock.Advance(1);
    EXPECT_EQ(TakeTimers(), std::vector<UINT_PTR>{3});
    EXPECT_TRUE(TakeTimers().empty()); // next one a full period after it was taken
    clock.Advance(500);                // a hundred periods pass unserved: still one WM_TIMER
    EXPECT_EQ(TakeTimers(), std::vector<UINT_PTR>{3});
    clock.Advance(5);
    EXPECT_TRUE(KillTimer(hwnd, 3)); // also drops the one that was due
    EXPECT_TRUE(TakeTimers().empty());
    EXPECT_FALSE(KillTimer(hwnd, 3));
    DestroyWindow(hwnd);
}

TEST(Timer, PostedMessagesComeFirstAndTimerProcIsDispatched)
{
    SteppedClock clock(0);
    g_procCalls.clear();
    wintest::Handler h;
    HWND hwnd = wintest::CreateHandlerWindow("TimerWindow", &h);
    ASSERT_EQ(SetTimer(hwnd, 9, 5, RecordTimerProc), 9u);
    clock.Advance(5);
    // The timer was due before this post, yet the posted message is retrieved first.
    PostMessageA(hwnd, WM_APP, 0, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_APP);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_TIMER);
    // Dispatching calls the procedure given to SetTimer, with the clock's count, 5, as its time.
    DispatchMessageA(&msg);
    ASSERT_EQ(g_procCalls.size(), 1u);
    EXPECT_EQ(g_procCalls[0].first, 9u);
    EXPECT_EQ(g_procCalls[0].second, 5u);
    DestroyWindow(hwnd); // its timers go with it
    clock.Advance(50);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST(Timer, SettingAgainRestartsAndThreadTimersGetTheirOwnIds)
{
    SteppedClock clock(0);
    wintest::Handler h;
    HWND hwnd = wintest::CreateHandlerWindow("TimerWindow", &h);
    SetTimer(hwnd, 1, 10, nullptr);
    clock.Advance(8);
    SetTimer(hwnd, 1, 10, nullptr); // restarts the period
    // The first setting would have been due at 10. Set again at 8, the timer is due at 18, so 16
    // yields nothing and 18 yields one message.
    clock.Advance(8);
    EXPECT_TRUE(TakeTimers().empty());
    clock.Advance(2);
    EXPECT_EQ(TakeTimers(), std::vector<UINT_PTR>{1});

    UINT_PTR a = SetTimer(nullptr, 0, 10, nullptr);
    UINT_PTR b = SetTimer(nullptr, 0, 20, nullptr);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    // Otherwise this timer, last taken at 18 with a period of 10, would be due at 28 together with
    // a. The timer b is not due until 38.
    KillTimer(hwnd, 1);
    clock.Advance(10);
    EXPECT_EQ(TakeTimers(), std::vector<UINT_PTR>{a});
    EXPECT_TRUE(KillTimer(nullptr, a));
    EXPECT_TRUE(KillTimer(nullptr, b));
    DestroyWindow(hwnd);
}

TEST(Timer, WindowOfAnotherThreadIsRefused)
{
    // The window belongs to the thread inside t, so setting a timer on it from here must return 0.
    wintest::WindowThread t([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
    EXPECT_EQ(SetTimer(t.Window(), 1, 5, nullptr), 0u);
}

// A loop blocked in GetMessage wakes when the stepped clock reaches its timer.
TEST(Timer, BlockedLoopWakesWhenClockIsStepped)
{
    SteppedClock clock(0);
    HANDLE fired = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    wintest::WindowThread t([&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> LRESULT {
        if (msg == WM_APP)
            SetTimer(hwnd, 1, 5, nullptr);
        else if (msg == WM_TIMER)
            SetEvent(fired);
        return 0;
    });
    // The send returns after the handler has run, so the timer is set at time 0 before the clock
    // is stepped.
    SendMessageA(t.Window(), WM_APP, 0, 0);
    EXPECT_EQ(WaitForSingleObject(fired, 0), WAIT_TIMEOUT);
    clock.Advance(5);
    EXPECT_EQ(qrwtest::WaitForSignal(fired, "the timer's message"), "");
    CloseHandle(fired);
}

TEST(Clock, TickCountWrapsAt32Bits)
{
    SteppedClock clock(0xFFFFFFFFull - 2);
    EXPECT_EQ(GetTickCount(), 0xFFFFFFFDu);
    // 0xFFFFFFFD + 5 is 0x100000002, whose low 32 bits are 2.
    clock.Advance(5);
    EXPECT_EQ(GetTickCount(), 2u);
    EXPECT_EQ(GetTickCount64(), 0x100000002ull);
    // Timers run on the 64-bit count, so the wrap does not disturb them.
    UINT_PTR id = SetTimer(nullptr, 0, 10, nullptr);
    clock.Advance(9);
    EXPECT_TRUE(TakeTimers().empty());
    clock.Advance(1);
    EXPECT_EQ(TakeTimers(), std::vector<UINT_PTR>{id});
    KillTimer(nullptr, id);
}

TEST(Clock, RealClockIsMonotonic)
{
    DWORD a = GetTickCount();
    Sleep(2);
    DWORD b = GetTickCount();
    // Unsigned subtraction gives the elapsed time even if the count wraps between the two
    // readings.
    EXPECT_GE(static_cast<DWORD>(b - a), 1u);
}
