#pragma once
// The tick clock: monotonic milliseconds, the time base of GetTickCount, timers,
// wait time-outs and SendMessageTimeoutA. Tests can replace it with a clock that
// moves only when stepped (Sleep always stays real time).

#include "platform/win/Types.h"

// Milliseconds since an arbitrary start; wraps after 2^32 as on Windows.
DWORD GetTickCount();
ULONGLONG GetTickCount64();
inline DWORD timeGetTime() { return GetTickCount(); }

// The wall clock in local time, as Windows gives it.
struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;     // 1 to 12
    WORD wDayOfWeek; // 0 Sunday
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
void GetLocalTime(SYSTEMTIME* lpSystemTime);

// While alive, the tick clock stands at startMs and moves only by Advance; every
// loop and wait sees the change at once. One at a time per process.
class SteppedClock {
public:
    explicit SteppedClock(ULONGLONG startMs = 0);
    ~SteppedClock();
    SteppedClock(const SteppedClock&) = delete;
    SteppedClock& operator=(const SteppedClock&) = delete;

    void Advance(ULONGLONG ms);
    ULONGLONG Now() const;
    // How many times a thread has gone to sleep until a deadline on this clock (a
    // timed wait, or a message loop waiting for a timer). A waiter counts once it has
    // taken its deadline and again each time it wakes short of it, so a test that
    // waits until the threads it means have parked knows its next step counts.
    unsigned Parked() const;
};
