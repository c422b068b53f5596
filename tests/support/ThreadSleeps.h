#pragma once
// What the kernel tells of a thread of this process: how often it went to sleep, and where
// it sleeps now. For tests that show a thread was not woken, or wait until it sleeps.

#include <sys/types.h>

#include <string>

namespace threadsleeps {

// The calling thread's kernel id.
pid_t CurrentTid();
// The times thread tid went to sleep so far (-1 when it is gone).
long SleepsOf(pid_t tid);
// Each waits at most a few seconds: empty once thread tid sleeps there, else what the test fails
// with (BoundedWait.h).
// In epoll_wait (or epoll_pwait, epoll_pwait2).
[[nodiscard]] std::string WaitUntilInEpollWait(pid_t tid);
// On a lock or a wake-up word.
[[nodiscard]] std::string WaitUntilInFutexWait(pid_t tid);
// In either.
[[nodiscard]] std::string WaitUntilAsleep(pid_t tid);
// In any sleep (its state in /proc is S).
[[nodiscard]] std::string WaitUntilSleeping(pid_t tid);

} // namespace threadsleeps
