#pragma once

#include "platform/image/ImageDecoder.h"

// The first image of an icon file: an embedded PNG, or a device-independent bitmap of 1,
// 4, 8, 24 or 32 bits with its AND mask, as one true-colour frame with alpha (the
// bitmap's own alpha when a 32-bit image has any, else the mask).
bool DecodeIco(const uint8_t* data, size_t size, DecodedImage* out);
