#include "ParkStepper.h"

namespace sockettest {

ParkStepper::ParkStepper(SteppedClock& clock, ULONGLONG nStepMs)
    : m_clock(clock), m_nStepMs(nStepMs), m_thread([this, nSeen = clock.Parked()] { Run(nSeen); })
{
}

ParkStepper::~ParkStepper()
{
    m_bStop = true;
    m_thread.join();
}

void ParkStepper::Run(unsigned nSeen)
{
    // Polled, so that stopping never waits for a park that will not come.
    while (!m_bStop) {
        unsigned nParked = m_clock.Parked();
        if (nParked == nSeen) {
            Sleep(1);
            continue;
        }
        nSeen = nParked;
        m_clock.Advance(m_nStepMs);
    }
}

} // namespace sockettest
