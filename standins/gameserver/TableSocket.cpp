#include "standins/gameserver/TableSocket.h"

#include "net/PacketFlags.h"
#include "net/PacketKeys.h"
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
    if (m_bBroken)
        return nLength;
    const DWORD nTaken = CGameServerSocket::OnRawData(pPeer, pData, nLength);
    if (m_nGreetingBytes < kGreetingBytes) {
        m_nGreetingBytes += nTaken;
        m_bGreeted = m_nGreetingBytes >= kGreetingBytes;
    }
    if (nTaken >= nLength)
        return nTaken;
    const int64_t nRest = nLength - nTaken;
    if (m_pUnfinished->fetch_add(nRest) + nRest > m_nBound) {
        m_pUnfinished->fetch_sub(nRest);
        m_bBroken = true;
        NotifyBroken();
        return nLength;
    }
    m_nHeld += nRest;
    return nTaken;
}

BOOL CTableSocket::PostMessageToOwner(const uint8_t* pMessage, DWORD nLength, CSocketPeer* pPeer)
{
    Release(); // the message is whole: what was held for it goes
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
