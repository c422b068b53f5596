/*
 * Writes each non-null string and a newline to standard error, flushing at once.
 */
#include "platform/win/DebugOutput.h"

#include <cstdio>

void OutputDebugStringA(LPCSTR lpOutputString)
{
    if (!lpOutputString)
        return;
    std::fprintf(stderr, "%s\n", lpOutputString);
    std::fflush(stderr);
}
