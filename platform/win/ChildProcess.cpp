#include "platform/win/ChildProcess.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "platform/win/Gbk.h"
#include "platform/win/Path.h"

extern char** environ;

namespace {

// This process's environment with every variable of replacements put in its place.
std::vector<std::string> MergeEnvironment(const std::vector<std::string>& replacements)
{
    std::vector<std::string> merged;
    auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string text = *entry;
        bool replaced = false;
        for (const std::string& r : replacements)
            replaced = replaced || nameOf(r) == nameOf(text);
        if (!replaced)
            merged.push_back(text);
    }
    for (const std::string& r : replacements)
        if (r.find('=') != std::string::npos)
            merged.push_back(r);
    return merged;
}

std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

BOOL StartWatchedProgram(LPCSTR gbkPath, const std::vector<std::string>& gbkArgs,
                         const std::vector<std::string>& environment, HWND hWnd, UINT uMsg,
                         LPDWORD pdwProcessId)
{
    std::string program;
    if (!gbkPath || !*gbkPath || !MapPath(gbkPath, program))
        return FALSE;
    std::vector<std::string> args{program};
    for (const std::string& gbk : gbkArgs) {
        std::string utf8;
        if (!GbkToUtf8(gbk, utf8))
            return FALSE;
        args.push_back(std::move(utf8));
    }
    std::vector<std::string> env = MergeEnvironment(environment);
    std::vector<char*> argv = Pointers(args);
    std::vector<char*> envp = Pointers(env);

    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return FALSE;
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return FALSE;
    if (pdwProcessId)
        *pdwProcessId = static_cast<DWORD>(pid);
    std::thread([pid, hWnd, uMsg] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        PostMessageA(hWnd, uMsg, static_cast<WPARAM>(pid), code);
    }).detach();
    return TRUE;
}
