#pragma once

#include "platform/win/Types.h"

// A 32-bit buffer to draw into: four bytes B, G, R, A per pixel, rows top to bottom.
struct PixelTarget {
    BYTE* pixels;
    int32_t width;
    int32_t height;
    DWORD pixelSize;   // the screen's depth word; not used by the rasteriser
    COLORREF keyColor; // 0xFF00FF
};
