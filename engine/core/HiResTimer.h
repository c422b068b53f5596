#pragma once

#include "engine/core/ClockSource.h"

#include <cstdint>

// The engine clock: milliseconds since its origin from the performance counter, never
// less than its previous reading while the counter runs forward. When the counter goes
// backwards it answers from the tick count instead, counted across its 32-bit wrap.
class HiResTimer {
public:
    // Reads 0 from now on. `source` is not owned; null means the system's.
    explicit HiResTimer(ClockSource* source = nullptr);
    virtual ~HiResTimer() = default;
    HiResTimer(const HiResTimer&) = delete;
    HiResTimer& operator=(const HiResTimer&) = delete;

    // Milliseconds since the origin.
    virtual int64_t Now();
    // Moves the origin so that Now reads `ms`.
    void Reset(int64_t ms);

private:
    ClockSource* m_pSource;
    int64_t m_nOrigin = 0;
    int64_t m_nFrequency = 1;
    int64_t m_nLastCounter = 0;
    int64_t m_nLastResult = 0;
    DWORD m_dwTickOrigin = 0;
    DWORD m_dwLastTick = 0;
};
