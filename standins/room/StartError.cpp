/*
 * Reports why a program cannot start and returns the exit code for main to pass on.
 */
#include "standins/room/StartError.h"

#include <cstdio>

#include "standins/room/EventLog.h"

int UsageError(const char* pszProgram, const char* pszUsage, const std::string& why)
{
    std::fprintf(stderr, "%s: %s\nusage: %s\n", pszProgram, why.c_str(), pszUsage);
    return 2;
}

int StartFailed(const char* pszProgram, const std::string& why)
{
    Say("%s failed: %s", pszProgram, why.c_str());
    return 1;
}
