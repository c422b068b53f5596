#include "platform/display/DisplayLoop.h"
#include "platform/display/DisplayServices.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace {

XIOErrorHandler g_previousHandler = nullptr;
std::atomic_flag g_ending = ATOMIC_FLAG_INIT;

// Xlib calls this once the X server is gone, on whichever thread met the loss, and exits
// when it returns. Its exit() would run the static destructors (the font cache, the window
// table, ...) while the UI thread still draws with them; quick_exit runs none and leaves
// the other threads as they are.
int EndOnDisplayLoss(Display*)
{
    // Another thread can meet the loss at the same time: SDL wakes the display loop through
    // an X connection of its own.
    if (!g_ending.test_and_set()) {
        static constexpr char MESSAGE[] = "display: the X server is gone, the program ends\n";
        (void)!write(STDERR_FILENO, MESSAGE, sizeof MESSAGE - 1);
        std::quick_exit(DISPLAY_LOST_EXIT_CODE);
    }
    for (;;)
        pause();
}

} // namespace

void InstallDisplayLossHandler() { g_previousHandler = XSetIOErrorHandler(EndOnDisplayLoss); }

void RemoveDisplayLossHandler() { XSetIOErrorHandler(g_previousHandler); }
