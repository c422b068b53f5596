#include "engine/util/EngineLog.h"

#include "engine/util/EngineFiles.h"
#include "engine/util/HostFile.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Sync.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>
#include <unordered_set>

namespace {

constexpr size_t kMaxLogText = 1036; // texts are cut below this
constexpr const char* kRunLogLine = "%02d/%02d/%02d     %02d:%02d:%02d     %s\r\n";
constexpr const char* kDailyLogLine = "%02d/%02d/%02d     %02d:%02d:%02d      %s\r\n";

// Formats one line with a single clock reading, which also names the daily file.
void WriteLogLine(bool daily, const char* mode, const char* text)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const int year = local.tm_year + 1900;
    const int month = local.tm_mon + 1;

    char path[kMaxLogText];
    if (daily)
        std::snprintf(path, sizeof path, "%sGame%d%02d%02d.log", GetModuleFolder(), year, month, local.tm_mday);
    else
        std::snprintf(path, sizeof path, "%sGameRun.log", GetModuleFolder());

    HostFilePtr file = OpenHostFile(path, mode);
    if (!file)
        return;
    std::fprintf(file.get(), daily ? kDailyLogLine : kRunLogLine, year, month, local.tm_mday, local.tm_hour,
                 local.tm_min, local.tm_sec, text);
}

void WriteLogLineV(bool daily, const char* format, va_list args)
{
    char text[kMaxLogText];
    std::vsnprintf(text, sizeof text, format, args);
    WriteLogLine(daily, "a+", text);
}

// The lines WriteRunLogOnce has written to this run log; bounded, as names may come from outside.
struct LinesOnce {
    static constexpr size_t kMax = 1024;
    std::mutex mutex;
    std::unordered_set<std::string> written;
    bool full = false;
};

LinesOnce& RunLogLinesOnce()
{
    static LinesOnce* lines = new LinesOnce; // lives through exit, when late lines may come
    return *lines;
}

} // namespace

void StartRunLog()
{
    LinesOnce& once = RunLogLinesOnce();
    std::lock_guard lock(once.mutex);
    once.written.clear();
    once.full = false;
    WriteLogLine(false, "w+", "GameCore Start");
}

void WriteRunLog(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    WriteLogLineV(false, format, args);
    va_end(args);
}

void WriteRunLogOnce(const char* format, ...)
{
    char text[kMaxLogText];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    LinesOnce& once = RunLogLinesOnce();
    std::lock_guard lock(once.mutex);
    if (once.full || once.written.count(text) != 0)
        return;
    if (once.written.size() == LinesOnce::kMax) {
        once.full = true;
        WriteLogLine(false, "a+", "further lines told once each are not logged");
        return;
    }
    once.written.insert(text);
    WriteLogLine(false, "a+", text);
}

void EngineLog(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    WriteLogLineV(true, format, args);
    va_end(args);
}

void ShowLastErrorBox(const char* what)
{
    // The platform keeps Windows error codes but no system texts for them.
    const DWORD error = GetLastError();
    char text[kMaxLogText];
    std::snprintf(text, sizeof text, "%s 由于以下错误而失败: error %u", what, error);
    MessageBoxA(nullptr, text, "错误", MB_OK | MB_ICONERROR);
}
