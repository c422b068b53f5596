#pragma once
// The real monotonic clock in milliseconds, for what a test times itself: a stepped clock
// neither moves nor stops it.

#include <time.h>

namespace qrwtest {

inline long RealClockMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long>(t.tv_sec) * 1000L + t.tv_nsec / 1000000L;
}

} // namespace qrwtest
