#pragma once

#include <cstdint>

// One row of the alpha family's full rule without tint: for each source pixel with
// alpha sa != 0, a clear destination takes the pixel, any other gets mix(s, d, sa) and
// alpha max(da, sa). Eight pixels per step with AVX2 where the processor has it, else
// four with SSE2; the results are the scalar rule's, bit for bit.
void BlitAlphaRowFull(uint8_t* dst, const uint8_t* src, int32_t count);
// The same rule on a rectangle of width x height pixels; the pitches are the bytes from one
// row to the next. The processor is asked once for the whole rectangle.
void BlitAlphaRectFull(uint8_t* dst, int64_t dstPitch, const uint8_t* src, int64_t srcPitch, int32_t width,
                       int32_t height);

// Asks for the cache lines of the next row while this one is blended: rows lie a surface's
// pitch apart, further than the processor's own prefetch follows.
inline void PrefetchAlphaRow(const uint8_t* dst, const uint8_t* src, int32_t count)
{
    constexpr int32_t kLine = 64;
    for (int32_t at = 0; at < count * 4; at += kLine) {
        __builtin_prefetch(dst + at, 1);
        __builtin_prefetch(src + at, 0);
    }
}

// The SSE2 and AVX2 rows themselves (for tests; BlitAlphaRowFull picks one).
void BlitAlphaRowSse2(uint8_t* dst, const uint8_t* src, int32_t count);
void BlitAlphaRowAvx2(uint8_t* dst, const uint8_t* src, int32_t count);
void BlitAlphaRectAvx2(uint8_t* dst, int64_t dstPitch, const uint8_t* src, int64_t srcPitch, int32_t width,
                       int32_t height);
bool CpuHasAvx2();
