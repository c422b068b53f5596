#pragma once

#include <functional>

namespace qrwtest {

// Runs body as the UI thread of a display loop whose display thread is the calling (main)
// thread, as a program runs; returns the loop's result (0 when body ran). Headless with the
// dummy video driver unless SDL_VIDEODRIVER says otherwise.
int RunOnUiThread(std::function<void()> body);

} // namespace qrwtest
