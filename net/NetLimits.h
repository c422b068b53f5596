#pragma once

#include <cstdint>

// The largest message the library codes, reassembles or decompresses: 16 MiB.
// The packet coder refuses to inflate beyond it and the sockets break a connection whose
// pieces would reassemble beyond it, so no peer can make us allocate more.
constexpr uint32_t NET_MAX_MESSAGE_SIZE = 16u * 1024 * 1024;

// What coding adds to a message at most: two layer headers, the cipher's extra block and the
// message's own header. The coded pieces of one message may reach the cap plus this.
constexpr uint32_t NET_MAX_CODING_OVERHEAD = 256;
