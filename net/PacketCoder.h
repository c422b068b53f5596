#pragma once

#include "net/NetBuffer.h"
#include "net/PacketCipher.h"
#include "net/PacketCompressor.h"
#include "net/PacketFlags.h"

#include <cstddef>
#include <cstdint>

// The prefix that each layer puts in front of its output, also when the layer did nothing.
struct PacketLayerHeader {
    uint32_t dwFlags;         // 0 when the layer did nothing, else its flag word (0x400 or 0x100)
    uint32_t dwInputLength;   // length of the layer's input
    uint32_t dwReserved[2];   // 0
    uint32_t dwPayloadLength; // the bytes that follow
};
static_assert(sizeof(PacketLayerHeader) == 20);
static_assert(offsetof(PacketLayerHeader, dwPayloadLength) == 16);

// Turns a message into the bytes of the wire and back, in two self-describing layers:
// compression (zlib, PACKET_COMPRESS_ZLIB), then the cipher (AES, PACKET_CIPHER_AES).
// Decoding follows the flags found in each layer header, so a coder decodes anything coded
// with the same key. The sockets make one per message on the stack; the only shared state is
// the cipher's tables.
class CPacketCoder {
public:
    // pKey is not owned and must outlive the coder.
    CPacketCoder(const uint8_t* pKey, int nKeyBits, uint32_t dwCipherFlags, uint32_t dwCompressFlags);
    virtual ~CPacketCoder() = default;
    CPacketCoder(const CPacketCoder&) = delete;
    CPacketCoder& operator=(const CPacketCoder&) = delete;

    // Transforms the buffer in place: PACKET_MODE_ENCODE runs compression then the cipher,
    // PACKET_MODE_DECODE the reverse. False for any other mode or as soon as a layer fails;
    // the buffer is then partly transformed and must be dropped.
    virtual bool Code(CNetBuffer& buffer, int nMode);
    // Always true.
    virtual bool SetParams(const uint8_t* pKey, int nKeyBits, uint32_t dwCipherFlags, uint32_t dwCompressFlags);
    // Encoding a layer fails only when the cipher cannot run (a key length it does not
    // support); a compression failure sends the data plain. Decoding fails on a buffer shorter
    // than a header, a payload length that is not the remaining size, a header without the
    // layer's bit, and whatever the layer's worker refuses.
    virtual bool CompressionLayer(CNetBuffer& buffer, int nMode);
    virtual bool CipherLayer(CNetBuffer& buffer, int nMode);

private:
    const uint8_t* m_pKey;
    int m_nKeyBits;
    uint32_t m_dwCipherFlags;
    uint32_t m_dwCompressFlags;
    CPacketCompressor m_compressor;
    CPacketCipher m_cipher;
};
