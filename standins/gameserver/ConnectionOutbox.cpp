/*
 * Messages are copied into a byte-bounded queue under m_lock, so a caller never waits for the
 * peer. Run, on the outbox's own thread, takes them off the front one at a time and hands each to
 * the socket with the lock released. m_nBytes has to rise in Push and fall in Run by the same sum,
 * or the bound drifts. Stop sets m_bStop, after which Push refuses and Run returns; a second Stop
 * finds no joinable thread.
 */
#include "standins/gameserver/ConnectionOutbox.h"

#include "standins/room/EventLog.h"

CConnectionOutbox::CConnectionOutbox(CMsgSocket& socket, size_t nBound)
    : m_socket(socket), m_nBound(nBound), m_thread([this] { Run(); })
{
}

CConnectionOutbox::~CConnectionOutbox() { Stop(); }

bool CConnectionOutbox::PushReply(const NetMsgHeader& request, uint32_t nCode, const void* pBody, uint32_t nLength)
{
    return Push(true, request, nCode, pBody, nLength);
}

bool CConnectionOutbox::PushNotice(uint32_t nId, const void* pBody, uint32_t nLength)
{
    NetMsgHeader header{};
    // A notice answers no request, so its header is zero but for the socket handle.
    header.dwSocket = static_cast<DWORD>(m_socket.GetSocketHandle());
    return Push(false, header, nId, pBody, nLength);
}

bool CConnectionOutbox::Push(bool bReply, const NetMsgHeader& header, uint32_t nWord, const void* pBody,
                             uint32_t nLength)
{
    // The fixed part of an Item counts too, so messages without a body also use up the bound. A
    // null pBody counts as length 0 whatever nLength says.
    const size_t nSize = sizeof(Item) + (pBody ? nLength : 0);
    {
        std::lock_guard guard(m_lock);
        if (m_bStop || m_nBytes + nSize > m_nBound)
            return false;
        m_items.push_back(
            Item{bReply, header, nWord, std::string(static_cast<const char*>(pBody), pBody ? nLength : 0)});
        m_nBytes += nSize;
    }
    m_ready.notify_one();
    return true;
}

void CConnectionOutbox::Stop()
{
    {
        std::lock_guard guard(m_lock);
        m_bStop = true;
        m_items.clear();
        m_nBytes = 0;
    }
    m_ready.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

void CConnectionOutbox::Run()
{
    for (;;) {
        Item item;
        {
            std::unique_lock guard(m_lock);
            m_ready.wait(guard, [this] { return m_bStop || !m_items.empty(); });
            // Tested before the queue is read, so a stop wins over waiting items.
            if (m_bStop)
                return;
            item = std::move(m_items.front());
            m_items.pop_front();
            m_nBytes -= sizeof(Item) + item.body.size();
        }
        Send(item);
    }
}

void CConnectionOutbox::Send(Item& item)
{
    NetMsgRecord record{};
    record.dwHead[1] = item.nWord;
    record.dwBodyLength = static_cast<DWORD>(item.body.size());
    // Points into the item's own string, which lives until this turn of Run's loop ends.
    record.pBody = item.body.empty() ? nullptr : reinterpret_cast<BYTE*>(item.body.data());
    const BOOL bSent = item.bReply
                           ? m_socket.SendReply(&item.header, &record, nullptr, 0)
                           : m_socket.SendRequest(&item.header, &record, nullptr, nullptr, 0, 0, 0, 0, nullptr, 0);
    if (!bSent)
        Say("%s not sent conn=%u %s=%u", item.bReply ? "reply" : "notification", m_socket.GetSocketId(),
            item.bReply ? "code" : "id", item.nWord);
}
