#pragma once
// Messages of PageRecords.h on a stream socket, with at most one descriptor passed beside a
// message. Every wait has its end: a deadline on the real monotonic clock and a descriptor
// whose readiness stops the wait (a cancel); the page process waits without either.

#include <cstdint>
#include <string_view>
#include <vector>

namespace web {

// Where a wait ends besides its message.
struct PageWait {
    long deadlineMs = -1; // on PageClockMs; -1: none
    int wakeFd = -1;      // readable: stop; -1: none
};

enum class PageWireResult {
    Done,
    Closed,   // the other end is gone
    TimedOut, // the deadline came first
    Woken,    // the wake descriptor turned readable
    Broken,   // a head past its kind's bounds, an unknown kind or a descriptor not asked for
};

// The real monotonic clock in milliseconds: the page's deadlines follow no test clock.
long PageClockMs();

// Sends the head and the body (its parts one after the other); passFd, when not -1, goes
// beside the head.
PageWireResult SendPageMessage(int fd, uint32_t dwKind, const std::vector<std::string_view>& body, int passFd,
                               const PageWait& wait);

// Receives the next message: its kind, its body (at most PageMessageLimit(kind) bytes) and
// the descriptor passed with it (-1 when none; the caller owns it, close-on-exec). A
// descriptor comes only where acceptFd allows it; one that comes otherwise is closed and
// the message Broken.
PageWireResult ReceivePageMessage(int fd, uint32_t* pdwKind, std::vector<uint8_t>* body, int* pReceivedFd,
                                  bool acceptFd, const PageWait& wait);

} // namespace web
