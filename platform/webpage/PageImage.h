#pragma once
// Images of a page: the bytes of a fetched file, told apart by their first bytes
// (PNG, GIF, JPEG, BMP), decoded by the image layer; the first frame only.

#include <cstddef>
#include <cstdint>

#include "platform/webpage/PageCanvas.h"

namespace web {

// The size the header of a known kind gives, before anything is decoded; false when
// there is none.
bool PageImageSize(const uint8_t* data, size_t size, uint32_t* width, uint32_t* height);

// False when the bytes are no image of a known kind or do not decode.
bool DecodePageImage(const uint8_t* data, size_t size, PageBitmap* out);

} // namespace web
