#include "tests/support/ThreadSleeps.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <fstream>
#include <initializer_list>
#include <string>

#include "platform/win/Sync.h"

namespace threadsleeps {
namespace {

std::string TaskFile(pid_t tid, const char* name) { return "/proc/self/task/" + std::to_string(tid) + "/" + name; }

void WaitUntilInSyscall(pid_t tid, std::initializer_list<long> numbers)
{
    for (;;) {
        std::ifstream file(TaskFile(tid, "syscall"));
        long number = -1;
        if (file >> number)
            for (long wanted : numbers)
                if (number == wanted)
                    return;
        Sleep(1);
    }
}

} // namespace

pid_t CurrentTid() { return static_cast<pid_t>(syscall(SYS_gettid)); }

long SleepsOf(pid_t tid)
{
    std::ifstream status(TaskFile(tid, "status"));
    const std::string key = "voluntary_ctxt_switches:";
    for (std::string line; std::getline(status, line);) {
        if (line.compare(0, key.size(), key) == 0)
            return std::stol(line.substr(key.size()));
    }
    return -1;
}

constexpr long kEpollPwait2 = 441;

void WaitUntilInEpollWait(pid_t tid) { WaitUntilInSyscall(tid, {SYS_epoll_wait, SYS_epoll_pwait, kEpollPwait2}); }

void WaitUntilInFutexWait(pid_t tid) { WaitUntilInSyscall(tid, {SYS_futex}); }

void WaitUntilAsleep(pid_t tid) { WaitUntilInSyscall(tid, {SYS_epoll_wait, SYS_epoll_pwait, kEpollPwait2, SYS_futex}); }

} // namespace threadsleeps
