/*
 * Adds the choice of packet key and the opening greeting to the message socket. The key is set
 * through the constructor, SetCoderParams or SelectKey, and Create then refuses to start an
 * enciphered connection that has none. On the accepting side, OnRawData takes the greeting out of
 * the incoming bytes, over as many reads as it needs, and compares it once it is complete.
 */
#include "net/GameSocket.h"

#include "net/Log.h"
#include "net/PacketFlags.h"
#include "net/PacketKeys.h"

#include <cstring>

namespace {
const char kGreeting[] = "Hello! Game Channel.";
static_assert(sizeof(kGreeting) == 21);
} // namespace

CGameSocket::CGameSocket(const uint8_t* pKey, int nKeyBits, DWORD dwCipherFlags, DWORD dwCompressFlags)
    : CMsgSocket(pKey, nKeyBits, dwCipherFlags, dwCompressFlags, 1, GAME_MAX_PIECE)
{
}

CGameSocket::~CGameSocket() { Close(); }

int CGameSocket::SetCoderParams(const uint8_t* pKey, int nKeyBits, DWORD dwCipherFlags, DWORD dwCompressFlags)
{
    if (pKey)
        return CMsgSocket::SetCoderParams(pKey, nKeyBits, dwCipherFlags, dwCompressFlags);
    return CMsgSocket::SetCoderParams(GetPacketKeyRow(0), 128, dwCipherFlags, dwCompressFlags);
}

int CGameSocket::SelectKey(int nRow, DWORD dwCipherFlags, DWORD dwCompressFlags)
{
    const uint8_t* pRow = GetPacketKeyRow(nRow);
    // Calls the base directly: this class's own SetCoderParams would turn the null of a bad row
    // into row 0 instead of clearing the key.
    CMsgSocket::SetCoderParams(pRow, 128, dwCipherFlags, dwCompressFlags);
    return pRow ? 1 : 0;
}

const char* CGameSocket::GetGreetingText() { return kGreeting; }

DWORD CGameSocket::GetGreetingLength() { return sizeof(kGreeting) - 1; }

BOOL CGameSocket::Create(SOCKET s, HWND hOwner, DWORD dwOwnerThread, BOOL bWaitFirstData, const void* pFirstData,
                         DWORD nFirstLength, DWORD dwFirstWaitMs, LPCSTR pszHost, USHORT nPort, DWORD nTimeoutSec,
                         BOOL bConnected)
{
    if ((m_dwCipherFlags & PACKET_CIPHER_AES) && !m_pKey) {
        LogPrintf("game connection refused: no packet key (key file %s)", PACKET_KEY_FILE);
        // A refused socket is closed here, so the caller must not close it again.
        if (s != INVALID_SOCKET)
            closesocket(s);
        return FALSE;
    }
    return CMsgSocket::Create(s, hOwner, dwOwnerThread, bWaitFirstData, pFirstData, nFirstLength, dwFirstWaitMs,
                              pszHost, nPort, nTimeoutSec, bConnected);
}

CGameServerSocket::~CGameServerSocket() { Close(); }

BOOL CGameServerSocket::Create(SOCKET s, HWND hOwner, DWORD dwOwnerThread, BOOL bWaitFirstData, const void*, DWORD,
                               DWORD dwFirstWaitMs, LPCSTR pszHost, USHORT nPort, DWORD nTimeoutSec, BOOL bConnected)
{
    // Reset before the base starts the connection, since greeting bytes may then arrive on the I/O
    // thread, and so that a reused object does not keep an earlier connection's state.
    m_nGreetingRead = 0;
    m_bGreetingWrong = false;
    return CGameSocket::Create(s, hOwner, dwOwnerThread, bWaitFirstData, nullptr, 0, dwFirstWaitMs, pszHost, nPort,
                               nTimeoutSec, bConnected);
}

DWORD CGameServerSocket::OnRawData(CSocketPeer*, const uint8_t* pData, DWORD nLength)
{
    if (m_bGreetingWrong)
        return nLength; // nothing more is read from a connection that began wrongly
    if (m_nGreetingRead == kGreetingSize)
        return 0;
    // Takes only what the greeting still lacks: with 10 of its 25 bytes in, a read of 40 gives up
    // 15, and the other 25 are left for the frames.
    DWORD nTake = kGreetingSize - m_nGreetingRead < nLength ? kGreetingSize - m_nGreetingRead : nLength;
    std::memcpy(m_greeting + m_nGreetingRead, pData, nTake);
    m_nGreetingRead += nTake;
    if (m_nGreetingRead == kGreetingSize) {
        uint8_t expected[kGreetingSize];
        DWORD nText = sizeof(kGreeting);
        std::memcpy(expected, &nText, 4);
        std::memcpy(expected + 4, kGreeting, sizeof(kGreeting));
        if (std::memcmp(m_greeting, expected, kGreetingSize) != 0) {
            m_bGreetingWrong = true;
            LogPrintf("game connection closed: wrong greeting");
            NotifyBroken();
            return nLength;
        }
    }
    return nTake;
}
