// The receiving half of the message socket, run by its I/O thread: frames are cut from the
// received bytes, checked, reassembled into messages or replies, decoded and handed on.

#include "net/Crc32.h"
#include "net/MsgSocket.h"
#include "net/NetLimits.h"
#include "platform/win/FdWatch.h"
#include "platform/win/LittleEndian.h"

#include <cstring>
#include <vector>

namespace {

// One FD_READ drains at most this much before the frames are handled; the rest is read on the
// next notice, so a peer that never pauses cannot grow the buffer without bound.
constexpr DWORD kMaxReadPerNotice = 256 * 1024;
// Coded pieces of one message, with their length prefixes and the NetMsgHeader prefix.
constexpr DWORD kMaxReassembly = NET_MAX_MESSAGE_SIZE + NET_MAX_CODING_OVERHEAD;

// Appends with the capacity at least doubled when it must grow, so that a message of many
// pieces is not copied again for every piece.
void AppendGrowing(CNetBuffer& buffer, const void* pBytes, DWORD n)
{
    DWORD nWanted = buffer.GetSize() + n;
    if (nWanted > buffer.GetCapacity())
        buffer.Reserve(nWanted > buffer.GetCapacity() * 2 ? nWanted : buffer.GetCapacity() * 2);
    buffer.Append(pBytes, n);
}

} // namespace

CMsgSocket::ReadingLock::~ReadingLock()
{
    CriticalSectionLock asking(&m_socket.m_askLock);
    LeaveCriticalSection(&m_socket.m_readLock);
    if (!m_socket.m_bOwnerRefused)
        return;
    m_socket.m_bOwnerRefused = false;
    FdWaitReadersAskAgain(m_socket.m_hOwnerWnd, m_socket.m_hOwnerWnd ? 0 : m_socket.m_dwOwnerThread);
}

BOOL CMsgSocket::OnReadable()
{
    ReadingLock reading(*this);
    if (m_bReadEnded)
        return TRUE; // another reader read the end, or a bad frame, and told it
    // A notice from before a requester or the owner's sleep took the reading: its holder hears
    // the bytes, and when it gives the reading back the watch hears of what is left.
    if (m_nReaders > 0 || m_bOwnerReads)
        return TRUE;
    return ReadNotified();
}

BOOL CMsgSocket::ReadNotified()
{
    if (ReadReceived(InterlockedIncrement(&m_lReadNotices) == 1))
        return TRUE;
    m_bReadEnded = true;
    return FALSE;
}

void CMsgSocket::EnterReading()
{
    ReadingLock reading(*this);
    if (m_nReaders++ != 0)
        return;
    FdWatchDisarm(static_cast<int>(m_socket), FDW_READ);
    if (m_bOwnerReads) {
        // Taken from the sleeping owner, whose wait no longer wakes for the reply.
        m_bOwnerReads = false;
        CriticalSectionLock asking(&m_askLock);
        FdWaitReaderRelease(m_pOwnerReader);
    }
}

BOOL CMsgSocket::OwnerTakesReading()
{
    CriticalSectionLock asking(&m_askLock);
    // Never waited for: a holder reads this socket now (its I/O thread may be decoding a
    // flood), and the owner's thread has its other sockets' messages to take meanwhile. The
    // holder asks again once it lets go, so that the owner's next sleep reads this one too.
    if (!TryEnterCriticalSection(&m_readLock)) {
        m_bOwnerRefused = true;
        return FALSE;
    }
    const BOOL bTaken = !m_bReadEnded && m_nReaders == 0;
    if (bTaken) {
        m_bOwnerReads = true;
        FdWatchDisarm(static_cast<int>(m_socket), FDW_READ);
    }
    LeaveCriticalSection(&m_readLock);
    return bTaken;
}

void CMsgSocket::OwnerWoke(BOOL bReadable)
{
    ReadingLock reading(*this);
    if (!m_bOwnerReads)
        return; // a requester took the reading over, and gives it back itself
    m_bOwnerReads = false;
    m_bOneReceive = true;
    if (bReadable && !m_bReadEnded && !ReadNotified())
        NotifyBroken();
    m_bOneReceive = false;
    // The I/O thread reads while the owner is awake, and hears of the stream's end.
    FdWatchArm(static_cast<int>(m_socket), FDW_READ);
}

bool CMsgSocket::ReadWhileWaiting()
{
    ReadingLock reading(*this);
    if (m_bReadEnded)
        return false;
    if (!ReadReceived(false)) {
        m_bReadEnded = true;
        NotifyBroken();
        return false;
    }
    return !m_bReadEnded;
}

void CMsgSocket::LeaveReading()
{
    ReadingLock reading(*this);
    if (--m_nReaders == 0)
        FdWatchArm(static_cast<int>(m_socket), FDW_READ);
}

BOOL CMsgSocket::ReadReceived(bool bFirstNotice)
{
    std::map<CSocketPeer*, bool> received;
    DWORD nBytes = ReceiveAvailable(received);
    InterlockedExchangeAdd(&m_lReceivedBytes, static_cast<LONG>(nBytes));
    for (auto& entry : received) {
        CSocketPeer* pPeer = entry.first;
        if (bFirstNotice && OnFirstData(pPeer)) {
            pPeer->recvBuffer.Clear();
            continue;
        }
        if (!ProcessFrames(pPeer) || !OnFramesCut(pPeer))
            return FALSE;
    }
    return TRUE;
}

BOOL CMsgSocket::ProcessFrames(CSocketPeer* pPeer)
{
    CNetBuffer& buffer = pPeer->recvBuffer;
    while (buffer.GetSize() >= 4) {
        DWORD nLength = ReadLe32(buffer.GetPtr());
        // Checked as soon as it arrives: a wrong length is never waited for or allocated.
        if (nLength < FRAME_MIN_LENGTH || nLength > m_nMaxPiece + FRAME_FIXED_LENGTH)
            return FALSE;
        if (buffer.GetSize() - 4 < nLength)
            break;
        BOOL bOk = CheckFrame(buffer.GetPtr(4), nLength, pPeer) && DispatchFrame(buffer.GetPtr(4), nLength, pPeer);
        buffer.Consume(nLength + 4);
        if (!bOk)
            return FALSE;
    }
    return TRUE;
}

DWORD CMsgSocket::ReceiveAvailable(std::map<CSocketPeer*, bool>& received)
{
    DWORD nTotal = 0;
    // Kept between reads (one reader at a time): a fresh chunk per notice costs an allocation
    // and a clear every time.
    std::vector<uint8_t>& chunk = m_recvChunk;
    chunk.resize(GetRecvChunkSize());
    while (nTotal < kMaxReadPerNotice && !(m_bOneReceive && nTotal > 0)) {
        int n = RecvFrom(chunk.data(), static_cast<int>(chunk.size()), nullptr, nullptr);
        if (n <= 0) {
            // The end, or an error: the I/O thread's close notice tells it; nobody reads again.
            if (n == 0 || WSAGetLastError() != WSAEWOULDBLOCK)
                m_bReadEnded = true;
            break;
        }
        CSocketPeer* pPeer = FindPeer("", 0, nullptr);
        if (!pPeer)
            pPeer = GetFirstPeer(nullptr);
        if (!pPeer)
            break;
        DWORD nConsumed = OnRawData(pPeer, chunk.data(), static_cast<DWORD>(n));
        if (nConsumed < static_cast<DWORD>(n))
            AppendGrowing(pPeer->recvBuffer, chunk.data() + nConsumed, static_cast<DWORD>(n) - nConsumed);
        received[pPeer] = true;
        nTotal += static_cast<DWORD>(n);
        // A short read emptied the socket's queue: asking again would only hear that it
        // would block. Bytes that come meanwhile raise the next notice.
        if (static_cast<size_t>(n) < chunk.size())
            break;
    }
    return nTotal;
}

BOOL CMsgSocket::CheckFrame(uint8_t* pFrame, DWORD nLength, CSocketPeer*)
{
    if (nLength < FRAME_MIN_LENGTH || nLength > m_nMaxPiece + FRAME_FIXED_LENGTH)
        return FALSE;
    WireFrameHeader header;
    std::memcpy(&header.dwKind, pFrame, sizeof(header) - sizeof(header.dwLength));
    if (header.dwCrcFlag == 0)
        return TRUE;
    // The CRC covers the length field and the frame with words 2 and 3 zero.
    DWORD dwZero[2] = {0, 0};
    uint8_t* pCrcWords = pFrame + offsetof(WireFrameHeader, dwCrcFlag) - 4;
    std::memcpy(pCrcWords, dwZero, sizeof(dwZero));
    CCrc32 crc;
    uint32_t dwRunning = 0xFFFFFFFF;
    crc.Update(&nLength, sizeof(nLength), dwRunning);
    crc.Update(pFrame, nLength, dwRunning);
    return ~dwRunning == header.dwCrc;
}

BOOL CMsgSocket::DispatchFrame(const uint8_t* pFrame, DWORD nLength, CSocketPeer* pPeer)
{
    WireFrameHeader frame;
    frame.dwLength = nLength;
    std::memcpy(&frame.dwKind, pFrame, sizeof(frame) - sizeof(frame.dwLength));
    if (frame.dwKind != FRAME_KIND_MESSAGE && frame.dwKind != FRAME_KIND_REPLY)
        return FALSE;
    if (frame.dwChunkLength < 1 || frame.dwChunkLength > nLength - FRAME_FIXED_LENGTH)
        return FALSE;
    if (static_cast<LONG>(frame.dwMsgId) <= 0 || static_cast<LONG>(frame.dwPiece) <= 0)
        return FALSE;
    const uint8_t* pChunk = pFrame + sizeof(WireFrameHeader) - 4;

    if (frame.dwKind == FRAME_KIND_MESSAGE) {
        if (pPeer->dwMsgId == 0) {
            if (frame.dwPiece != 1)
                return TRUE; // waits for the start of a message
            pPeer->dwMsgId = frame.dwMsgId;
            pPeer->dwMsgPiece = 0;
        } else if (frame.dwMsgId != pPeer->dwMsgId || frame.dwPiece != pPeer->dwMsgPiece + 1) {
            // Another id, a repeated piece or a gap: the message is lost, and so is this frame.
            pPeer->dwMsgId = 0;
            pPeer->dwMsgPiece = 0;
            pPeer->msgBuffer.Clear();
            return TRUE;
        }
        if (pPeer->msgBuffer.GetSize() + frame.dwChunkLength + 4 > kMaxReassembly)
            return FALSE;
        AppendPiece(pPeer->msgBuffer, frame, pChunk);
        pPeer->dwMsgPiece = frame.dwPiece;
        if (frame.dwLastPiece) {
            PostMessageToOwner(pPeer->msgBuffer.GetPtr(), pPeer->msgBuffer.GetSize(), pPeer);
            pPeer->dwMsgId = 0;
            pPeer->dwMsgPiece = 0;
            pPeer->msgBuffer.Clear();
        }
        return TRUE;
    }

    // A reply. Only one beyond every message sent to this peer is a fault; one for an earlier
    // request, or for none that waits, comes too late and is dropped.
    BOOL bStored = FALSE;
    {
        CriticalSectionLock lock(&pPeer->pendingLock);
        if (frame.dwMsgId > static_cast<DWORD>(InterlockedCompareExchange(&pPeer->lMsgCounter, 0, 0))) {
            SetPendingRequest(0, pPeer);
            return FALSE;
        }
        if (pPeer->dwPendingId == 0 || frame.dwMsgId != pPeer->dwPendingId)
            return TRUE;
        if (frame.dwPiece <= pPeer->dwReplyPiece)
            return TRUE;
        if (frame.dwPiece > pPeer->dwReplyPiece + 1 ||
            pPeer->replyBuffer.GetSize() + frame.dwChunkLength + 4 > kMaxReassembly) {
            SetPendingRequest(0, pPeer);
            return FALSE;
        }
        pPeer->dwReplyPiece = frame.dwPiece;
        AppendPiece(pPeer->replyBuffer, frame, pChunk);
        if (frame.dwLastPiece)
            bStored = StoreReply(pPeer->replyBuffer.GetPtr(), pPeer->replyBuffer.GetSize(), pPeer);
    }
    // Woken with the pending lock free: the waiter's next request takes it at once.
    if (bStored)
        SetEvent(pPeer->hReplyEvent);
    return TRUE;
}

void CMsgSocket::AppendPiece(CNetBuffer& buffer, const WireFrameHeader& frame, const uint8_t* pChunk)
{
    if (frame.dwPiece == 1) {
        buffer.Clear();
        NetMsgHeader prefix{static_cast<DWORD>(m_socket), frame.dwMsgId, frame.dwWantReply, GetSocketId(), {0, 0}};
        buffer.Append(&prefix, sizeof(prefix));
    }
    AppendGrowing(buffer, &frame.dwChunkLength, sizeof(frame.dwChunkLength));
    AppendGrowing(buffer, pChunk, frame.dwChunkLength);
}

BOOL CMsgSocket::PostMessageToOwner(const uint8_t* pMessage, DWORD nLength, CSocketPeer*)
{
    NetMsgHeader* pHeader;
    NetMsgRecord* pRecord;
    if (!DecodeMessage(pMessage, nLength, &pHeader, &pRecord, Coding(), m_nMaxPiece))
        return FALSE;
    PostNotice(pHeader, pRecord);
    return TRUE;
}

BOOL CMsgSocket::StoreReply(const uint8_t* pMessage, DWORD nLength, CSocketPeer* pPeer)
{
    NetMsgHeader* pHeader;
    NetMsgRecord* pRecord;
    BOOL bDecoded = DecodeMessage(pMessage, nLength, &pHeader, &pRecord, Coding(), m_nMaxPiece);
    DWORD dwId = pPeer->dwPendingId;
    SetPendingRequest(0, pPeer);
    if (!bDecoded)
        return FALSE; // the waiter times out
    delete pHeader;
    {
        CriticalSectionLock lock(&pPeer->replyLock);
        FreeMsgRecordBody(&pPeer->replyRecord);
        pPeer->replyRecord = *pRecord;
        pPeer->dwReplyId = dwId;
    }
    delete pRecord; // its body now belongs to the peer's record
    return TRUE;
}

void CMsgSocket::SetPendingRequest(DWORD dwMsgId, CSocketPeer* pPeer)
{
    CriticalSectionLock lock(&pPeer->pendingLock);
    pPeer->dwPendingId = dwMsgId;
    pPeer->dwReplyPiece = 0;
    pPeer->replyBuffer.Clear();
}

void CMsgSocket::GetPendingRequest(DWORD* pdwMsgId, DWORD* pdwLastPiece, CSocketPeer* pPeer)
{
    CriticalSectionLock lock(&pPeer->pendingLock);
    if (pdwMsgId)
        *pdwMsgId = pPeer->dwPendingId;
    if (pdwLastPiece)
        *pdwLastPiece = pPeer->dwReplyPiece;
}

BOOL CMsgSocket::OnFirstData(CSocketPeer* pPeer)
{
    if (!m_bWaitFirstData)
        return FALSE;
    SetEvent(pPeer->hReplyEvent);
    return TRUE;
}

BOOL CMsgSocket::WaitFirstData(DWORD dwMs, LPCSTR pszHost, USHORT nPort)
{
    CSocketPeer* pPeer = FindPeer(pszHost, nPort, nullptr);
    if (!pPeer)
        return FALSE;
    HANDLE handles[] = {pPeer->hReplyEvent, m_hStopEvent};
    if (WaitForMultipleObjects(2, handles, FALSE, dwMs) != WAIT_OBJECT_0)
        return FALSE;
    ResetEvent(pPeer->hReplyEvent);
    return TRUE;
}
