#pragma once
// Starting a program for the platform layer: posix_spawn with an argument vector (never a
// shell), no descriptor above the standard streams inherited (but the one channel asked
// for), and the child reaped on a detached thread or by the caller.

#include <functional>
#include <string>
#include <vector>

#include "platform/win/Types.h"

namespace winimpl {

// The texts' C strings and a closing null, as exec takes its arguments and environment; they
// point into `texts`, which must outlive them.
std::vector<char*> CStringPointers(std::vector<std::string>& texts);

// The POSIX path of gbkPath (GBK, '\' or '/') followed by gbkArgs as UTF-8, the argument
// vector of a program; false when the path is empty or a text is not valid GBK.
bool ProgramArguments(LPCSTR gbkPath, const std::vector<std::string>& gbkArgs, std::vector<std::string>& args);

struct SpawnOptions {
    bool bSearchPath = false;                               // args[0] may be a name looked up in PATH
    bool bNullInput = false;                                // standard input from /dev/null
    const std::vector<std::string>* pEnvironment = nullptr; // "NAME=value"; null: this process's
    int nOutputFd = -1;                                     // the child's standard output; -1: this process's
    bool bNullOutput = false;                               // standard output to /dev/null
    bool bNullError = false;                                // standard error to /dev/null
    int nChannelFd = -1;                                    // the child's descriptor 3; -1: none
};

// Starts args[0] with args; 0 and the child's id in *pPid, or the errno of the failure. The
// caller reaps the child.
int Spawn(std::vector<std::string> args, const SpawnOptions& options, int* pPid);

// Starts args[0] with args; 0 and the child's id in *pPid (when given), or the errno of the
// failure. onEnd, when given, runs on the reaper thread with the child's id and its exit code
// (128 + the signal number when a signal ended it).
int SpawnReaped(std::vector<std::string> args, const SpawnOptions& options, int* pPid,
                std::function<void(int pid, int code)> onEnd);

} // namespace winimpl
