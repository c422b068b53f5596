#pragma once

#include "platform/display/WindowTable.h"

// Display thread: tells SDL where the composition window of a window with the keyboard focus
// goes (internal to platform/display/).
void ApplyImePoint(HostedWindow& record);
