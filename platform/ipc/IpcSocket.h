#pragma once
// Blocking Unix-domain stream helpers of the process sockets.

#include <string>

#include "platform/win/Types.h"

namespace ipcimpl {

// Milliseconds on the monotonic clock (real time: other processes keep it too).
using Deadline = ULONGLONG;
// No deadline: wait as long as it takes.
constexpr Deadline kForever = ~0ull;
Deadline DeadlineAfter(DWORD ms);

// A connected socket, or -1 with errno set (ENOENT / ECONNREFUSED: nobody serves the name).
int ConnectTo(const std::string& path);
bool SendAll(int fd, const void* data, size_t size);
// Waits until the socket has bytes or its end to read; false on error or the deadline.
bool WaitReadable(int fd, Deadline deadline);
// Reads exactly size bytes; false on end of stream, error or the deadline.
bool RecvAll(int fd, void* data, size_t size, Deadline deadline);
// The peer's process id when it runs as this user, else 0.
DWORD PeerProcessId(int fd);
// True when nothing serves the path any more (the owner died or the name is dangling).
bool IsStaleName(const std::string& path);

} // namespace ipcimpl
