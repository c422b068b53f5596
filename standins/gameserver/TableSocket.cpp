#include "standins/gameserver/TableSocket.h"

#include "net/PacketFlags.h"
#include "net/PacketKeys.h"
#include "net/SocketPeer.h"
#include "standins/room/EventLog.h"

namespace {
constexpr DWORD kGreetingBytes = 4 + 21; // the length word and the greeting with its zero
}

CTableSocket::CTableSocket(std::atomic<int64_t>* pUnfinished, int64_t nBound)
    : CGameServerSocket(nullptr, 0, 0, 0), m_pUnfinished(pUnfinished), m_nBound(nBound)
{
    SelectKey(2, PACKET_CIPHER_AES, 0);
}

CTableSocket::~CTableSocket()
{
    Close();
    Release();
}

DWORD CTableSocket::OnRawData(CSocketPeer* pPeer, const uint8_t* pData, DWORD nLength)
{
    const DWORD nTaken = CGameServerSocket::OnRawData(pPeer, pData, nLength);
    if (m_nGreetingBytes < kGreetingBytes) {
        m_nGreetingBytes += nTaken;
        m_bGreeted = m_nGreetingBytes >= kGreetingBytes;
    }
    return nTaken;
}

// Counted once the whole frames are cut: bytes read ahead of a flood's next whole message are
// not unfinished, so a flood never makes a quiet connection the one that passes the bound.
// What is left of the read is at most a part of one frame, whose length was checked.
BOOL CTableSocket::OnFramesCut(CSocketPeer* pPeer)
{
    const int64_t nHeld = int64_t(pPeer->msgBuffer.GetSize());
    const int64_t nMore = nHeld - m_nHeld;
    if (nMore > 0 && m_pUnfinished->fetch_add(nMore) + nMore > m_nBound) {
        m_pUnfinished->fetch_sub(nMore);
        return FALSE; // the stream ends here: nothing of it is read again
    }
    if (nMore < 0)
        m_pUnfinished->fetch_add(nMore);
    m_nHeld = nHeld;
    return TRUE;
}

BOOL CTableSocket::PostMessageToOwner(const uint8_t* pMessage, DWORD nLength, CSocketPeer* pPeer)
{
    const int nWaiting = m_nWaiting.load();
    if (nWaiting >= kMaxWaiting) {
        if (!m_bDropping)
            Say("messages dropped conn=%u why=%d waiting", GetSocketId(), kMaxWaiting);
        m_bDropping = true;
        return TRUE;
    }
    if (nWaiting == 0)
        m_bDropping = false; // the main thread caught up: a new flood is news
    const LONG nDropped = GetDroppedNotices();
    m_nWaiting.fetch_add(1);
    const BOOL bDecoded = CGameServerSocket::PostMessageToOwner(pMessage, nLength, pPeer);
    if (!bDecoded || GetDroppedNotices() != nDropped)
        m_nWaiting.fetch_sub(1); // not in the queue
    return bDecoded;
}

void CTableSocket::Release()
{
    m_pUnfinished->fetch_sub(m_nHeld);
    m_nHeld = 0;
}
