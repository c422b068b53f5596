/*
 * Turns 16-byte blocks into their enciphered or deciphered form with the CPU's AES instructions.
 * Both entry points fix the direction at compile time and share one block loop, which takes the
 * matching round keys from an initialised key and passes groups of blocks to the lane kernel.
 * Nothing is kept between calls.
 */
#include "net/Aes.h"

#include <immintrin.h>

// The instruction form. ECB blocks are independent, so eight go through the rounds together
// and the AES unit's latency is hidden.

namespace {

constexpr size_t kLanes = 8;

__attribute__((target("aes,sse4.1"))) inline __m128i LoadKey(const uint8_t* pKeys, int round)
{
    // The aligned load faults off a 16-byte boundary; the alignas(16) key arrays in CAesKey keep
    // every round key on one.
    return _mm_load_si128(reinterpret_cast<const __m128i*>(pKeys + 16 * round));
}

template <bool Decrypt, size_t Lanes>
__attribute__((target("aes,sse4.1"))) inline void CryptLanes(const uint8_t* pKeys, int nRounds, const uint8_t* pIn,
                                                             uint8_t* pOut)
{
    __m128i x[Lanes];
    __m128i k = LoadKey(pKeys, 0);
#pragma GCC unroll 8
    for (size_t i = 0; i < Lanes; ++i)
        x[i] = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pIn + 16 * i)), k);
    // With 10 rounds this runs 1 to 9; the last round has its own instruction because it skips
    // MixColumns.
    for (int round = 1; round < nRounds; ++round) {
        k = LoadKey(pKeys, round);
#pragma GCC unroll 8
        // aesdec expects inner keys already passed through InvMixColumns, as DecryptKeys() holds
        // them.
        for (size_t i = 0; i < Lanes; ++i)
            x[i] = Decrypt ? _mm_aesdec_si128(x[i], k) : _mm_aesenc_si128(x[i], k);
    }
    k = LoadKey(pKeys, nRounds);
#pragma GCC unroll 8
    for (size_t i = 0; i < Lanes; ++i) {
        x[i] = Decrypt ? _mm_aesdeclast_si128(x[i], k) : _mm_aesenclast_si128(x[i], k);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pOut + 16 * i), x[i]);
    }
}

template <bool Decrypt>
__attribute__((target("aes,sse4.1"))) void CryptBlocks(const CAesKey& key, const uint8_t* pIn, uint8_t* pOut,
                                                       size_t nBlocks)
{
    const uint8_t* pKeys = Decrypt ? key.DecryptKeys() : key.EncryptKeys();
    int nRounds = key.GetRounds();
    // For 19 blocks, two passes take 16 and the loop below takes 3.
    for (; nBlocks >= kLanes; nBlocks -= kLanes, pIn += 16 * kLanes, pOut += 16 * kLanes)
        CryptLanes<Decrypt, kLanes>(pKeys, nRounds, pIn, pOut);
    for (; nBlocks > 0; --nBlocks, pIn += 16, pOut += 16)
        CryptLanes<Decrypt, 1>(pKeys, nRounds, pIn, pOut);
}

} // namespace

void AesNiEncryptBlocks(const CAesKey& key, const uint8_t* pIn, uint8_t* pOut, size_t nBlocks)
{
    CryptBlocks<false>(key, pIn, pOut, nBlocks);
}

void AesNiDecryptBlocks(const CAesKey& key, const uint8_t* pIn, uint8_t* pOut, size_t nBlocks)
{
    CryptBlocks<true>(key, pIn, pOut, nBlocks);
}
