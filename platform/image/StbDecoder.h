#pragma once

#include "platform/image/ImageDecoder.h"

// BMP and TGA into one true-colour frame; alpha is valid when the file has it. The header
// is checked first: a size over the cap, an unknown kind (run-length coded bitmaps
// included), or uncompressed pixels that the file does not hold are refused before
// anything is decoded.
bool DecodeBmp(const uint8_t* data, size_t size, DecodedImage* out);
bool DecodeTga(const uint8_t* data, size_t size, DecodedImage* out);
