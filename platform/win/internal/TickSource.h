#pragma once
// The tick clock's source, shared by every time-out of the layer.

#include "platform/win/Types.h"

namespace winimpl {

constexpr ULONGLONG kNoDeadline = ~0ull;

ULONGLONG TickNow();
// True while a SteppedClock stands in: time moves only when a test steps it,
// so waiters sleep until woken instead of counting real time.
bool TickIsStepped();
// The deadline for a time-out of ms from now (INFINITE: none).
ULONGLONG TickDeadline(DWORD ms);
// Counts a sleep until deadline for SteppedClock::Parked (only while stepped).
void NoteParked(ULONGLONG deadline);
// The poll(2) time-out until deadline: -1 for none (or a stepped clock), else >= 0.
int PollTimeoutUntil(ULONGLONG deadline);

} // namespace winimpl
