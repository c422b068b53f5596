#pragma once

#include "platform/image/ImageDecoder.h"

// Every frame of a GIF composed onto its logical screen, with the delays of its graphics
// control blocks. When every frame uses one colour map the image keeps it as palette and
// the first transparent index found; frames with colour maps of their own make a
// true-colour image whose transparent pixels have alpha 0.
bool DecodeGif(const uint8_t* data, size_t size, DecodedImage* out);
