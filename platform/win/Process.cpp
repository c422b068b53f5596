#include "platform/win/Process.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "platform/win/Gbk.h"
#include "platform/win/Path.h"

extern char** environ;

BOOL StartProgram(LPCSTR gbkPath, const std::vector<std::string>& gbkArgs)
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
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return FALSE;
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return FALSE;
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return TRUE;
}
