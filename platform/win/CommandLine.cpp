/*
 * Builds the argument text on the first read and keeps it in one string for the whole process,
 * which a setter can replace. Both entry points work under the same lock. The pointer handed out
 * leads into that string, so a caller should copy the text if a later set may come.
 */
#include "platform/win/CommandLine.h"

#include <fstream>
#include <iterator>
#include <mutex>
#include <string>

#include "platform/win/Gbk.h"

namespace {

std::mutex g_lock;
std::string g_line;
bool g_loaded = false;

// The arguments of /proc/self/cmdline after the program name.
std::string ProcessArguments()
{
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    const std::string raw((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string line;
    size_t start = raw.find('\0');
    if (start == std::string::npos)
        return line;
    bool first = true;
    for (++start; start < raw.size();) {
        size_t end = raw.find('\0', start);
        if (end == std::string::npos)
            end = raw.size();
        std::string gbk;
        if (!Utf8ToGbk(std::string_view(raw).substr(start, end - start), gbk))
            return {};
        // A flag decides, not line.empty(), so an empty first argument still gets its blank:
        // "prog\0\0b\0" gives " b".
        if (!first)
            line += ' ';
        first = false;
        line += gbk;
        start = end + 1;
    }
    return line;
}

} // namespace

LPSTR GetCommandLineA()
{
    std::lock_guard<std::mutex> guard(g_lock);
    if (!g_loaded) {
        g_line = ProcessArguments();
        g_loaded = true;
    }
    return g_line.data();
}

void SetCommandLineA(LPCSTR lpCommandLine)
{
    std::lock_guard<std::mutex> guard(g_lock);
    // Null clears the flag, so the next read rebuilds the text; an empty string counts as set.
    g_loaded = lpCommandLine != nullptr;
    g_line = lpCommandLine ? lpCommandLine : "";
}
