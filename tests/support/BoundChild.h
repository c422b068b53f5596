#pragma once
// A child process of a test that ends with the program that started it, however the program
// ends (a crash, SIGKILL, ctest's time-out): the kernel kills it when its parent goes. A
// child left behind would run on, and hold the test's output pipe open if it has it: ctest
// waits for the end of that pipe before it reports.

#include <sys/types.h>

#include <string>
#include <vector>

namespace qrwtest {

// The child's standard streams: a descriptor of this process for each, or -1 for /dev/null.
struct ChildStreams {
    int in = -1;
    int out = -1;
    int err = -1;
};

// Starts args[0] (a full path) with args, the environment ("NAME=value" texts; this process's
// when null), the streams given and the descriptor keepFd (none: -1) inherited as it is; the
// child's id, or -1 when it cannot start.
pid_t StartBoundChild(const std::vector<std::string>& args, const ChildStreams& streams = {},
                      const std::vector<std::string>* pEnvironment = nullptr, int keepFd = -1);

} // namespace qrwtest
