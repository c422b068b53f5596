#pragma once
// What the table's request handler sends through: replies to a connection's request,
// notifications to a connection, and the end of a connection. The real server sends over
// its sockets; the fuzzer and the tests record.

#include "net/NetMsg.h"

#include <cstdint>

class IServerLink {
public:
    virtual ~IServerLink() = default;
    virtual void Reply(uint32_t nConn, const NetMsgHeader& request, uint32_t nRequestId, uint32_t nCode,
                       const void* pBody, uint32_t nLength) = 0;
    virtual void Notify(uint32_t nConn, uint32_t nId, const void* pBody, uint32_t nLength) = 0;
    // Closes the connection (a session replaced by a newer one of its user).
    virtual void Drop(uint32_t nConn) = 0;
};
