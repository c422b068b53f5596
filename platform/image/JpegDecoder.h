#pragma once

#include "platform/image/ImageDecoder.h"

// A baseline or progressive JPEG into one true-colour frame (grey, YCbCr, CMYK and YCCK
// files); the size is checked before anything is decoded.
bool DecodeJpeg(const uint8_t* data, size_t size, DecodedImage* out);
