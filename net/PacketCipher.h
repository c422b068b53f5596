#pragma once

#include <cstdint>

// AES in ECB mode with this library's length rule: the output of n bytes is n rounded down to
// a multiple of 16, plus 16 (a partial last block is padded with zeros; a whole number of
// blocks gains one block of enciphered zeros). Also used alone for the hall's records.
class CPacketCipher {
public:
    virtual ~CPacketCipher() = default;

    // dwFlags must hold PACKET_CIPHER_AES and one direction bit. The key's first
    // 4 * ((nKeyBits + 31) / 32) bytes are used; 128, 192 and 256 bits are supported.
    // With a null pOutput only *pnOutputLength is set (to the length rule's value).
    // Otherwise *pnOutputLength is the room at pOutput, which must hold the whole output
    // (enciphering) or nLength bytes (deciphering, which needs a multiple of 16 and fills
    // only nLength bytes); on success it is set to the length rule's value.
    // pOutput may equal pInput.
    static bool Crypt(const uint8_t* pKey, int nKeyBits, const uint8_t* pInput, uint32_t nLength, uint8_t* pOutput,
                      uint32_t* pnOutputLength, uint32_t dwFlags);
};
