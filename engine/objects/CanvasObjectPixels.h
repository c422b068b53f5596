#pragma once

#include "engine/text/DrawnText.h"
#include "platform/win/Types.h"

#include <cmath>
#include <cstdint>

// Canvas pixels are 32-bit words read little-endian: B, G, R, A from the low byte up.

// The pixel of a COLORREF (0x00BBGGRR) with the given alpha.
inline DWORD CanvasPixel(COLORREF color, DWORD alpha)
{
    return (alpha << 24) | (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
}

inline BYTE PixelAlpha(DWORD pixel) { return static_cast<BYTE>(pixel >> 24); }

// The pixel's colour as a COLORREF.
inline COLORREF PixelColor(DWORD pixel) { return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF); }

// A double truncated toward zero; 0 for values no 32-bit integer holds.
inline int32_t TruncateToInt(double value) { return std::fabs(value) < 2147483648.0 ? static_cast<int32_t>(value) : 0; }

// Tells the drawn text's watcher, if any, that the rectangle of the object's pixels is bare.
inline void TellErased(DWORD objectId, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (DrawnTextWatcher* watcher = GetDrawnTextWatcher())
        watcher->OnErased(objectId, RECT{left, top, right, bottom});
}

// The low byte of TruncateToInt.
inline BYTE TruncateToByte(double value) { return static_cast<BYTE>(TruncateToInt(value)); }
