#pragma once

#include <cstdint>

// One row of the alpha family's full rule without tint: for each source pixel with
// alpha sa != 0, a clear destination takes the pixel, any other gets mix(s, d, sa) and
// alpha max(da, sa). Four pixels per step with SSE2; the results are the scalar rule's.
void BlitAlphaRowFull(uint8_t* dst, const uint8_t* src, int32_t count);
