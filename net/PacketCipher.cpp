#include "net/PacketCipher.h"

#include "net/Aes.h"
#include "net/PacketFlags.h"

#include <cstring>

namespace {

// A connection codes every message with one key: each thread keeps the schedule of the key it
// used last instead of expanding it again for every message.
const CAesKey* ThreadKeySchedule(const uint8_t* pKey, int nKeyBits)
{
    struct Cached {
        uint8_t key[32];
        int nBits = 0; // 0: nothing cached
        CAesKey schedule;
    };
    thread_local Cached cached;
    const int nWords = (nKeyBits + 31) / 32;
    if (!pKey || nWords < 4 || nWords > 8)
        return nullptr;
    const size_t nBytes = static_cast<size_t>(nWords) * 4;
    if (cached.nBits == nKeyBits && std::memcmp(cached.key, pKey, nBytes) == 0)
        return &cached.schedule;
    cached.nBits = 0;
    if (!cached.schedule.Init(pKey, nKeyBits))
        return nullptr;
    std::memcpy(cached.key, pKey, nBytes);
    cached.nBits = nKeyBits;
    return &cached.schedule;
}

} // namespace

bool CPacketCipher::Crypt(const uint8_t* pKey, int nKeyBits, const uint8_t* pInput, uint32_t nLength, uint8_t* pOutput,
                          uint32_t* pnOutputLength, uint32_t dwFlags)
{
    if (!(dwFlags & PACKET_CIPHER_AES) || !pnOutputLength)
        return false;
    bool bEncrypt = dwFlags & PACKET_ENCODE;
    if (!bEncrypt && !(dwFlags & PACKET_DECODE))
        return false;
    if (!bEncrypt && nLength % 16 != 0)
        return false;
    if (nLength > UINT32_MAX - 16)
        return false;
    uint32_t nFull = nLength / 16;
    uint32_t nOutput = nFull * 16 + 16;
    if (!pOutput) {
        *pnOutputLength = nOutput;
        return true;
    }
    if (*pnOutputLength < (bEncrypt ? nOutput : nLength))
        return false;
    const CAesKey* pAes = ThreadKeySchedule(pKey, nKeyBits);
    if (!pAes)
        return false;
    const CAesKey& key = *pAes;

    if (bEncrypt) {
        // The tail is copied out first, so the blocks may be enciphered in place.
        uint8_t tail[16] = {};
        if (nLength > nFull * 16)
            std::memcpy(tail, pInput + nFull * 16, nLength - nFull * 16);
        AesEncryptBlocks(key, pInput, pOutput, nFull);
        AesEncryptBlocks(key, tail, pOutput + nFull * 16, 1);
    } else {
        AesDecryptBlocks(key, pInput, pOutput, nFull);
    }
    *pnOutputLength = nOutput;
    return true;
}
