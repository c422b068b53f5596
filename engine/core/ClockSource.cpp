#include "engine/core/ClockSource.h"

#include "platform/win/Clock.h"

namespace {

// The tick clock in milliseconds serves as the counter, so the engine's frames follow
// the same time base as the platform's timers (and its stepped clock in tests).
class SystemClockSource : public ClockSource {
public:
    int64_t ReadCounter() override { return static_cast<int64_t>(GetTickCount64()); }
    int64_t GetFrequency() override { return 1000; }
    DWORD ReadTickCount() override { return GetTickCount(); }
};

} // namespace

ClockSource& GetSystemClockSource()
{
    static SystemClockSource source;
    return source;
}
