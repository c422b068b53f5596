#pragma once
// Bounded waits (BoundedWait.h) on the platform's own things, in real time: a stepped clock
// moves no time-out, so a test that steps it polls instead of waiting with one.

#include <string>

#include "platform/win/Types.h"

class SteppedClock;

namespace qrwtest {

// Empty once `count` sleeps have parked on the stepped clock since it was made
// (SteppedClock::Parked), so that the test's next step counts for the threads it means; else
// what the test fails with, with the count it saw.
[[nodiscard]] std::string WaitUntilParked(const SteppedClock& clock, unsigned count);

// Handles every message waiting for the calling thread, as its loop would: a wait's step
// (WaitOptions::between) where the thread's own messages bring what it waits for.
void HandleMessages();

// Empty once the event is set or the thread has ended (what WaitForSingleObject takes, with
// its effect on an auto-reset event); else what the test fails with, naming `what`.
[[nodiscard]] std::string WaitForSignal(HANDLE handle, const std::string& what, int boundMs = 5000);

} // namespace qrwtest
