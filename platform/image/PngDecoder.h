#pragma once

#include "platform/image/ImageDecoder.h"

// Every PNG through libpng. A palette PNG keeps its palette and indices: a tRNS chunk whose
// entries are all 0 or 255 with one 0 gives the transparent index; other tRNS chunks give
// per-pixel alpha. Other colour types become one true-colour frame, with alpha when the file
// has an alpha channel or a tRNS colour.
bool DecodePng(const uint8_t* data, size_t size, DecodedImage* out);
// The width, height and alphaValid that DecodePng gives a true-colour PNG, from the chunks
// before its pixels (no frames); false for a palette PNG, whose transparent index counts only
// when a pixel uses it, and for a file whose header is broken.
bool ReadPngTrueColorHeader(const uint8_t* data, size_t size, DecodedImage* out);
