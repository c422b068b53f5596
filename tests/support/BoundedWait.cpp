#include "tests/support/BoundedWait.h"

#include <thread>

namespace qrwtest {

std::string WaitFor(const std::string& what, const std::function<bool()>& done, const WaitOptions& options)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(options.ms);
    // One look after the bound too: a look that was slow to come still counts.
    for (bool bLast = false; !bLast;) {
        bLast = std::chrono::steady_clock::now() >= end;
        if (done())
            return {};
        if (bLast)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (options.between)
            options.between();
    }
    std::string failure = what + " did not come within " + std::to_string(options.ms) + " ms";
    if (options.seen)
        failure += "; last seen: " + options.seen();
    return failure;
}

} // namespace qrwtest
