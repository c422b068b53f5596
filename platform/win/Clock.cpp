/*
 * Provides the tick count from the monotonic clock or, while a SteppedClock lives, from a number
 * that tests advance. Readers go through TickNow, so one atomic flag switches them together. Each
 * change to the stepped clock is stored first and followed by WakeAllThreads, so that sleepers
 * look at the new time. GetLocalTime stands apart and reads the real wall clock.
 */
#include "platform/win/Clock.h"

#include <atomic>
#include <climits>
#include <ctime>
#include <mutex>

#include "platform/win/internal/ThreadState.h"
#include "platform/win/internal/TickSource.h"

namespace winimpl {
namespace {

std::atomic<bool> g_stepped{false};
std::atomic<ULONGLONG> g_steppedNow{0};

// Sleeps until a deadline on the stepped clock, counted for the tests that step it.
struct ParkCount {
    std::mutex mutex;
    unsigned count = 0;
};

ParkCount& Parks()
{
    static ParkCount p;
    return p;
}

ULONGLONG MonotonicMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<ULONGLONG>(ts.tv_sec) * 1000u + static_cast<ULONGLONG>(ts.tv_nsec) / 1000000u;
}

} // namespace

ULONGLONG TickNow()
{
    // The acquire load of the flag pairs with the release store in the constructor: whoever sees
    // the flag set also sees the start time.
    return g_stepped.load(std::memory_order_acquire) ? g_steppedNow.load(std::memory_order_acquire) : MonotonicMs();
}

bool TickIsStepped() { return g_stepped.load(std::memory_order_acquire); }

ULONGLONG TickDeadline(DWORD ms) { return ms == INFINITE ? kNoDeadline : TickNow() + ms; }

void NoteParked(ULONGLONG deadline)
{
    if (deadline == kNoDeadline || !TickIsStepped())
        return;
    ParkCount& p = Parks();
    std::lock_guard lock(p.mutex);
    ++p.count;
}

int PollTimeoutUntil(ULONGLONG deadline)
{
    // On the stepped clock real time says nothing about the deadline, so the poll sleeps without a
    // time-out and relies on the wake-up that follows each step.
    if (deadline == kNoDeadline || TickIsStepped())
        return -1;
    ULONGLONG now = TickNow();
    if (now >= deadline)
        return 0;
    ULONGLONG left = deadline - now;
    // A wait longer than an int can hold is cut short, so the poll may end before the deadline and
    // the caller has to look at the clock again.
    return left > INT_MAX ? INT_MAX : static_cast<int>(left);
}

} // namespace winimpl

// Keeps the low 32 bits: a tick of 4294967301 reads as 5.
DWORD GetTickCount() { return static_cast<DWORD>(winimpl::TickNow()); }

ULONGLONG GetTickCount64() { return winimpl::TickNow(); }

SteppedClock::SteppedClock(ULONGLONG startMs)
{
    {
        winimpl::ParkCount& p = winimpl::Parks();
        std::lock_guard lock(p.mutex);
        // Reset before the clock is switched, so the count covers this clock's sleepers alone.
        p.count = 0;
    }
    // The start time goes in before the flag; the other way round a reader could see the stepped
    // clock with an old time.
    winimpl::g_steppedNow.store(startMs, std::memory_order_release);
    winimpl::g_stepped.store(true, std::memory_order_release);
    winimpl::WakeAllThreads();
}

SteppedClock::~SteppedClock()
{
    winimpl::g_stepped.store(false, std::memory_order_release);
    // Threads sleeping without a time-out must wake to take up real time again.
    winimpl::WakeAllThreads();
}

void SteppedClock::Advance(ULONGLONG ms)
{
    winimpl::g_steppedNow.fetch_add(ms, std::memory_order_acq_rel);
    winimpl::WakeAllThreads();
}

ULONGLONG SteppedClock::Now() const { return winimpl::g_steppedNow.load(std::memory_order_acquire); }

unsigned SteppedClock::Parked() const
{
    winimpl::ParkCount& p = winimpl::Parks();
    std::lock_guard lock(p.mutex);
    return p.count;
}

void GetLocalTime(SYSTEMTIME* lpSystemTime)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    lpSystemTime->wYear = static_cast<WORD>(local.tm_year + 1900);
    lpSystemTime->wMonth = static_cast<WORD>(local.tm_mon + 1);
    lpSystemTime->wDayOfWeek = static_cast<WORD>(local.tm_wday);
    lpSystemTime->wDay = static_cast<WORD>(local.tm_mday);
    lpSystemTime->wHour = static_cast<WORD>(local.tm_hour);
    lpSystemTime->wMinute = static_cast<WORD>(local.tm_min);
    lpSystemTime->wSecond = static_cast<WORD>(local.tm_sec);
    lpSystemTime->wMilliseconds = static_cast<WORD>(now.tv_nsec / 1000000);
}
