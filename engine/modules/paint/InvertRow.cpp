#include "engine/modules/paint/InvertRow.h"

#include <emmintrin.h>

#include "engine/modules/paint/PixelRules.h"

void InvertRow(uint8_t* dst, const uint32_t* src, int32_t count)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaMask = _mm_set1_epi32(int32_t(0xFF000000u));
    const __m128i ones = _mm_set1_epi32(-1);
    int32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i sClear = _mm_cmpeq_epi32(_mm_and_si128(s, alphaMask), zero);
        if (_mm_movemask_epi8(sClear) == 0xFFFF)
            continue;
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i * 4));
        // ~d with alpha 255 is the inverted colour, opaque.
        const __m128i inverted = _mm_or_si128(_mm_xor_si128(d, ones), alphaMask);
        const __m128i out = _mm_or_si128(_mm_and_si128(sClear, d), _mm_andnot_si128(sClear, inverted));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 4), out);
    }
    const InvertRule rule;
    for (; i < count; ++i)
        rule.Apply(dst + i * 4, src[i]);
}
