#include "engine/core/HiResTimer.h"

HiResTimer::HiResTimer(ClockSource* source) : m_pSource(source ? source : &GetSystemClockSource())
{
    m_nFrequency = m_pSource->GetFrequency();
    if (m_nFrequency <= 0)
        m_nFrequency = 1000;
    Reset(0);
}

void HiResTimer::Reset(int64_t ms)
{
    m_nOrigin = m_pSource->ReadCounter() - m_nFrequency * ms / 1000;
    m_dwTickOrigin = m_pSource->ReadTickCount() - static_cast<DWORD>(ms);
    m_nLastCounter = m_nOrigin;
    m_nLastResult = ms;
    m_dwLastTick = m_dwTickOrigin;
}

int64_t HiResTimer::Now()
{
    const int64_t reading = m_pSource->ReadCounter();
    const int64_t t = (reading - m_nOrigin) * 1000 / m_nFrequency;
    m_nLastCounter = reading;
    if (t >= m_nLastResult) {
        m_nLastResult = t;
        return t;
    }
    // The counter went backwards: count from the tick origin instead, across a wrap of
    // the 32-bit tick count.
    m_dwLastTick = m_pSource->ReadTickCount();
    const DWORD k = m_dwLastTick;
    m_nLastResult =
        k >= m_dwTickOrigin ? int64_t{k} - m_dwTickOrigin : int64_t{k} + (int64_t{1} << 32) - m_dwTickOrigin;
    return m_nLastResult;
}
