/*
 * Moves whole records over Unix-domain stream sockets and bounds the reads by an absolute
 * deadline. A caller turns a timeout into a Deadline once with DeadlineAfter and can pass the same
 * value to several reads, which then share one time budget. RecvAll goes through WaitReadable
 * before each recv, while ConnectTo and SendAll take no deadline. IsStaleName judges a name by the
 * errno that ConnectTo leaves behind.
 */
#include "platform/ipc/IpcSocket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

namespace ipcimpl {

namespace {

ULONGLONG MonotonicMs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<ULONGLONG>(ts.tv_sec) * 1000u + static_cast<ULONGLONG>(ts.tv_nsec) / 1000000u;
}

} // namespace

Deadline DeadlineAfter(DWORD ms) { return ms == INFINITE ? kForever : MonotonicMs() + ms; }

int ConnectTo(const std::string& path)
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The terminating null must fit too, so the longest accepted path is one byte shorter than
    // sun_path.
    if (path.size() >= sizeof addr.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        // close may overwrite errno, which IsStaleName still has to read.
        int saved = errno;
        close(fd);
        errno = saved;
        return -1;
    }
    return fd;
}

bool SendAll(int fd, const void* data, size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        // MSG_NOSIGNAL makes a vanished peer a failed send instead of a SIGPIPE, which by default
        // ends the process.
        ssize_t n = send(fd, p, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool WaitReadable(int fd, Deadline deadline)
{
    for (;;) {
        int timeout = -1;
        if (deadline != kForever) {
            const ULONGLONG now = MonotonicMs();
            if (now >= deadline)
                return false;
            // Worked out anew after each EINTR: with deadline 5000, a wait begun at 4200 gets 800
            // ms, and one resumed at 4500 gets 500.
            timeout = static_cast<int>(std::min<ULONGLONG>(deadline - now, 0x7FFFFFFF));
        }
        pollfd pfd{fd, POLLIN, 0};
        const int ready = poll(&pfd, 1, timeout);
        if (ready < 0 && errno == EINTR)
            continue;
        return ready > 0;
    }
}

bool RecvAll(int fd, void* data, size_t size, Deadline deadline)
{
    char* p = static_cast<char*>(data);
    while (size > 0) {
        if (!WaitReadable(fd, deadline))
            return false;
        // May return fewer bytes than asked; those taken before a later failure are gone from the
        // stream.
        ssize_t n = recv(fd, p, size, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

DWORD PeerProcessId(int fd)
{
    ucred cred{};
    socklen_t len = sizeof cred;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != getuid())
        return 0;
    return static_cast<DWORD>(cred.pid);
}

bool IsStaleName(const std::string& path)
{
    int fd = ConnectTo(path);
    if (fd >= 0) {
        close(fd);
        return false;
    }
    return errno == ECONNREFUSED || errno == ENOENT;
}

} // namespace ipcimpl
