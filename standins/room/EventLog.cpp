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
    // A line is one event: control bytes (a peer's text may hold any) are shown, never obeyed,
    // so no text can forge a line or drive the terminal. GBK uses none of them in its characters.
    std::string escaped;
    for (const char* p = text; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c == 0x7F) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            escaped += hex;
        } else {
            escaped += *p;
        }
    }
    const std::string line = GbkToUtf8Lossy(escaped);
    std::lock_guard guard(lock);
    std::fprintf(stdout, "%s\n", line.c_str());
    std::fflush(stdout);
}
