#pragma once
// The one wait for what a real X display shows: screenshots through xwd until one shows it,
// within a bound of real time, failing with the name of what never came.

#include "tests/support/XServerShot.h"

#include <functional>
#include <optional>
#include <string>

struct ScreenWait {
    int ms = 5000;
    std::string what = "the screen waited for"; // its name in the failure
    std::function<void()> step = nullptr;       // runs before each screenshot
    // True once the program that was to show it has ended: the wait stops there.
    std::function<bool()> ended = nullptr;
};

struct ScreenSeen {
    std::optional<XScreenshot> shown;    // the screenshot on which it held
    std::optional<XScreenshot> lastMiss; // the last one on which it did not
    std::string failure;                 // empty when it held
};

// Screenshots of the display into `file`, one every 100 ms, until `shown` holds for one. xwd
// fails now and then while a window is mapped or moved as it reads the windows one by one: a
// screenshot it could not read counts as one on which `shown` did not hold, and the next look
// comes.
ScreenSeen WaitForScreen(const std::string& xwd, const std::string& display, const std::string& file,
                         const std::function<bool(const XScreenshot&)>& shown, const ScreenWait& wait);
