#pragma once
// Moves a stepped clock from a thread of its own while the test thread sits in a call that
// waits out a time-out: each time a thread parks on the clock, the clock moves one step.
// Only parks after the stepper started count.

#include "platform/win/Windows.h"

#include <atomic>
#include <thread>

namespace sockettest {

class ParkStepper {
public:
    ParkStepper(SteppedClock& clock, ULONGLONG nStepMs);
    ~ParkStepper(); // stops stepping and waits for its thread
    ParkStepper(const ParkStepper&) = delete;
    ParkStepper& operator=(const ParkStepper&) = delete;

private:
    void Run(unsigned nSeen);

    SteppedClock& m_clock;
    const ULONGLONG m_nStepMs;
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};

} // namespace sockettest
