/*
 * Starts a child program with an adjusted copy of this process's environment and reports its end
 * as a window message. Arguments are converted first, so a text that cannot be converted fails
 * before anything is started.
 */
#include "platform/win/ChildProcess.h"

#include "platform/win/internal/Spawn.h"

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
    // An entry without '=' has already dropped the inherited variable of that name above and is
    // not added here, so "FOO" alone removes FOO, while "FOO=1" replaces it.
    for (const std::string& r : replacements)
        if (r.find('=') != std::string::npos)
            merged.push_back(r);
    return merged;
}

} // namespace

BOOL StartWatchedProgram(LPCSTR gbkPath, const std::vector<std::string>& gbkArgs,
                         const std::vector<std::string>& environment, HWND hWnd, UINT uMsg, LPDWORD pdwProcessId)
{
    std::vector<std::string> args;
    if (!winimpl::ProgramArguments(gbkPath, gbkArgs, args))
        return FALSE;
    // A named local because options keeps a pointer to it, which must hold through the spawn.
    const std::vector<std::string> env = MergeEnvironment(environment);
    winimpl::SpawnOptions options;
    options.pEnvironment = &env;
    int pid = 0;
    // Captures copies, so it needs nothing of this call's frame when the child ends.
    const auto onEnd = [hWnd, uMsg](int child, int code) {
        PostMessageA(hWnd, uMsg, static_cast<WPARAM>(child), code);
    };
    if (winimpl::SpawnReaped(std::move(args), options, &pid, onEnd) != 0)
        return FALSE;
    if (pdwProcessId)
        *pdwProcessId = static_cast<DWORD>(pid);
    return TRUE;
}
