#pragma once
// What the kernel tells of a thread of this process: how often it went to sleep, and where
// it sleeps now. For tests that show a thread was not woken, or wait until it sleeps.

#include <sys/types.h>

namespace threadsleeps {

// The calling thread's kernel id.
pid_t CurrentTid();
// The times thread tid went to sleep so far (-1 when it is gone).
long SleepsOf(pid_t tid);
// Waits until thread tid sleeps in epoll_wait (or epoll_pwait, epoll_pwait2).
void WaitUntilInEpollWait(pid_t tid);
// Waits until thread tid sleeps on a lock or a wake-up word.
void WaitUntilInFutexWait(pid_t tid);
// Waits until thread tid sleeps in either.
void WaitUntilAsleep(pid_t tid);

} // namespace threadsleeps
