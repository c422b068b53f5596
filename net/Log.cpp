#include "net/Log.h"

#include "net/Support.h"
#include "platform/win/Path.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>

namespace {

// The mutex is constant-initialised, so it exists before LogInit and after LogExit:
// entries written outside the open span are dropped safely instead of touching a dead lock.
std::mutex g_logLock;
bool g_bLogOpen = false;
char g_szLogName[SUPPORT_MAX_PATH] = "QRWLog";
uint32_t g_dwLogFlags = LOG_DEFAULT_FLAGS;
char g_szLogText[4096];
char g_szLogLine[4096];

// Builds and writes one entry; runs under the lock.
void LogWriteText(const char* pszText)
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);

    int nLine = std::snprintf(g_szLogLine, sizeof(g_szLogLine), "%04d/%02d/%02d  %02d:%02d:%02d  %s%s",
                              local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                              local.tm_sec, pszText, (g_dwLogFlags & LOG_FLAG_CRLF) ? "\r\n" : "");
    if (nLine < 0 || !(g_dwLogFlags & LOG_FLAG_FILE))
        return;

    char szDir[SUPPORT_MAX_PATH];
    GetModuleDir(szDir);
    char szDate[16];
    std::snprintf(szDate, sizeof(szDate), "%04d%02d%02d", (local.tm_year + 1900) % 10000, (local.tm_mon + 1) % 100,
                  local.tm_mday % 100);
    std::string strPath = std::string(szDir) + g_szLogName + szDate + ".log";
    // Opened and closed for every entry, so the file may be moved or deleted while we run.
    std::string posixPath;
    if (!MapPath(strPath.c_str(), posixPath))
        return;
    if (std::FILE* pFile = std::fopen(posixPath.c_str(), "ab")) {
        std::fputs(g_szLogLine, pFile);
        std::fclose(pFile);
    }
}

} // namespace

void LogInit(const char* pszName, uint32_t dwFlags)
{
    std::lock_guard lock(g_logLock);
    if (pszName && std::strlen(pszName) < sizeof(g_szLogName))
        std::strcpy(g_szLogName, pszName);
    if (dwFlags != 0)
        g_dwLogFlags = dwFlags;
    g_bLogOpen = true;
}

void LogExit()
{
    std::lock_guard lock(g_logLock);
    g_bLogOpen = false;
}

void LogPrintf(const char* pszFormat, ...)
{
    std::lock_guard lock(g_logLock);
    if (!g_bLogOpen || !pszFormat)
        return;
    va_list args;
    va_start(args, pszFormat);
    // Entries are cut at LOG_MAX_TEXT characters.
    std::vsnprintf(g_szLogText, LOG_MAX_TEXT + 1, pszFormat, args);
    va_end(args);
    LogWriteText(g_szLogText);
}
