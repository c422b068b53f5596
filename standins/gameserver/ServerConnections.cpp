/*
 * Carries messages between accepted sockets and the table. Incoming notices are matched to a
 * connection by socket id and handed to the table; replies and notices go back through that
 * connection's outbox. A reply may be held on the way and is then sent by OnTick, which also
 * closes connections that are late to greet or idle. An outbox that is over its bound only marks
 * its connection, and the closing follows after the table's handler has returned.
 */
#include "standins/gameserver/ServerConnections.h"

#include "platform/win/Clock.h"
#include "platform/win/Thread.h"
#include "standins/gameserver/TableServer.h"
#include "standins/room/EventLog.h"

#include <algorithm>
#include <cstring>

// Closes each socket before the members go, so no outbox is destroyed while its socket is still
// open. The table is not told.
CServerConnections::~CServerConnections()
{
    for (auto& [nConn, c] : m_connections)
        c.pSocket->Close();
}

void CServerConnections::Accept(SOCKET s, const std::string& peer)
{
    if (m_connections.size() >= m_limits.nMaxConnections) {
        closesocket(s);
        Say("refused connection from=%s open=%zu", peer.c_str(), m_connections.size());
        return;
    }
    auto pSocket = std::make_unique<CTableSocket>(&m_nUnfinished, m_limits.nUnfinishedBound);
    // The calling thread's id is passed on, so Accept has to run on the thread that serves
    // OnNotice.
    if (!pSocket->Attach(s, nullptr, GetCurrentThreadId(), FALSE, nullptr, 0, 0, nullptr, 0, 5)) {
        Say("refused connection from=%s why=socket", peer.c_str());
        return;
    }
    const uint32_t nConn = pSocket->GetSocketId();
    const uint64_t nNow = GetTickCount64();
    auto pOutbox = std::make_unique<CConnectionOutbox>(*pSocket, m_limits.nOutputBound);
    m_connections[nConn] = Connection{std::move(pSocket), std::move(pOutbox), nNow, nNow, false};
    Say("connected conn=%u from=%s open=%zu", nConn, peer.c_str(), m_connections.size());
}

// A notice may still arrive for a connection closed meanwhile; it is skipped, but its records are
// freed like the others.
void CServerConnections::OnNotice(WPARAM wParam, LPARAM lParam)
{
    const NetMsgHeader* pHeader = reinterpret_cast<const NetMsgHeader*>(wParam);
    const NetMsgRecord* pRecord = reinterpret_cast<const NetMsgRecord*>(lParam);
    if (pHeader && pRecord) {
        const uint32_t nConn = pHeader->dwSocketId;
        const auto it = m_connections.find(nConn);
        if (it != m_connections.end()) {
            const uint32_t nId = pRecord->dwHead[1];
            if (IsEndNotice(*pHeader)) {
                Close(nConn, nId == NET_NOTICE_CLOSED ? "peer" : "broken");
            } else {
                // Everything that needs the iterator comes before Handle, because the table may
                // drop this very connection and so erase its entry.
                it->second.pSocket->MessageTaken();
                it->second.nLastMs = GetTickCount64();
                if (m_pTable && !it->second.bOverflowed)
                    m_pTable->Handle(nConn, *pHeader, nId, pRecord->pBody, pRecord->dwBodyLength);
            }
        }
    }
    // Freed only now, as the handler reads the body in place.
    FreeNetNotice(wParam, lParam);
    CloseOverflowed();
}

void CServerConnections::OnTick(uint64_t nNowMs)
{
    m_nNowMs = nNowMs;
    CloseOverflowed();
    // Collected first, since Close erases from the map being walked.
    std::vector<std::pair<uint32_t, const char*>> late;
    for (const auto& [nConn, c] : m_connections) {
        if (!c.pSocket->IsGreeted() && nNowMs - c.nOpenedMs >= m_limits.nGreetingMs)
            late.emplace_back(nConn, "no greeting");
        else if (nNowMs - c.nLastMs >= m_limits.nIdleMs)
            late.emplace_back(nConn, "idle");
    }
    for (const auto& [nConn, pszWhy] : late)
        Close(nConn, pszWhy);
    // Erasing moves the next reply to index i, so i advances only past replies not yet due. Each
    // is copied out and removed before it is sent.
    for (size_t i = 0; i < m_held.size();) {
        if (m_held[i].nDueMs > nNowMs) {
            ++i;
            continue;
        }
        const HeldReply held = m_held[i];
        m_held.erase(m_held.begin() + static_cast<long>(i));
        Say("reply released id=%u conn=%u", held.nRequestId, held.nConn);
        SendReplyNow(held.nConn, held.header, held.nCode, held.body.data(), static_cast<uint32_t>(held.body.size()));
    }
}

// Returns 0 while an overflowed connection waits, so that the next tick comes at once. With the
// default limits a connection opened at 1000 and not greeted is due at 11000, well before its idle
// time at 601000.
uint64_t CServerConnections::NextDeadline() const
{
    uint64_t nNext = m_overflowed.empty() ? UINT64_MAX : 0;
    for (const auto& [nConn, c] : m_connections) {
        if (!c.pSocket->IsGreeted())
            nNext = std::min(nNext, c.nOpenedMs + m_limits.nGreetingMs);
        nNext = std::min(nNext, c.nLastMs + m_limits.nIdleMs);
    }
    for (const HeldReply& held : m_held)
        nNext = std::min(nNext, held.nDueMs);
    return nNext;
}

void CServerConnections::DelayNextReply(uint32_t nId, uint32_t nMs) { m_delays[nId] = nMs; }

// Only moves the due time to 0; the sending is left to OnTick. A delay set for a reply still to
// come stays in force.
bool CServerConnections::ReleaseHeldReplies(uint32_t nId)
{
    bool bAny = false;
    for (HeldReply& held : m_held)
        if (held.nRequestId == nId) {
            held.nDueMs = 0;
            bAny = true;
        }
    return bAny;
}

// A delay serves one reply and is used up here. The body is copied because it must outlive the
// call. Notices are not held, so they can overtake a held reply.
void CServerConnections::Reply(uint32_t nConn, const NetMsgHeader& request, uint32_t nRequestId, uint32_t nCode,
                               const void* pBody, uint32_t nLength)
{
    const auto delay = m_delays.find(nRequestId);
    if (delay != m_delays.end()) {
        const uint64_t nDue = GetTickCount64() + delay->second;
        m_delays.erase(delay);
        m_held.push_back({nDue, nRequestId, nConn, request, nCode,
                          std::string(static_cast<const char*>(pBody), pBody ? nLength : 0)});
        Say("reply held id=%u conn=%u", nRequestId, nConn);
        return;
    }
    SendReplyNow(nConn, request, nCode, pBody, nLength);
}

void CServerConnections::SendReplyNow(uint32_t nConn, const NetMsgHeader& request, uint32_t nCode, const void* pBody,
                                      uint32_t nLength)
{
    // A held reply may outlive its connection; it is then dropped.
    const auto it = m_connections.find(nConn);
    if (it == m_connections.end() || it->second.bOverflowed)
        return;
    if (!it->second.pOutbox->PushReply(request, nCode, pBody, nLength))
        Overflowed(it->second, nConn);
}

void CServerConnections::Notify(uint32_t nConn, uint32_t nId, const void* pBody, uint32_t nLength)
{
    const auto it = m_connections.find(nConn);
    if (it == m_connections.end() || it->second.bOverflowed)
        return;
    // A session the table keeps telling of a round is not idle, though a watcher sends nothing.
    it->second.nLastMs = GetTickCount64();
    if (!it->second.pOutbox->PushNotice(nId, pBody, nLength))
        Overflowed(it->second, nConn);
}

void CServerConnections::Overflowed(Connection& c, uint32_t nConn)
{
    Say("output over its bound conn=%u bound=%zu", nConn, m_limits.nOutputBound);
    // The senders check this flag first, so a connection is queued for closing only once.
    c.bOverflowed = true;
    m_overflowed.push_back(nConn);
}

void CServerConnections::CloseOverflowed()
{
    std::vector<uint32_t> overflowed;
    // Closing tells the table, whose notices may overflow further connections. The swap keeps
    // those out of this loop, for the next call.
    overflowed.swap(m_overflowed);
    for (uint32_t nConn : overflowed)
        Close(nConn, "output overflow");
}

void CServerConnections::Drop(uint32_t nConn) { Close(nConn, "replaced"); }

// The entry is erased before the table hears of it, so a nested Close or Notify for this id finds
// nothing. The socket closes before the outbox is destroyed, or its sender could still be waiting
// on the peer.
void CServerConnections::Close(uint32_t nConn, const char* pszWhy)
{
    const auto it = m_connections.find(nConn);
    if (it == m_connections.end())
        return;
    std::unique_ptr<CTableSocket> pSocket = std::move(it->second.pSocket);
    std::unique_ptr<CConnectionOutbox> pOutbox = std::move(it->second.pOutbox);
    m_connections.erase(it);
    pSocket->Close(); // wakes a send that waits for the peer
    pOutbox.reset();
    Say("closed conn=%u why=%s open=%zu", nConn, pszWhy, m_connections.size());
    if (m_pTable)
        m_pTable->OnClosed(nConn);
}
