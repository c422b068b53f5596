#pragma once

#include "platform/image/ImageDecoder.h"

// PNG, JPEG, BMP and TGA into one true-colour frame; alpha is valid when the file has it.
bool DecodeWithStb(const uint8_t* data, size_t size, DecodedImage* out);
