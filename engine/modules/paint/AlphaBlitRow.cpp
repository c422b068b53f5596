#include "engine/modules/paint/AlphaBlitRow.h"

#include <emmintrin.h>

#include "engine/modules/paint/PixelRules.h"

namespace {

// (s * a + d * (255 - a)) >> 8 on eight 16-bit channels.
inline __m128i MixLanes(__m128i s, __m128i d, __m128i a)
{
    const __m128i na = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, na)), 8);
}

inline __m128i BroadcastAlpha(__m128i lanes)
{
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(lanes, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

} // namespace

void BlitAlphaRowSse2(uint8_t* dst, const uint8_t* src, int32_t count)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaMask = _mm_set1_epi32(int32_t(0xFF000000u));
    const __m128i one = _mm_set1_epi32(0x00010101);
    int32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 4));
        const __m128i sAlpha = _mm_and_si128(s, alphaMask);
        const __m128i sClear = _mm_cmpeq_epi32(sAlpha, zero);
        if (_mm_movemask_epi8(sClear) == 0xFFFF)
            continue;
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i * 4));
        const __m128i dClear = _mm_cmpeq_epi32(_mm_and_si128(d, alphaMask), zero);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(sAlpha, alphaMask)) == 0xFFFF) {
            // Four opaque pixels: (c * 255 + d * 0) >> 8 is c - 1 for c >= 1 and 0 for 0,
            // a saturating subtract; alpha stays 255.
            const __m128i mixed = _mm_subs_epu8(s, one);
            const __m128i out = _mm_or_si128(_mm_and_si128(dClear, s), _mm_andnot_si128(dClear, mixed));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 4), out);
            continue;
        }

        const __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
        const __m128i dLo = _mm_unpacklo_epi8(d, zero), dHi = _mm_unpackhi_epi8(d, zero);
        const __m128i mixed =
            _mm_packus_epi16(MixLanes(sLo, dLo, BroadcastAlpha(sLo)), MixLanes(sHi, dHi, BroadcastAlpha(sHi)));
        const __m128i alpha = _mm_and_si128(_mm_max_epu8(s, d), alphaMask);
        __m128i out = _mm_or_si128(_mm_andnot_si128(alphaMask, mixed), alpha);
        out = _mm_or_si128(_mm_and_si128(dClear, s), _mm_andnot_si128(dClear, out));
        out = _mm_or_si128(_mm_and_si128(sClear, d), _mm_andnot_si128(sClear, out));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 4), out);
    }
    const AlphaRule<false, true, false> rule{0, TintColor::Of(0xFF00FF)};
    for (; i < count; ++i)
        rule.Apply(dst + i * 4, LoadPixel(src + i * 4));
}

bool CpuHasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

void BlitAlphaRowFull(uint8_t* dst, const uint8_t* src, int32_t count)
{
    if (CpuHasAvx2()) {
        BlitAlphaRowAvx2(dst, src, count);
    } else {
        BlitAlphaRowSse2(dst, src, count);
    }
}

void BlitAlphaRectFull(uint8_t* dst, int64_t dstPitch, const uint8_t* src, int64_t srcPitch, int32_t width,
                       int32_t height)
{
    if (CpuHasAvx2()) {
        BlitAlphaRectAvx2(dst, dstPitch, src, srcPitch, width, height);
        return;
    }
    for (int32_t j = 0; j < height; ++j, dst += dstPitch, src += srcPitch) {
        if (j + 1 < height)
            PrefetchAlphaRow(dst + dstPitch, src + srcPitch, width);
        BlitAlphaRowSse2(dst, src, width);
    }
}
