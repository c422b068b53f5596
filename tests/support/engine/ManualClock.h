#pragma once

#include "engine/core/ClockSource.h"

// A clock that moves only when told: the counter in milliseconds, and the tick count.
class ManualClock : public ClockSource {
public:
    int64_t ReadCounter() override { return m_nMs; }
    int64_t GetFrequency() override { return 1000; }
    DWORD ReadTickCount() override { return static_cast<DWORD>(m_nTick); }
    void Advance(int64_t ms)
    {
        m_nMs += ms;
        m_nTick += ms;
    }
    void SetCounter(int64_t ms) { m_nMs = ms; }
    void SetTick(int64_t ms) { m_nTick = ms; }

private:
    int64_t m_nMs = 0;
    int64_t m_nTick = 0;
};
