#pragma once

#include "platform/image/ImageDecoder.h"

enum class PngPaletteResult { Decoded, NotPalette, Failed };

// A palette PNG with its palette and indices: a tRNS chunk whose entries are all 0 or 255
// with one 0 gives the transparent index; other tRNS chunks give per-pixel alpha.
// NotPalette for every other PNG colour type.
PngPaletteResult DecodePalettePng(const uint8_t* data, size_t size, DecodedImage* out);
