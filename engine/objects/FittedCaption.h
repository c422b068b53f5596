#pragma once

#include "engine/text/TextStyle.h"

#include <cstdint>

// What CanvasObject::DrawFittedText hands to FitText: the canvas and a copy of its style.
// FitText reads and writes only the style's height, pitch, row spacing and left margin.
struct TextFitBox {
    int32_t nWidth;
    int32_t nHeight;
    BYTE* pPixels;
    DWORD dwByteSize;
    DWORD dwReserved[5]; // 0
    TextStyle style;
};

// Works out the height, pitch and left margin with which the text fills a W x H box,
// centred both ways; a caption of 4, 8, 12 ... two-byte characters may go in two lines
// when that allows a larger font; a caption needing a font below the minimum is shortened
// with two dots, in place. Paddings of 0 and a fixed height of 0 are worked out.
// Returns the top-left corner at which to draw the text.
POINT FitText(int32_t width, int32_t height, char* text, TextFitBox* box, int32_t padX, int32_t padY,
              int32_t fixedHeight);
