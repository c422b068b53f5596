#include "net/Crc32.h"

#include <array>

#include <immintrin.h>

namespace {

constexpr uint32_t kReflectedPoly = 0xEDB88320;

// Slicing by eight: kTables[0] is the classic byte table; kTables[k][i] is the CRC of byte i
// followed by k zero bytes, so eight bytes go through eight independent lookups.
using Crc32Tables = std::array<std::array<uint32_t, 256>, 8>;

constexpr Crc32Tables BuildTables()
{
    Crc32Tables tables{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t crc = i;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ kReflectedPoly : crc >> 1;
        tables[0][i] = crc;
    }
    for (size_t k = 1; k < 8; ++k)
        for (size_t i = 0; i < 256; ++i)
            tables[k][i] = (tables[k - 1][i] >> 8) ^ tables[0][tables[k - 1][i] & 0xFF];
    return tables;
}

constexpr Crc32Tables kTables = BuildTables();

// Below this the folding set-up costs more than it saves.
constexpr size_t kClmulMinLength = 64;

} // namespace

uint32_t Crc32UpdateByTable(uint32_t dwCrc, const uint8_t* pData, size_t nLength)
{
    while (nLength >= 8) {
        uint32_t lo = dwCrc ^ (uint32_t(pData[0]) | uint32_t(pData[1]) << 8 | uint32_t(pData[2]) << 16 |
                               uint32_t(pData[3]) << 24);
        dwCrc = kTables[7][lo & 0xFF] ^ kTables[6][(lo >> 8) & 0xFF] ^ kTables[5][(lo >> 16) & 0xFF] ^
                kTables[4][lo >> 24] ^ kTables[3][pData[4]] ^ kTables[2][pData[5]] ^ kTables[1][pData[6]] ^
                kTables[0][pData[7]];
        pData += 8;
        nLength -= 8;
    }
    while (nLength--)
        dwCrc = kTables[0][(dwCrc ^ *pData++) & 0xFF] ^ (dwCrc >> 8);
    return dwCrc;
}

// Folding by carry-less multiplication (the method of Intel's "Fast CRC Computation Using
// PCLMULQDQ"): four 128-bit lanes fold 64 bytes per step, then fold into one lane, then a
// Barrett reduction to 32 bits. Constants are x^k mod P for the reflected polynomial.
#define QRW_CLMUL __attribute__((target("pclmul,sse4.1")))

QRW_CLMUL static inline __m128i Load(const uint8_t* q) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q)); }

// x * (k.high, k.low) folded onto the next 128 bits.
QRW_CLMUL static inline __m128i Fold(__m128i x, __m128i k, __m128i next)
{
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11)), next);
}

QRW_CLMUL static uint32_t FoldClmul(uint32_t dwCrc, const uint8_t* p, size_t n)
{
    const __m128i k1k2 = _mm_set_epi64x(0x1c6e41596, 0x154442bd4);
    const __m128i k3k4 = _mm_set_epi64x(0x0ccaa009e, 0x1751997d0);
    const __m128i k5 = _mm_set_epi64x(0, 0x163cd6124);
    const __m128i poly = _mm_set_epi64x(0x1F7011641, 0x1DB710641);
    const __m128i mask32 = _mm_set_epi32(0, 0, 0, -1);

    __m128i x0 = _mm_xor_si128(Load(p), _mm_cvtsi32_si128(static_cast<int>(dwCrc)));
    __m128i x1 = Load(p + 16);
    __m128i x2 = Load(p + 32);
    __m128i x3 = Load(p + 48);
    p += 64;
    n -= 64;
    while (n >= 64) {
        x0 = Fold(x0, k1k2, Load(p));
        x1 = Fold(x1, k1k2, Load(p + 16));
        x2 = Fold(x2, k1k2, Load(p + 32));
        x3 = Fold(x3, k1k2, Load(p + 48));
        p += 64;
        n -= 64;
    }
    __m128i x = Fold(x0, k3k4, x1);
    x = Fold(x, k3k4, x2);
    x = Fold(x, k3k4, x3);
    while (n >= 16) {
        x = Fold(x, k3k4, Load(p));
        p += 16;
        n -= 16;
    }

    // 128 -> 64 bits, then 64 -> 32 with k5, then Barrett reduction.
    x = _mm_xor_si128(_mm_clmulepi64_si128(k3k4, x, 0x01), _mm_srli_si128(x, 8));
    x = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x, mask32), k5, 0x00), _mm_srli_si128(x, 4));
    __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x, mask32), poly, 0x10);
    t = _mm_clmulepi64_si128(_mm_and_si128(t, mask32), poly, 0x00);
    x = _mm_xor_si128(x, t);
    return static_cast<uint32_t>(_mm_extract_epi32(x, 1));
}

bool Crc32HasClmul()
{
    static const bool bHas = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return bHas;
}

uint32_t Crc32UpdateByClmul(uint32_t dwCrc, const uint8_t* pData, size_t nLength)
{
    if (nLength >= kClmulMinLength) {
        size_t nBulk = nLength & ~size_t(15);
        dwCrc = FoldClmul(dwCrc, pData, nBulk);
        pData += nBulk;
        nLength -= nBulk;
    }
    return Crc32UpdateByTable(dwCrc, pData, nLength);
}

CCrc32::CCrc32() : m_pTable(kTables[0].data()) {}

void CCrc32::Update(const void* pData, size_t nLength, uint32_t& dwCrc) const
{
    const uint8_t* p = static_cast<const uint8_t*>(pData);
    dwCrc = Crc32HasClmul() ? Crc32UpdateByClmul(dwCrc, p, nLength) : Crc32UpdateByTable(dwCrc, p, nLength);
}

uint32_t CCrc32::Compute(const void* pData, size_t nLength) const
{
    if (!pData || nLength == 0)
        return 0;
    uint32_t dwCrc = 0xFFFFFFFF;
    Update(pData, nLength, dwCrc);
    return ~dwCrc;
}

uint32_t CCrc32::Reflect(uint32_t dwValue, int nBits)
{
    uint32_t dwResult = 0;
    for (int i = 0; i < nBits; ++i) {
        dwResult = (dwResult << 1) | (dwValue & 1);
        dwValue >>= 1;
    }
    return dwResult;
}
