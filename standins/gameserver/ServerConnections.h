#pragma once
// The game server's connections: accepted sockets whose messages reach the main thread, the
// limits on them (count, greeting time, idle time, queued output) and the replies held back
// by a test control. It is the table's link: what the table sends is queued here for each
// connection's own sender, so the main thread never waits for a peer; a connection whose
// queue passes its bound is closed.

#include "standins/gameserver/ConnectionOutbox.h"
#include "standins/gameserver/ServerLink.h"
#include "standins/gameserver/TableSocket.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CTableServer;

struct ConnectionLimits {
    size_t nMaxConnections = 64;
    uint64_t nGreetingMs = 10000;
    uint64_t nIdleMs = 600000;
    int64_t nUnfinishedBound = 64ll * 1024 * 1024;
    size_t nOutputBound = 4 * 1024 * 1024; // bytes queued for one connection
};

class CServerConnections : public IServerLink {
public:
    explicit CServerConnections(const ConnectionLimits& limits) : m_limits(limits) {}
    ~CServerConnections() override;

    void SetTable(CTableServer* pTable) { m_pTable = pTable; }
    // A socket that the listener accepted; the main thread's queue gets its messages.
    void Accept(SOCKET s, const std::string& peer);
    // A WM_NET_MESSAGE notice; frees its records.
    void OnNotice(WPARAM wParam, LPARAM lParam);
    // Closes the connections past their time and sends the held replies that are due.
    void OnTick(uint64_t nNowMs);
    // When OnTick next has work; UINT64_MAX when no connection or reply has a time.
    uint64_t NextDeadline() const;
    // The next reply to request nId waits nMs.
    void DelayNextReply(uint32_t nId, uint32_t nMs);
    // The held replies to request nId go at the next tick; false when none is held.
    bool ReleaseHeldReplies(uint32_t nId);

    void Reply(uint32_t nConn, const NetMsgHeader& request, uint32_t nRequestId, uint32_t nCode, const void* pBody,
               uint32_t nLength) override;
    void Notify(uint32_t nConn, uint32_t nId, const void* pBody, uint32_t nLength) override;
    void Drop(uint32_t nConn) override;
    // Closes the connection now; the table is told it went away.
    void Close(uint32_t nConn, const char* pszWhy);

private:
    struct Connection {
        std::unique_ptr<CTableSocket> pSocket;
        std::unique_ptr<CConnectionOutbox> pOutbox; // after the socket: it goes first
        uint64_t nOpenedMs = 0;
        uint64_t nLastMs = 0;
        bool bOverflowed = false; // closed at the next step, sends nothing more
    };
    struct HeldReply {
        uint64_t nDueMs;
        uint32_t nRequestId;
        uint32_t nConn;
        NetMsgHeader header;
        uint32_t nCode;
        std::string body;
    };
    // The queue of the connection is full; it is closed once the current step is done, as the
    // table may be walking its sessions now.
    void Overflowed(Connection& c, uint32_t nConn);
    void CloseOverflowed();
    void SendReplyNow(uint32_t nConn, const NetMsgHeader& request, uint32_t nCode, const void* pBody, uint32_t nLength);

    ConnectionLimits m_limits;
    CTableServer* m_pTable = nullptr;
    std::atomic<int64_t> m_nUnfinished{0};
    std::map<uint32_t, Connection> m_connections; // by socket id
    std::map<uint32_t, uint32_t> m_delays;        // request id -> ms
    std::vector<HeldReply> m_held;
    std::vector<uint32_t> m_overflowed;
    uint64_t m_nNowMs = 0;
};
