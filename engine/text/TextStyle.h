#pragma once

#include "platform/win/Types.h"

#include <cstddef>

// The 20-word text style that canvases keep and hand to the font renderer whole.
struct TextStyle {
    char szFace[32];   // face name, zero-terminated (at most 31 bytes)
    COLORREF crColor;  // text colour; the top byte is carried along unchanged
    LONG nHeight;      // character height in pixels
    LONG nAdvance;     // width of a two-byte character: the height whenever a font is made
    LONG nWeight;      // 400 normal, 700 bold
    LONG nPitch;       // extra pixels between two characters of a line
    LONG nRowSpace;    // extra pixels between two lines
    LONG nLeftMargin;  // x at which wrapped lines start
    LONG nRightMargin; // distance from the box's right edge that text keeps
    BOOL bWrap;        // 0: text that reaches the right margin ends there
    BOOL bUnderline;
    BOOL bItalic;
    LONG nAlpha; // opacity, 0 to 255 (255 opaque)
};
static_assert(sizeof(TextStyle) == 80);
static_assert(offsetof(TextStyle, crColor) == 32 && offsetof(TextStyle, nAlpha) == 76);
