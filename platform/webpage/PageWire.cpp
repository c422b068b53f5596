/*
 * Moves framed messages over a stream socket: a head with kind and body size, then the body. Both
 * directions loop over WaitReady and a non-blocking call, since a stream may take or give any part
 * of a message at a time. A descriptor travels with the first bytes sent, so the receiver looks
 * for it while reading the head. Deadline, wake-up and hang-up come back as results, and a failed
 * receive closes the descriptors it had collected.
 */
#include "platform/webpage/PageWire.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <time.h>
#include <unistd.h>

#include "platform/webpage/PageRecords.h"

namespace web {

namespace {

// Until the descriptor is ready for events, or the wait ends otherwise.
PageWireResult WaitReady(int fd, short events, const PageWait& wait)
{
    for (;;) {
        pollfd fds[2] = {{fd, events, 0}, {wait.wakeFd, POLLIN, 0}};
        int timeout = -1;
        if (wait.deadlineMs >= 0) {
            const long left = wait.deadlineMs - PageClockMs();
            if (left <= 0)
                return PageWireResult::TimedOut;
            timeout = static_cast<int>(left);
        }
        const int n = poll(fds, wait.wakeFd >= 0 ? 2 : 1, timeout);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return PageWireResult::Closed;
        // Tested before the socket's own readiness, so a cancel wins even when data is waiting.
        if (wait.wakeFd >= 0 && (fds[1].revents & POLLIN) != 0)
            return PageWireResult::Woken;
        if (n > 0)
            return PageWireResult::Done; // the read or send tells what came
    }
}

// The descriptors of a control message; false when it holds anything else.
bool TakeDescriptors(msghdr& msg, std::vector<int>& fds)
{
    bool ok = (msg.msg_flags & MSG_CTRUNC) == 0;
    for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c != nullptr; c = CMSG_NXTHDR(&msg, c)) {
        if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) {
            ok = false;
            // Goes on after a foreign control message, so that descriptors further along still
            // land in fds, where the caller can close them.
            continue;
        }
        // The header's length is taken off first: a cmsg_len of CMSG_LEN(8) with 4-byte ints means
        // two descriptors.
        const size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (size_t i = 0; i < count; ++i) {
            int received = -1;
            std::memcpy(&received, CMSG_DATA(c) + i * sizeof(int), sizeof(int));
            fds.push_back(received);
        }
    }
    return ok;
}

// Exactly size bytes into to; the first reads may carry descriptors, kept in fds.
PageWireResult ReceiveExactly(int fd, uint8_t* to, size_t size, std::vector<int>* fds, const PageWait& wait)
{
    size_t got = 0;
    while (got < size) {
        const PageWireResult ready = WaitReady(fd, POLLIN, wait);
        if (ready != PageWireResult::Done)
            return ready;
        iovec iov{to + got, size - got};
        // Room for four although at most one is accepted: extra ones are received, counted and
        // closed by ReceivePageMessage.
        alignas(cmsghdr) char control[CMSG_SPACE(4 * sizeof(int))];
        msghdr msg{};
        msg.msg_iov = &iov;
        msg.msg_iovlen = 1;
        if (fds != nullptr) {
            msg.msg_control = control;
            msg.msg_controllen = sizeof control;
        }
        const ssize_t n = recvmsg(fd, &msg, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
        // Readiness can be gone again by the time of the read; going back to WaitReady also checks
        // the deadline anew.
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        // Zero is the end of the stream, even when part of the bytes has come.
        if (n <= 0)
            return PageWireResult::Closed;
        if (fds != nullptr && !TakeDescriptors(msg, *fds))
            return PageWireResult::Broken;
        got += static_cast<size_t>(n);
    }
    return PageWireResult::Done;
}

void CloseAll(const std::vector<int>& fds)
{
    for (int received : fds)
        close(received);
}

} // namespace

long PageClockMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // 12 s and 345678901 ns give 12345.
    return static_cast<long>(now.tv_sec) * 1000L + now.tv_nsec / 1000000L;
}

PageWireResult SendPageMessage(int fd, uint32_t dwKind, const std::vector<std::string_view>& body, int passFd,
                               const PageWait& wait)
{
    size_t size = 0;
    for (std::string_view part : body)
        size += part.size();
    const PageMessageHead head{dwKind, static_cast<uint32_t>(size)};
    // Empty parts are left out: a trailing one would remain after the last byte, and the send of
    // nothing that followed would return 0 and be taken for a closed socket.
    std::vector<iovec> iov;
    iov.push_back({const_cast<PageMessageHead*>(&head), sizeof head});
    for (std::string_view part : body)
        if (!part.empty())
            iov.push_back({const_cast<char*>(part.data()), part.size()});
    size_t first = 0; // the first part not sent whole
    bool passed = passFd < 0;
    while (first < iov.size()) {
        const PageWireResult ready = WaitReady(fd, POLLOUT, wait);
        if (ready != PageWireResult::Done)
            return ready;
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
        msghdr msg{};
        msg.msg_iov = iov.data() + first;
        msg.msg_iovlen = iov.size() - first;
        if (!passed) {
            msg.msg_control = control;
            msg.msg_controllen = sizeof control;
            cmsghdr* c = CMSG_FIRSTHDR(&msg);
            c->cmsg_level = SOL_SOCKET;
            c->cmsg_type = SCM_RIGHTS;
            c->cmsg_len = CMSG_LEN(sizeof(int));
            std::memcpy(CMSG_DATA(c), &passFd, sizeof(int));
        }
        // MSG_NOSIGNAL turns a vanished reader into an error return instead of a SIGPIPE that
        // would end the process.
        ssize_t n = sendmsg(fd, &msg, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            return PageWireResult::Closed;
        // The descriptor went out with these first bytes; a later round for the rest must not pass
        // it again.
        passed = true;
        // Steps over what was taken: with parts of 8 and 100 bytes and 50 sent, the first is
        // finished and the second starts 42 bytes in, with 58 left.
        while (n > 0) {
            const size_t step = std::min(static_cast<size_t>(n), iov[first].iov_len);
            iov[first].iov_base = static_cast<char*>(iov[first].iov_base) + step;
            iov[first].iov_len -= step;
            n -= static_cast<ssize_t>(step);
            if (iov[first].iov_len == 0)
                ++first;
        }
    }
    return PageWireResult::Done;
}

PageWireResult ReceivePageMessage(int fd, uint32_t* pdwKind, std::vector<uint8_t>* body, int* pReceivedFd,
                                  bool acceptFd, const PageWait& wait)
{
    *pReceivedFd = -1;
    body->clear();
    PageMessageHead head{};
    std::vector<int> fds;
    PageWireResult result = ReceiveExactly(fd, reinterpret_cast<uint8_t*>(&head), sizeof head, &fds, wait);
    if (result == PageWireResult::Done) {
        // Checked before the body is allocated, so the announced size cannot ask for more than its
        // kind allows. A limit of 0 marks an unknown kind.
        const size_t limit = PageMessageLimit(head.dwKind);
        if (limit == 0 || head.dwSize > limit || fds.size() > (acceptFd ? 1u : 0u))
            result = PageWireResult::Broken;
    }
    if (result == PageWireResult::Done) {
        body->resize(head.dwSize);
        result = ReceiveExactly(fd, body->data(), body->size(), nullptr, wait);
    }
    // The kind is not written on failure. A wait that ends inside a message leaves the rest of it
    // in the stream, where another call would read it as a head.
    if (result != PageWireResult::Done) {
        CloseAll(fds);
        body->clear();
        return result;
    }
    *pdwKind = head.dwKind;
    *pReceivedFd = fds.empty() ? -1 : fds.front();
    return PageWireResult::Done;
}

} // namespace web
