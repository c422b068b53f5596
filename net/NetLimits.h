#pragma once

#include <cstdint>

// The largest message the library codes, reassembles or decompresses: 16 MiB.
// The packet coder refuses to inflate beyond it and the sockets break a connection whose
// pieces would reassemble beyond it, so no peer can make us allocate more.
constexpr uint32_t NET_MAX_MESSAGE_SIZE = 16u * 1024 * 1024;
