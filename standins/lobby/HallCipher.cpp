#include "standins/lobby/HallCipher.h"

#include "net/PacketCipher.h"
#include "net/PacketFlags.h"

std::vector<uint8_t> EncipherHallRecord(const HallKey& key, const void* pRecord, size_t nLength)
{
    const size_t padded = (nLength + 15) / 16 * 16;
    const uint8_t* bytes = static_cast<const uint8_t*>(pRecord);
    std::vector<uint8_t> plain(bytes, bytes + nLength);
    plain.resize(padded, 0);
    // The cipher's own length rule adds a block to a whole number of blocks; ECB leaves the
    // record's blocks as they are, so that block is cut off.
    std::vector<uint8_t> coded(padded + 16);
    uint32_t length = static_cast<uint32_t>(coded.size());
    if (!CPacketCipher::Crypt(key.bytes, 128, plain.data(), static_cast<uint32_t>(padded), coded.data(), &length,
                              PACKET_CIPHER_AES | PACKET_ENCODE))
        return {};
    coded.resize(padded);
    return coded;
}

bool DecipherHallRecord(const HallKey& key, const void* pData, size_t nLength, std::vector<uint8_t>& plain)
{
    if (nLength == 0 || nLength % 16 != 0)
        return false;
    plain.assign(nLength, 0);
    uint32_t length = static_cast<uint32_t>(nLength);
    return CPacketCipher::Crypt(key.bytes, 128, static_cast<const uint8_t*>(pData), static_cast<uint32_t>(nLength),
                                plain.data(), &length, PACKET_CIPHER_AES | PACKET_DECODE);
}
