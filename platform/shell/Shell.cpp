#include "platform/shell/Shell.h"

#include "platform/win/Gbk.h"
#include "platform/win/Path.h"
#include "platform/win/internal/Spawn.h"

#include <condition_variable>
#include <mutex>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <strings.h>
#include <sys/stat.h>

namespace {

// The reapers are detached threads that may still be ending while the process exits: what
// they touch is never destroyed.
std::mutex& g_lock = *new std::mutex;
std::condition_variable& g_idle = *new std::condition_variable;
int g_running = 0;
std::vector<std::string> g_folders; // canonical POSIX paths
std::string g_opener = "xdg-open";

HINSTANCE Result(intptr_t code) { return reinterpret_cast<HINSTANCE>(code); }

bool IsWebAddress(const std::string& target)
{
    if (strncasecmp(target.c_str(), "http://", 7) != 0 && strncasecmp(target.c_str(), "https://", 8) != 0)
        return false;
    for (unsigned char c : target)
        if (c <= 0x20 || c == 0x7F)
            return false;
    return true;
}

// The canonical POSIX path of a GBK path, or empty.
std::string Canonical(const std::string& gbkPath)
{
    std::string posix;
    if (gbkPath.empty() || !MapPath(gbkPath.c_str(), posix))
        return {};
    char resolved[PATH_MAX];
    if (!realpath(posix.c_str(), resolved))
        return {};
    return resolved;
}

bool IsInside(const std::string& path, const std::string& folder)
{
    if (folder.empty())
        return false;
    if (path == folder)
        return true;
    const std::string prefix = folder.back() == '/' ? folder : folder + "/";
    return path.compare(0, prefix.size(), prefix) == 0;
}

intptr_t Spawn(const std::string& argument)
{
    std::string opener;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        opener = g_opener;
        ++g_running; // before it starts, so that its reaper never finds the count short
    }
    const auto onEnd = [](int, int) {
        std::lock_guard<std::mutex> guard(g_lock);
        --g_running;
        g_idle.notify_all();
    };
    winimpl::SpawnOptions options;
    options.bSearchPath = true;
    options.bNullInput = true;
    const int error = winimpl::SpawnReaped({opener, argument}, options, nullptr, onEnd);
    if (error != 0) {
        onEnd(0, 0);
        return error == ENOENT ? SHELL_ERR_FILE_NOT_FOUND : SHELL_ERR_OOM;
    }
    return SHELL_OK;
}

} // namespace

HINSTANCE ShellExecuteA(HWND, LPCSTR, LPCSTR lpFile, LPCSTR lpParameters, LPCSTR, INT)
{
    if (!lpFile)
        return Result(SHELL_ERR_FILE_NOT_FOUND);
    const bool viaProgram = strcasecmp(lpFile, "iexplore") == 0 || strcasecmp(lpFile, "explorer") == 0;
    const std::string target = viaProgram ? (lpParameters ? lpParameters : "") : lpFile;
    if (IsWebAddress(target)) {
        std::string utf8;
        if (!GbkToUtf8(target, utf8))
            return Result(SHELL_ERR_ACCESS_DENIED);
        return Result(Spawn(utf8));
    }
    const std::string path = Canonical(target);
    struct stat info {};
    if (path.empty() || stat(path.c_str(), &info) != 0)
        return Result(SHELL_ERR_FILE_NOT_FOUND);
    if (!S_ISDIR(info.st_mode))
        return Result(SHELL_ERR_ACCESS_DENIED);
    bool allowed = false;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        for (const std::string& folder : g_folders)
            allowed = allowed || IsInside(path, folder);
    }
    if (!allowed)
        return Result(SHELL_ERR_ACCESS_DENIED);
    return Result(Spawn(path));
}

void ShellSetOpenableFolders(const std::vector<std::string>& gbkFolders)
{
    std::vector<std::string> folders;
    for (const std::string& folder : gbkFolders) {
        std::string path = Canonical(folder);
        if (!path.empty())
            folders.push_back(std::move(path));
    }
    std::lock_guard<std::mutex> guard(g_lock);
    g_folders = std::move(folders);
}

bool ShellFolderLiesIn(const std::string& gbkPath, const std::string& gbkFolder)
{
    const std::string path = Canonical(gbkPath);
    struct stat info {};
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           IsInside(path, Canonical(gbkFolder));
}

void ShellSetOpener(const char* program)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_opener = program ? program : "xdg-open";
}

BOOL ShellWaitIdle(DWORD ms)
{
    std::unique_lock<std::mutex> guard(g_lock);
    return g_idle.wait_for(guard, std::chrono::milliseconds(ms), [] { return g_running == 0; }) ? TRUE : FALSE;
}
