#pragma once
// A connection's output: the replies and notifications that the main thread queues, sent in
// their order by a thread of the connection's own, so that a peer that stops reading holds up
// nobody but itself. The queue holds at most a bound of bytes; a message past it is refused
// and the connection is to be closed.

#include "net/MsgSocket.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

class CConnectionOutbox {
public:
    // The socket must outlive the outbox (or its Stop).
    CConnectionOutbox(CMsgSocket& socket, size_t nBound);
    ~CConnectionOutbox();
    CConnectionOutbox(const CConnectionOutbox&) = delete;
    CConnectionOutbox& operator=(const CConnectionOutbox&) = delete;

    // false when the message would pass the bound: nothing was queued.
    bool PushReply(const NetMsgHeader& request, uint32_t nCode, const void* pBody, uint32_t nLength);
    bool PushNotice(uint32_t nId, const void* pBody, uint32_t nLength);
    // Ends the thread; what was not sent is dropped. After the socket's Close, which wakes a
    // send that waits for the peer.
    void Stop();

private:
    struct Item {
        bool bReply;
        NetMsgHeader header; // the request of a reply
        uint32_t nWord;      // the reply code or the notification id
        std::string body;
    };
    bool Push(bool bReply, const NetMsgHeader& header, uint32_t nWord, const void* pBody, uint32_t nLength);
    void Run();
    void Send(Item& item);

    CMsgSocket& m_socket;
    const size_t m_nBound;
    std::mutex m_lock;
    std::condition_variable m_ready;
    std::deque<Item> m_items;
    size_t m_nBytes = 0;
    bool m_bStop = false;
    std::thread m_thread; // last: it runs from the construction on
};
