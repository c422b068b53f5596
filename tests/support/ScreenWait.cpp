/*
 * Polls the display through one look function handed to WaitFor; the look leaves its screenshots
 * and the ended flag in variables from which the result is built once the wait is over.
 */
#include "tests/support/ScreenWait.h"

#include "tests/support/BoundedWait.h"

#include <unistd.h>

namespace {

constexpr int kShotIntervalMillis = 100;

} // namespace

ScreenSeen WaitForScreen(const std::string& xwd, const std::string& display, const std::string& file,
                         const std::function<bool(const XScreenshot&)>& shown, const ScreenWait& wait)
{
    ScreenSeen seen;
    bool bEnded = false;
    const auto look = [&] {
        if (wait.step)
            wait.step();
        std::optional<XScreenshot> shot = XScreenshot::Take(xwd, display, file);
        if (shot && shown(*shot)) {
            seen.shown = std::move(shot);
            return true;
        }
        // A shot gets here only when shown refused it; an unreadable one leaves the earlier miss
        // in place.
        if (shot)
            seen.lastMiss = std::move(shot);
        // Asked after the screenshot, so a last picture on which it holds still counts when the
        // program has ended. True here only stops the wait; bEnded tells this stop from success.
        bEnded = wait.ended && wait.ended();
        return bEnded;
    };
    const std::string failure =
        qrwtest::WaitFor(wait.what, look,
                         {.ms = wait.ms,
                          .between = [] { usleep(kShotIntervalMillis * 1000); },
                          .seen =
                              [&] {
                                  return seen.lastMiss ? std::string("a screenshot on which it did not hold")
                                                       : std::string("no screenshot xwd could read");
                              }});
    if (bEnded)
        seen.failure = wait.what + " did not come: the program that was to show it ended";
    else
        seen.failure = failure;
    return seen;
}
