#include "net/Aes.h"

#include <cstring>

namespace {

// The tables of the table form, computed from GF(2^8) with the polynomial 0x11B.
struct AesTables {
    uint8_t sbox[256];
    uint8_t invSbox[256];
    uint32_t te[4][256]; // SubBytes + MixColumns, one table per byte position
    uint32_t td[4][256]; // InvSubBytes + InvMixColumns

    AesTables();
};

uint8_t Mul(uint8_t a, uint8_t b)
{
    uint8_t product = 0;
    while (b) {
        if (b & 1)
            product ^= a;
        a = static_cast<uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1B : 0));
        b >>= 1;
    }
    return product;
}

uint32_t RotateRight8(uint32_t w) { return (w >> 8) | (w << 24); }

AesTables::AesTables()
{
    // The S-box: the multiplicative inverse followed by the affine map.
    for (int x = 0; x < 256; ++x) {
        uint8_t inverse = 0;
        for (int y = 1; x != 0 && y < 256; ++y) {
            if (Mul(static_cast<uint8_t>(x), static_cast<uint8_t>(y)) == 1) {
                inverse = static_cast<uint8_t>(y);
                break;
            }
        }
        uint8_t s = inverse;
        for (int shift = 1; shift <= 4; ++shift)
            s ^= static_cast<uint8_t>((inverse << shift) | (inverse >> (8 - shift)));
        s ^= 0x63;
        sbox[x] = s;
        invSbox[s] = static_cast<uint8_t>(x);
    }
    for (int x = 0; x < 256; ++x) {
        uint8_t s = sbox[x];
        uint8_t i = invSbox[x];
        te[0][x] = uint32_t(Mul(s, 2)) << 24 | uint32_t(s) << 16 | uint32_t(s) << 8 | Mul(s, 3);
        td[0][x] = uint32_t(Mul(i, 14)) << 24 | uint32_t(Mul(i, 9)) << 16 | uint32_t(Mul(i, 13)) << 8 | Mul(i, 11);
        for (int k = 1; k < 4; ++k) {
            te[k][x] = RotateRight8(te[k - 1][x]);
            td[k][x] = RotateRight8(td[k - 1][x]);
        }
    }
}

// Built on first use; the initialisation of a local static is thread-safe.
const AesTables& Tables()
{
    static const AesTables tables;
    return tables;
}

uint32_t LoadBe(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

void StoreBe(uint8_t* p, uint32_t w)
{
    p[0] = static_cast<uint8_t>(w >> 24);
    p[1] = static_cast<uint8_t>(w >> 16);
    p[2] = static_cast<uint8_t>(w >> 8);
    p[3] = static_cast<uint8_t>(w);
}

uint32_t SubWord(const AesTables& t, uint32_t w)
{
    return uint32_t(t.sbox[w >> 24]) << 24 | uint32_t(t.sbox[(w >> 16) & 0xFF]) << 16 |
           uint32_t(t.sbox[(w >> 8) & 0xFF]) << 8 | t.sbox[w & 0xFF];
}

// One block through the rounds of the table form; `te` and `sbox` are the forward or the
// inverse tables, `order` picks the source column of each byte row (ShiftRows or its inverse).
template <bool Inverse>
void CryptBlock(const AesTables& t, const uint8_t* pKeys, int nRounds, const uint8_t* pIn, uint8_t* pOut)
{
    const auto& T = Inverse ? t.td : t.te;
    const uint8_t* box = Inverse ? t.invSbox : t.sbox;
    // Column offsets of the bytes of rows 1..3 for output column c: c + 1, c + 2, c + 3
    // forward, c + 3, c + 2, c + 1 inverse.
    constexpr int r1 = Inverse ? 3 : 1, r2 = 2, r3 = Inverse ? 1 : 3;

    uint32_t s[4], n[4];
    for (int c = 0; c < 4; ++c)
        s[c] = LoadBe(pIn + 4 * c) ^ LoadBe(pKeys + 4 * c);
    for (int round = 1; round < nRounds; ++round) {
        const uint8_t* k = pKeys + 16 * round;
        for (int c = 0; c < 4; ++c)
            n[c] = T[0][s[c] >> 24] ^ T[1][(s[(c + r1) & 3] >> 16) & 0xFF] ^ T[2][(s[(c + r2) & 3] >> 8) & 0xFF] ^
                   T[3][s[(c + r3) & 3] & 0xFF] ^ LoadBe(k + 4 * c);
        std::memcpy(s, n, sizeof(s));
    }
    const uint8_t* k = pKeys + 16 * nRounds;
    for (int c = 0; c < 4; ++c)
        n[c] = (uint32_t(box[s[c] >> 24]) << 24 | uint32_t(box[(s[(c + r1) & 3] >> 16) & 0xFF]) << 16 |
                uint32_t(box[(s[(c + r2) & 3] >> 8) & 0xFF]) << 8 | box[s[(c + r3) & 3] & 0xFF]) ^
               LoadBe(k + 4 * c);
    for (int c = 0; c < 4; ++c)
        StoreBe(pOut + 4 * c, n[c]);
}

} // namespace

bool CAesKey::Init(const uint8_t* pKey, int nKeyBits)
{
    m_nRounds = 0;
    int nk = (nKeyBits + 31) / 32;
    if (!pKey || (nk != 4 && nk != 6 && nk != 8))
        return false;
    const AesTables& t = Tables();
    int nRounds = nk + 6;
    int nWords = 4 * (nRounds + 1);

    uint32_t w[4 * (MAX_ROUNDS + 1)];
    for (int i = 0; i < nk; ++i)
        w[i] = LoadBe(pKey + 4 * i);
    uint32_t rcon = 0x01;
    for (int i = nk; i < nWords; ++i) {
        uint32_t temp = w[i - 1];
        if (i % nk == 0) {
            temp = SubWord(t, (temp << 8) | (temp >> 24)) ^ (rcon << 24);
            rcon = Mul(static_cast<uint8_t>(rcon), 2);
        } else if (nk > 6 && i % nk == 4) {
            temp = SubWord(t, temp);
        }
        w[i] = w[i - nk] ^ temp;
    }
    for (int i = 0; i < nWords; ++i)
        StoreBe(m_encKeys + 4 * i, w[i]);

    // Equivalent inverse cipher: reversed order, InvMixColumns on the inner round keys
    // (td of the S-box value undoes the substitution and leaves InvMixColumns).
    for (int round = 0; round <= nRounds; ++round) {
        for (int c = 0; c < 4; ++c) {
            uint32_t word = w[4 * (nRounds - round) + c];
            if (round != 0 && round != nRounds)
                word = t.td[0][t.sbox[word >> 24]] ^ t.td[1][t.sbox[(word >> 16) & 0xFF]] ^
                       t.td[2][t.sbox[(word >> 8) & 0xFF]] ^ t.td[3][t.sbox[word & 0xFF]];
            StoreBe(m_decKeys + 16 * round + 4 * c, word);
        }
    }
    m_nRounds = nRounds;
    return true;
}

AesForm AesBestForm()
{
    static const AesForm form =
        __builtin_cpu_supports("aes") && __builtin_cpu_supports("sse4.1") ? AesForm::Instructions : AesForm::Table;
    return form;
}

void AesEncryptBlocks(const CAesKey& key, const uint8_t* pIn, uint8_t* pOut, size_t nBlocks, AesForm form)
{
    if (form == AesForm::Instructions)
        return AesNiEncryptBlocks(key, pIn, pOut, nBlocks);
    const AesTables& t = Tables();
    for (size_t i = 0; i < nBlocks; ++i)
        CryptBlock<false>(t, key.EncryptKeys(), key.GetRounds(), pIn + 16 * i, pOut + 16 * i);
}

void AesDecryptBlocks(const CAesKey& key, const uint8_t* pIn, uint8_t* pOut, size_t nBlocks, AesForm form)
{
    if (form == AesForm::Instructions)
        return AesNiDecryptBlocks(key, pIn, pOut, nBlocks);
    const AesTables& t = Tables();
    for (size_t i = 0; i < nBlocks; ++i)
        CryptBlock<true>(t, key.DecryptKeys(), key.GetRounds(), pIn + 16 * i, pOut + 16 * i);
}
