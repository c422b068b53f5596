#include "engine/util/FormatText.h"

#include <cstdarg>
#include <cstdio>

std::string FormatText(const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, pszFormat, copy);
    va_end(copy);
    std::string text;
    if (n > 0) {
        text.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(text.data(), text.size(), pszFormat, args);
        text.resize(static_cast<size_t>(n));
    }
    va_end(args);
    return text;
}
