/*
 * Carries the body through the loop's untyped parameter to a plain function that calls it.
 */
#include "tests/support/UiThread.h"

#include "platform/display/DisplayLoop.h"

#include <cstdlib>

namespace qrwtest {

namespace {

struct UiBody {
    std::function<void()> run;
};

DWORD WINAPI UiMain(LPVOID param)
{
    static_cast<UiBody*>(param)->run();
    return 0;
}

} // namespace

int RunOnUiThread(std::function<void()> body)
{
    // The final 0 leaves a driver that is already set untouched.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    UiBody ui{std::move(body)};
    return RunDisplayLoop(UiMain, &ui);
}

} // namespace qrwtest
