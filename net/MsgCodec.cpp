/*
 * Turns a message record into length-prefixed pieces and back. Sending calls EncodeMessage, which
 * lays head, length and body out in one buffer and codes it in place, then ComposePieces, which
 * cuts the result. DecodeMessage runs the way back: DecomposeChunks joins the pieces, the coder
 * decodes the joined buffer, and only then is the body length in it read. Both directions need the
 * same MsgCoding values.
 */
#include "net/MsgCodec.h"

#include "net/Log.h"
#include "net/NetLimits.h"
#include "net/PacketCoder.h"
#include "platform/win/LittleEndian.h"

#include <cstring>
#include <memory>

namespace {

constexpr DWORD kMessageHeadSize = sizeof(NetMsgRecord::dwHead) + sizeof(DWORD);

} // namespace

bool EncodeMessage(const NetMsgRecord& record, const MsgCoding& coding, CNetBuffer& coded)
{
    // Subtracting on the constant's side keeps a huge body length from wrapping the sum. A null
    // body passes only with length 0.
    if (record.dwBodyLength > NET_MAX_MESSAGE_SIZE - kMessageHeadSize || (record.dwBodyLength && !record.pBody))
        return false;
    coded.Clear();
    coded.Append(record.dwHead, sizeof(record.dwHead));
    coded.Append(&record.dwBodyLength, sizeof(record.dwBodyLength));
    coded.Append(record.pBody, record.dwBodyLength);
    CPacketCoder coder(coding.pKey, coding.nKeyBits, coding.dwCipherFlags, coding.dwCompressFlags);
    return coder.Code(coded, PACKET_MODE_ENCODE);
}

int ComposePieces(CNetBuffer& coded, CNetBuffer& pieces, DWORD nMaxPiece)
{
    int nPieces = 0;
    DWORD nOffset = 0;
    DWORD nSize = coded.GetSize();
    // The division rounds up: 10 bytes in pieces of 4 make 3 pieces, so 10 + 3 * 4 = 22 bytes are
    // reserved.
    if (nSize > 0 && nMaxPiece > 0) // one block for every piece and its length, not one growth step per piece
        pieces.Reserve(pieces.GetSize() + nSize + (nSize + nMaxPiece - 1) / nMaxPiece * sizeof(DWORD));
    while (nOffset < nSize) {
        DWORD nPiece = nSize - nOffset > nMaxPiece ? nMaxPiece : nSize - nOffset;
        pieces.Append(&nPiece, sizeof(nPiece));
        pieces.Append(coded.GetPtr(nOffset), nPiece);
        nOffset += nPiece;
        ++nPieces;
    }
    coded.Clear();
    return nPieces;
}

int DecomposeChunks(const uint8_t* pPieces, DWORD nLength, CNetBuffer& joined, DWORD nMaxPiece)
{
    joined.Clear();
    int nPieces = 0;
    DWORD nOffset = 0;
    // A piece needs its 4-byte length and at least one byte, so a tail of 4 bytes or fewer ends
    // the loop and is ignored.
    while (nLength - nOffset >= 5) {
        uint32_t nChunk = ReadLe32(pPieces + nOffset);
        if (static_cast<int32_t>(nChunk) < 0)
            return 0;
        if (nChunk > nMaxPiece) {
            LogPrintf("packet length error! len = %ld", static_cast<long>(nChunk));
            return 0;
        }
        nOffset += 4;
        // Compared with what is left after the length field; nOffset never passes nLength, so the
        // subtraction cannot wrap.
        if (nChunk > nLength - nOffset) {
            LogPrintf("packet decompose error! len = %ld", static_cast<long>(nChunk));
            return 0;
        }
        joined.Append(pPieces + nOffset, nChunk);
        nOffset += nChunk;
        ++nPieces;
    }
    return nPieces;
}

bool DecodeMessage(const uint8_t* pMessage, DWORD nLength, NetMsgHeader** ppHeader, NetMsgRecord** ppRecord,
                   const MsgCoding& coding, DWORD nMaxPiece)
{
    *ppHeader = nullptr;
    *ppRecord = nullptr;
    // Also keeps the length passed to DecomposeChunks from wrapping below zero.
    if (nLength < sizeof(NetMsgHeader))
        return false;
    auto pHeader = std::make_unique<NetMsgHeader>();
    std::memcpy(pHeader.get(), pMessage, sizeof(NetMsgHeader));

    CNetBuffer joined;
    if (DecomposeChunks(pMessage + sizeof(NetMsgHeader), nLength - sizeof(NetMsgHeader), joined, nMaxPiece) == 0)
        return false;
    CPacketCoder coder(coding.pKey, coding.nKeyBits, coding.dwCipherFlags, coding.dwCompressFlags);
    // The minimum size covers the reads of head and length below and the subtraction in the body
    // check.
    if (!coder.Code(joined, PACKET_MODE_DECODE) || joined.GetSize() < kMessageHeadSize)
        return false;

    auto pRecord = std::make_unique<NetMsgRecord>();
    *pRecord = {};
    std::memcpy(pRecord->dwHead, joined.GetPtr(), sizeof(pRecord->dwHead));
    DWORD nBody = ReadLe32(joined.GetPtr(sizeof(pRecord->dwHead)));
    // Bytes after the body are tolerated; only a body longer than the decoded data fails.
    if (nBody > joined.GetSize() - kMessageHeadSize)
        return false;
    if (nBody) {
        if (!AllocMsgRecordBody(pRecord.get(), nBody))
            return false;
        std::memcpy(pRecord->pBody, joined.GetPtr(kMessageHeadSize), nBody);
    }
    *ppHeader = pHeader.release();
    *ppRecord = pRecord.release();
    return true;
}
