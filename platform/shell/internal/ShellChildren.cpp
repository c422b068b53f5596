#include "platform/shell/internal/ShellChildren.h"

#include <condition_variable>
#include <mutex>

#include "platform/shell/Shell.h"
#include "platform/win/internal/Spawn.h"

namespace {

// The reapers are detached threads that may still be ending while the process exits: what
// they touch is never destroyed.
std::mutex& g_lock = *new std::mutex;
std::condition_variable& g_idle = *new std::condition_variable;
int g_running = 0;

void EndOne()
{
    std::lock_guard<std::mutex> guard(g_lock);
    --g_running;
    g_idle.notify_all();
}

} // namespace

namespace shellimpl {

int SpawnCounted(std::vector<std::string> args, int nOutputFd, std::function<void(int code)> onEnd)
{
    {
        std::lock_guard<std::mutex> guard(g_lock);
        ++g_running; // before it starts, so that its reaper never finds the count short
    }
    winimpl::SpawnOptions options;
    options.bSearchPath = true;
    options.bNullInput = true;
    options.nOutputFd = nOutputFd;
    const int error = winimpl::SpawnReaped(std::move(args), options, nullptr, [onEnd](int, int code) {
        if (onEnd)
            onEnd(code);
        EndOne();
    });
    if (error != 0)
        EndOne();
    return error;
}

} // namespace shellimpl

BOOL ShellWaitIdle(DWORD ms)
{
    std::unique_lock<std::mutex> guard(g_lock);
    return g_idle.wait_for(guard, std::chrono::milliseconds(ms), [] { return g_running == 0; }) ? TRUE : FALSE;
}
