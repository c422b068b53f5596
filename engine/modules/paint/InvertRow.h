#pragma once

#include <cstdint>

// One row of the invert rule: each destination pixel under a source pixel with alpha above 0
// becomes its inverted colour, opaque. Four pixels per step with SSE2; the results are the
// scalar rule's, bit for bit.
void InvertRow(uint8_t* dst, const uint32_t* src, int32_t count);
