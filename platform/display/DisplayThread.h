#pragma once

#include <functional>

// Requests to the display thread (internal to platform/display/). Requests run in the order
// they were posted. Both calls return false, and drop the request, when no display loop runs.

// Runs request later on the display thread.
bool PostDisplayRequest(std::function<void()> request);

// Runs request on the display thread and waits until it has run; on the display thread
// itself it runs at once.
bool CallOnDisplay(const std::function<void()>& request);

bool IsDisplayThread();
