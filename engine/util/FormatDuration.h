#pragma once

#include "platform/win/Types.h"

#include <string>

// "%02d:%02d" (minutes, seconds) up to and including one hour, beyond that
// "%02d:%02d:%02d" (hours, minutes, seconds).
std::string FormatDuration(DWORD ms);
