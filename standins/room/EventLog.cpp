#include "standins/room/EventLog.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

#include "platform/win/Gbk.h"

void Say(const char* pszFormat, ...)
{
    static std::mutex lock;
    char text[2048];
    va_list args;
    va_start(args, pszFormat);
    std::vsnprintf(text, sizeof text, pszFormat, args);
    va_end(args);
    const std::string line = GbkToUtf8Lossy(text);
    std::lock_guard guard(lock);
    std::fprintf(stdout, "%s\n", line.c_str());
    std::fflush(stdout);
}
