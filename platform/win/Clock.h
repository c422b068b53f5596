#pragma once
// The tick clock: monotonic milliseconds, the time base of GetTickCount, timers,
// wait time-outs and SendMessageTimeoutA. Tests can replace it with a clock that
// moves only when stepped (Sleep always stays real time).

#include "platform/win/Types.h"

// Milliseconds since an arbitrary start; wraps after 2^32 as on Windows.
DWORD GetTickCount();
ULONGLONG GetTickCount64();
inline DWORD timeGetTime() { return GetTickCount(); }

// While alive, the tick clock stands at startMs and moves only by Advance; every
// loop and wait sees the change at once. One at a time per process.
class SteppedClock
{
public:
    explicit SteppedClock(ULONGLONG startMs = 0);
    ~SteppedClock();
    SteppedClock(const SteppedClock&) = delete;
    SteppedClock& operator=(const SteppedClock&) = delete;

    void Advance(ULONGLONG ms);
    ULONGLONG Now() const;
};
