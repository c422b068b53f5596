// The AVX2 form of the alpha row: the SSE2 row's steps on eight pixels at a time, the last
// few pixels of a row through masked loads and stores. Only called when the processor has
// AVX2.

#include <immintrin.h>

#include "engine/modules/paint/AlphaBlitRow.h"

namespace {

__attribute__((target("avx2"))) inline __m256i MixLanes(__m256i s, __m256i d, __m256i a)
{
    const __m256i na = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(s, a), _mm256_mullo_epi16(d, na)), 8);
}

__attribute__((target("avx2"))) inline __m256i BroadcastAlpha(__m256i lanes)
{
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(lanes, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

// Eight pixels of the rule; the source has at least one pixel with alpha above 0.
__attribute__((target("avx2"))) inline __m256i BlendEight(__m256i s, __m256i d)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphaMask = _mm256_set1_epi32(int32_t(0xFF000000u));
    const __m256i dClear = _mm256_cmpeq_epi32(_mm256_and_si256(d, alphaMask), zero);
    if (_mm256_testc_si256(s, alphaMask)) {
        // Opaque: (c * 255) >> 8 is a saturating c - 1; alpha stays 255.
        return _mm256_blendv_epi8(_mm256_subs_epu8(s, _mm256_set1_epi32(0x00010101)), s, dClear);
    }
    const __m256i sClear = _mm256_cmpeq_epi32(_mm256_and_si256(s, alphaMask), zero);
    const __m256i sLo = _mm256_unpacklo_epi8(s, zero), sHi = _mm256_unpackhi_epi8(s, zero);
    const __m256i dLo = _mm256_unpacklo_epi8(d, zero), dHi = _mm256_unpackhi_epi8(d, zero);
    const __m256i mixed =
        _mm256_packus_epi16(MixLanes(sLo, dLo, BroadcastAlpha(sLo)), MixLanes(sHi, dHi, BroadcastAlpha(sHi)));
    const __m256i alpha = _mm256_and_si256(_mm256_max_epu8(s, d), alphaMask);
    __m256i out = _mm256_or_si256(_mm256_andnot_si256(alphaMask, mixed), alpha);
    out = _mm256_blendv_epi8(out, s, dClear);
    return _mm256_blendv_epi8(out, d, sClear);
}

} // namespace

__attribute__((target("avx2"))) void BlitAlphaRowAvx2(uint8_t* dst, const uint8_t* src, int32_t count)
{
    const __m256i alphaMask = _mm256_set1_epi32(int32_t(0xFF000000u));
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i * 4));
        if (_mm256_testz_si256(s, alphaMask))
            continue; // eight clear pixels leave the destination as it is
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i * 4));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i * 4), BlendEight(s, d));
    }
    if (i == count)
        return;
    // The lanes past the row load as clear source pixels, which keep their destination, and
    // are never stored.
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i inRow = _mm256_cmpgt_epi32(_mm256_set1_epi32(count - i), lanes);
    const __m256i s = _mm256_maskload_epi32(reinterpret_cast<const int*>(src + i * 4), inRow);
    if (_mm256_testz_si256(s, alphaMask))
        return;
    const __m256i d = _mm256_maskload_epi32(reinterpret_cast<const int*>(dst + i * 4), inRow);
    _mm256_maskstore_epi32(reinterpret_cast<int*>(dst + i * 4), inRow, BlendEight(s, d));
}

__attribute__((target("avx2"))) void BlitAlphaRectAvx2(uint8_t* dst, int64_t dstPitch, const uint8_t* src,
                                                       int64_t srcPitch, int32_t width, int32_t height)
{
    for (int32_t j = 0; j < height; ++j, dst += dstPitch, src += srcPitch) {
        if (j + 1 < height)
            PrefetchAlphaRow(dst + dstPitch, src + srcPitch, width);
        BlitAlphaRowAvx2(dst, src, width);
    }
}
