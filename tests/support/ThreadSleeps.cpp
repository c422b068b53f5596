/*
 * Reads a thread's files under /proc/self/task and turns them into a switch count, a state letter
 * or a system call number. The waiting functions hand WaitFor a condition that reads those files
 * anew at each look, and a text of what they show for the failure. A thread that is gone reads as
 * -1 or '?', which matches nothing awaited.
 */
#include "tests/support/ThreadSleeps.h"

#include "tests/support/BoundedWait.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <fstream>
#include <initializer_list>

namespace threadsleeps {
namespace {

std::string TaskFile(pid_t tid, const char* name) { return "/proc/self/task/" + std::to_string(tid) + "/" + name; }

// The number of the system call thread tid is in, -1 when it runs or is gone.
long SyscallOf(pid_t tid)
{
    std::ifstream file(TaskFile(tid, "syscall"));
    long number = -1;
    // A running thread's file says "running", which is no number. The failed read then sets number
    // to 0, itself a valid system call number, so -1 is returned in its place.
    return file >> number ? number : -1;
}

// The thread's state letter (R running, S sleeping, ...), '?' when it is gone.
char StateOf(pid_t tid)
{
    std::ifstream stat(TaskFile(tid, "stat"));
    std::string line;
    std::getline(stat, line);
    // The command name stands in parentheses and may hold spaces or a ')' of its own, so the last
    // ')' counts: in "7 (a) b) S 1" the state is two places after it.
    const size_t end = line.rfind(')');
    return end != std::string::npos && end + 2 < line.size() ? line[end + 2] : '?';
}

std::string WaitUntilInSyscall(pid_t tid, const char* what, std::initializer_list<long> numbers)
{
    return qrwtest::WaitFor(
        "thread " + std::to_string(tid) + " asleep in " + what,
        [&] {
            const long number = SyscallOf(tid);
            for (long wanted : numbers)
                if (number == wanted)
                    return true;
            return false;
        },
        {.seen = [&] { return "system call " + std::to_string(SyscallOf(tid)) + ", state " + StateOf(tid); }});
}

} // namespace

pid_t CurrentTid() { return static_cast<pid_t>(syscall(SYS_gettid)); }

long SleepsOf(pid_t tid)
{
    std::ifstream status(TaskFile(tid, "status"));
    const std::string key = "voluntary_ctxt_switches:";
    for (std::string line; std::getline(status, line);) {
        // Matched from the start of the line, because the key is also the tail of
        // "nonvoluntary_ctxt_switches:".
        if (line.compare(0, key.size(), key) == 0)
            return std::stol(line.substr(key.size()));
    }
    return -1;
}

// Spelled out as a number, so the system headers need not define SYS_epoll_pwait2.
constexpr long kEpollPwait2 = 441;

std::string WaitUntilInEpollWait(pid_t tid)
{
    return WaitUntilInSyscall(tid, "epoll_wait", {SYS_epoll_wait, SYS_epoll_pwait, kEpollPwait2});
}

std::string WaitUntilInFutexWait(pid_t tid) { return WaitUntilInSyscall(tid, "a futex wait", {SYS_futex}); }

std::string WaitUntilAsleep(pid_t tid)
{
    return WaitUntilInSyscall(tid, "epoll_wait or a futex wait",
                              {SYS_epoll_wait, SYS_epoll_pwait, kEpollPwait2, SYS_futex});
}

std::string WaitUntilSleeping(pid_t tid)
{
    // Only an interruptible sleep counts; a thread in state D does not.
    return qrwtest::WaitFor("thread " + std::to_string(tid) + " asleep", [&] { return StateOf(tid) == 'S'; },
                            {.seen = [&] { return std::string("state ") + StateOf(tid); }});
}

} // namespace threadsleeps
