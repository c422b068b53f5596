#include "net/PacketCipher.h"

#include "net/Aes.h"
#include "net/PacketFlags.h"

#include <cstring>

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
    CAesKey key;
    if (!key.Init(pKey, nKeyBits))
        return false;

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
