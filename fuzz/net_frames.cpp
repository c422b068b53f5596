// The frame reader of the accepting game socket over arbitrary bytes, delivered in arbitrary
// pieces: the greeting check, frame lengths, CRCs, reassembly, replies and decoding must
// refuse or accept, never crash, read outside a buffer or grow without bound.

#include "net/GameSocket.h"
#include "net/PacketFlags.h"
#include "net/PacketKeys.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

class FrameReader : public CGameServerSocket {
public:
    FrameReader() : CGameServerSocket(nullptr, 0, 0, 0)
    {
        static std::vector<uint8_t> table(PACKET_KEY_TABLE_SIZE, 0x5A);
        SetPacketKeyTable(table.data());
        SelectKey(2, PACKET_CIPHER_AES, 0);
        AddPeer(nullptr, 0);
    }

    // Offers the bytes as the receive path does, nPiece at a time; false once broken.
    bool Feed(const uint8_t* pData, size_t nSize, size_t nPiece, DWORD dwPending)
    {
        CSocketPeer* pPeer = GetFirstPeer(nullptr);
        pPeer->lMsgCounter = static_cast<LONG>(dwPending + 1);
        SetPendingRequest(dwPending, pPeer);
        for (size_t nDone = 0; nDone < nSize; nDone += nPiece) {
            DWORD n = static_cast<DWORD>(nSize - nDone < nPiece ? nSize - nDone : nPiece);
            DWORD nTaken = OnRawData(pPeer, pData + nDone, n);
            pPeer->recvBuffer.Append(pData + nDone + nTaken, n - nTaken);
            if (!ProcessFrames(pPeer))
                return false;
        }
        return true;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 || size > (1u << 20))
        return 0;
    size_t nPiece = data[0] == 0 ? size : data[0];
    DWORD dwPending = data[1] % 4;
    FrameReader reader;
    reader.Feed(data + 2, size - 2, nPiece, dwPending);
    return 0;
}
