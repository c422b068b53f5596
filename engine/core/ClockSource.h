#pragma once

#include "platform/win/Types.h"

#include <cstdint>

// What the engine clock reads: a performance counter with its frequency, and the 32-bit
// millisecond tick count it falls back on when the counter goes backwards.
class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual int64_t ReadCounter() = 0;
    // Counts per second; never 0.
    virtual int64_t GetFrequency() = 0;
    virtual DWORD ReadTickCount() = 0;
};

// The host's monotonic counter (nanoseconds) and GetTickCount.
ClockSource& GetSystemClockSource();
