#include "net/PacketCoder.h"

#include <bit>
#include <vector>

static_assert(std::endian::native == std::endian::little, "wire records are little-endian");

namespace {

void PutHeader(CNetBuffer& buffer, uint32_t dwFlags, uint32_t nInput, const uint8_t* pPayload, uint32_t nPayload)
{
    PacketLayerHeader header{dwFlags, nInput, {0, 0}, nPayload};
    buffer.Clear();
    buffer.Append(&header, sizeof(header));
    buffer.Append(pPayload, nPayload);
}

// A layer left alone keeps its bytes and gains the plain header in front.
void PutPlainHeader(CNetBuffer& buffer)
{
    uint32_t n = buffer.GetSize();
    PacketLayerHeader header{0, n, {0, 0}, n};
    buffer.Prepend(&header, sizeof(header));
}

// Runs the cipher over the buffer's bytes into output, sized as the cipher asks.
bool CryptBuffer(const CPacketCipher& cipher, const uint8_t* pKey, int nKeyBits, const CNetBuffer& buffer,
                 uint32_t dwFlags, std::vector<uint8_t>& output)
{
    uint32_t n = buffer.GetSize();
    uint32_t nOutput = 0;
    if (!cipher.Crypt(pKey, nKeyBits, buffer.GetPtr(), n, nullptr, &nOutput, dwFlags) || nOutput == 0)
        return false;
    output.resize(nOutput);
    return cipher.Crypt(pKey, nKeyBits, buffer.GetPtr(), n, output.data(), &nOutput, dwFlags);
}

// Takes the header from the front; the payload must be exactly the rest of the buffer.
bool TakeHeader(CNetBuffer& buffer, PacketLayerHeader& header)
{
    if (buffer.Read(&header, sizeof(header)) != sizeof(header))
        return false;
    return header.dwPayloadLength == buffer.GetSize();
}

} // namespace

CPacketCoder::CPacketCoder(const uint8_t* pKey, int nKeyBits, uint32_t dwCipherFlags, uint32_t dwCompressFlags)
{
    SetParams(pKey, nKeyBits, dwCipherFlags, dwCompressFlags);
}

bool CPacketCoder::SetParams(const uint8_t* pKey, int nKeyBits, uint32_t dwCipherFlags, uint32_t dwCompressFlags)
{
    m_pKey = pKey;
    m_nKeyBits = nKeyBits;
    m_dwCipherFlags = dwCipherFlags;
    m_dwCompressFlags = dwCompressFlags;
    return true;
}

bool CPacketCoder::Code(CNetBuffer& buffer, int nMode)
{
    if (nMode == PACKET_MODE_ENCODE)
        return CompressionLayer(buffer, nMode) && CipherLayer(buffer, nMode);
    if (nMode == PACKET_MODE_DECODE)
        return CipherLayer(buffer, nMode) && CompressionLayer(buffer, nMode);
    return false;
}

bool CPacketCoder::CompressionLayer(CNetBuffer& buffer, int nMode)
{
    std::vector<uint8_t> output;
    if (nMode == PACKET_MODE_ENCODE) {
        uint32_t n = buffer.GetSize();
        if (m_dwCompressFlags == 0 ||
            !m_compressor.Process(buffer.GetPtr(), n, output, m_dwCompressFlags | PACKET_ENCODE)) {
            PutPlainHeader(buffer);
            return true;
        }
        PutHeader(buffer, m_dwCompressFlags, n, output.data(), static_cast<uint32_t>(output.size()));
        return true;
    }
    if (nMode != PACKET_MODE_DECODE)
        return false;
    PacketLayerHeader header;
    if (!TakeHeader(buffer, header))
        return false;
    if (header.dwFlags == 0)
        return true;
    // The direction comes from us, never from the header.
    uint32_t dwFlags = (header.dwFlags & ~PACKET_DIRECTION_BITS) | PACKET_DECODE;
    if (!m_compressor.Process(buffer.GetPtr(), buffer.GetSize(), output, dwFlags))
        return false;
    buffer.Clear();
    buffer.Append(output.data(), static_cast<uint32_t>(output.size()));
    return true;
}

bool CPacketCoder::CipherLayer(CNetBuffer& buffer, int nMode)
{
    std::vector<uint8_t> output;
    if (nMode == PACKET_MODE_ENCODE) {
        if (m_dwCipherFlags == 0) {
            PutPlainHeader(buffer);
            return true;
        }
        if (!CryptBuffer(m_cipher, m_pKey, m_nKeyBits, buffer, m_dwCipherFlags | PACKET_ENCODE, output))
            return false;
        PutHeader(buffer, m_dwCipherFlags, buffer.GetSize(), output.data(), static_cast<uint32_t>(output.size()));
        return true;
    }
    if (nMode != PACKET_MODE_DECODE)
        return false;
    PacketLayerHeader header;
    if (!TakeHeader(buffer, header))
        return false;
    if (header.dwFlags == 0)
        return true;
    if (header.dwInputLength > buffer.GetSize())
        return false;
    uint32_t dwFlags = (header.dwFlags & ~PACKET_DIRECTION_BITS) | PACKET_DECODE;
    if (!CryptBuffer(m_cipher, m_pKey, m_nKeyBits, buffer, dwFlags, output))
        return false;
    // The zeros that filled the last block fall away.
    buffer.Clear();
    buffer.Append(output.data(), header.dwInputLength);
    return true;
}
