#include "platform/win/Clock.h"

#include <atomic>
#include <climits>
#include <ctime>

#include "platform/win/internal/ThreadState.h"
#include "platform/win/internal/TickSource.h"

namespace winimpl {
namespace {

std::atomic<bool> g_stepped{false};
std::atomic<ULONGLONG> g_steppedNow{0};

ULONGLONG MonotonicMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<ULONGLONG>(ts.tv_sec) * 1000u + static_cast<ULONGLONG>(ts.tv_nsec) / 1000000u;
}

} // namespace

ULONGLONG TickNow()
{
    return g_stepped.load(std::memory_order_acquire) ? g_steppedNow.load(std::memory_order_acquire) : MonotonicMs();
}

bool TickIsStepped()
{
    return g_stepped.load(std::memory_order_acquire);
}

ULONGLONG TickDeadline(DWORD ms)
{
    return ms == INFINITE ? kNoDeadline : TickNow() + ms;
}

int PollTimeoutUntil(ULONGLONG deadline)
{
    if (deadline == kNoDeadline || TickIsStepped())
        return -1;
    ULONGLONG now = TickNow();
    if (now >= deadline)
        return 0;
    ULONGLONG left = deadline - now;
    return left > INT_MAX ? INT_MAX : static_cast<int>(left);
}

} // namespace winimpl

DWORD GetTickCount()
{
    return static_cast<DWORD>(winimpl::TickNow());
}

ULONGLONG GetTickCount64()
{
    return winimpl::TickNow();
}

SteppedClock::SteppedClock(ULONGLONG startMs)
{
    winimpl::g_steppedNow.store(startMs, std::memory_order_release);
    winimpl::g_stepped.store(true, std::memory_order_release);
    winimpl::WakeAllThreads();
}

SteppedClock::~SteppedClock()
{
    winimpl::g_stepped.store(false, std::memory_order_release);
    winimpl::WakeAllThreads();
}

void SteppedClock::Advance(ULONGLONG ms)
{
    winimpl::g_steppedNow.fetch_add(ms, std::memory_order_acq_rel);
    winimpl::WakeAllThreads();
}

ULONGLONG SteppedClock::Now() const
{
    return winimpl::g_steppedNow.load(std::memory_order_acquire);
}
