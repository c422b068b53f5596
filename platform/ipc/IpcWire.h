#pragma once
// Records on the process sockets: a request, its payload, and for copy-data and
// queries one reply. Posts travel on one kept connection per target process,
// so they arrive in order; every copy-data and query has a connection of its own.

#include <cstddef>
#include <cstdint>

namespace ipcwire {

enum : uint32_t {
    kPost = 1,     // message, wParam, lParam to the window; no reply
    kCopyData = 2, // message = dwData, wParam = the sender's window word, length payload bytes
    kQuery = 3,    // is the window alive, and its thread
};

struct Request {
    uint32_t kind;
    uint32_t target; // the offered handle
    uint32_t message;
    uint32_t wParam;
    uint32_t lParam;
    uint32_t timeoutMs; // copy-data: how long the sender waits
    uint32_t length;    // payload bytes that follow
    uint32_t reserved;
};
static_assert(sizeof(Request) == 32);
static_assert(offsetof(Request, target) == 4 && offsetof(Request, length) == 24);

struct Reply {
    uint32_t handled; // 1: the window lives and the message was handled
    uint32_t threadId;
    int64_t result;
};
static_assert(sizeof(Reply) == 16);
static_assert(offsetof(Reply, result) == 8);

// A larger record is refused and its connection dropped.
constexpr uint32_t kMaxPayload = 1u << 20;

} // namespace ipcwire
