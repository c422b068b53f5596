#include "platform/win/internal/Spawn.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "platform/win/Gbk.h"
#include "platform/win/Path.h"

extern char** environ;

namespace winimpl {

std::vector<char*> CStringPointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

bool ProgramArguments(LPCSTR gbkPath, const std::vector<std::string>& gbkArgs, std::vector<std::string>& args)
{
    std::string program;
    if (!gbkPath || !*gbkPath || !MapPath(gbkPath, program))
        return false;
    args.assign(1, program);
    for (const std::string& gbk : gbkArgs) {
        std::string utf8;
        if (!GbkToUtf8(gbk, utf8))
            return false;
        args.push_back(std::move(utf8));
    }
    return true;
}

int Spawn(std::vector<std::string> args, const SpawnOptions& options, int* pPid)
{
    if (args.empty())
        return EINVAL;
    std::vector<std::string> env = options.pEnvironment ? *options.pEnvironment : std::vector<std::string>();
    std::vector<char*> argv = CStringPointers(args);
    std::vector<char*> envp = CStringPointers(env);

    // The channel must not already be descriptor 3: a dup2 onto itself keeps close-on-exec.
    int channel = options.nChannelFd;
    if (channel >= 0 && channel <= 3) {
        channel = fcntl(options.nChannelFd, F_DUPFD_CLOEXEC, 4);
        if (channel < 0)
            return errno;
    }
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) {
        if (channel != options.nChannelFd)
            close(channel);
        return ENOMEM;
    }
    if (options.bNullInput)
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (options.bNullOutput)
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    else if (options.nOutputFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, options.nOutputFd, 1);
    if (options.bNullError)
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (channel >= 0)
        posix_spawn_file_actions_adddup2(&actions, channel, 3);
    // Whatever else this process has open, the child gets none of it.
    posix_spawn_file_actions_addclosefrom_np(&actions, channel >= 0 ? 4 : 3);
    pid_t pid = 0;
    char** childEnv = options.pEnvironment ? envp.data() : environ;
    const int error = options.bSearchPath ? posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), childEnv)
                                          : posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), childEnv);
    posix_spawn_file_actions_destroy(&actions);
    if (channel != options.nChannelFd)
        close(channel);
    if (error == 0)
        *pPid = static_cast<int>(pid);
    return error;
}

int SpawnReaped(std::vector<std::string> args, const SpawnOptions& options, int* pPid,
                std::function<void(int pid, int code)> onEnd)
{
    int pid = 0;
    const int error = Spawn(std::move(args), options, &pid);
    if (error != 0)
        return error;
    if (pPid)
        *pPid = pid;
    std::thread([pid, onEnd = std::move(onEnd)] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (onEnd)
            onEnd(pid, WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    }).detach();
    return 0;
}

} // namespace winimpl
