#pragma once
// The desktop programs that the shell layer starts: each through posix_spawnp with its
// argument vector (never a shell), standard input from /dev/null, and counted until its
// reaper thread has run, so that ShellWaitIdle can wait for all of them.

#include <functional>
#include <string>
#include <vector>

namespace shellimpl {

// Starts args[0] (a path or a name looked up in PATH) with args; the child's standard output
// goes to nOutputFd when it is not -1. onEnd (may be empty) runs on the reaper thread with
// the exit code, before the child stops counting. 0, or the errno of the failure.
int SpawnCounted(std::vector<std::string> args, int nOutputFd, std::function<void(int code)> onEnd);

} // namespace shellimpl
