/*
 * Expresses waits on parked sleeps and on handles as conditions that WaitFor looks at again and
 * again, with a message step for callers to run between looks.
 */
#include "tests/support/PlatformWaits.h"

#include "platform/win/Clock.h"
#include "platform/win/Sync.h"
#include "platform/win/Thread.h"
#include "tests/support/BoundedWait.h"

namespace qrwtest {

std::string WaitUntilParked(const SteppedClock& clock, unsigned count)
{
    return WaitFor(std::to_string(count) + " sleeps parked on the stepped clock",
                   [&] { return clock.Parked() >= count; },
                   {.seen = [&] { return std::to_string(clock.Parked()) + " parked"; }});
}

void HandleMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        if (msg.message != WM_QUIT)
            DispatchMessageA(&msg);
}

std::string WaitForSignal(HANDLE handle, const std::string& what, int boundMs)
{
    // The zero time-out makes each look return at once, and WaitFor stops at the first success, so
    // an auto-reset event is consumed once.
    return WaitFor(what, [&] { return WaitForSingleObject(handle, 0) == WAIT_OBJECT_0; }, {.ms = boundMs});
}

} // namespace qrwtest
