#pragma once

#include <cstddef>
#include <cstdint>

// AES (FIPS-197) block cipher with 128-, 192- and 256-bit keys, used in ECB mode by the packet
// cipher. Two forms with identical output: the CPU's AES instructions when present, several
// independent blocks at a time, and lookup tables otherwise. The tables are built once for the
// process, safely when several threads start coding at once.

class CAesKey {
public:
    static constexpr int MAX_ROUNDS = 14;

    // False (and unusable) unless nKeyBits selects 4, 6 or 8 key words: (bits + 31) / 32.
    bool Init(const uint8_t* pKey, int nKeyBits);
    int GetRounds() const { return m_nRounds; }

    // Round keys as bytes, in the order the rounds use them. The decryption keys are those of
    // the equivalent inverse cipher (InvMixColumns applied to the inner ones).
    const uint8_t* EncryptKeys() const { return m_encKeys; }
    const uint8_t* DecryptKeys() const { return m_decKeys; }

private:
    int m_nRounds = 0;
    alignas(16) uint8_t m_encKeys[16 * (MAX_ROUNDS + 1)]{};
    alignas(16) uint8_t m_decKeys[16 * (MAX_ROUNDS + 1)]{};
};

enum class AesForm { Table, Instructions };

// Instructions when the CPU has them, else Table.
AesForm AesBestForm();

// Enciphers or deciphers nBlocks 16-byte blocks, each on its own; pIn and pOut may be equal.
// The Instructions form may be asked for only when AesBestForm() returns it.
void AesEncryptBlocks(const CAesKey& key, const uint8_t* pIn, uint8_t* pOut, size_t nBlocks,
                      AesForm form = AesBestForm());
void AesDecryptBlocks(const CAesKey& key, const uint8_t* pIn, uint8_t* pOut, size_t nBlocks,
                      AesForm form = AesBestForm());

// The instruction form's kernels (AesNi.cpp).
void AesNiEncryptBlocks(const CAesKey& key, const uint8_t* pIn, uint8_t* pOut, size_t nBlocks);
void AesNiDecryptBlocks(const CAesKey& key, const uint8_t* pIn, uint8_t* pOut, size_t nBlocks);
