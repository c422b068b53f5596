#include "engine/util/FormatDuration.h"

#include <cstdio>

std::string FormatDuration(DWORD ms)
{
    char text[32];
    const unsigned seconds = (ms / 1000) % 60;
    if (ms <= 3600000)
        std::snprintf(text, sizeof text, "%02u:%02u", ms / 60000, seconds);
    else
        std::snprintf(text, sizeof text, "%02u:%02u:%02u", ms / 3600000, (ms / 60000) % 60, seconds);
    return text;
}
