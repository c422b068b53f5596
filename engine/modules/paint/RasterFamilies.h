#pragma once
// The blitters and rotators of the rasteriser: each puts a prepared source into the
// destination with one family's per-pixel rule. DrawImage chooses among them.

#include <cstdint>

#include "engine/modules/paint/RotatedImage.h"
#include "platform/win/Types.h"

// The destination: a 32-bit buffer, the top-left of the draw and the clip rectangle.
struct RasterDest {
    uint8_t* pixels;
    int32_t stride; // pixels per row
    int32_t x0;
    int32_t y0;
    RECT clip; // inside the buffer
};

// The source rectangle to draw. For rotations width and height bound the source and
// drawWidth/drawHeight are the drawn size (w, h) that the mapping uses.
struct RasterSource {
    const uint8_t* pixels;
    int32_t stride; // pixels per row
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    int32_t drawWidth;
    int32_t drawHeight;
};

// Palette images: the palette as pixels (B, G, R, A 255), and the key index (256: none).
struct RasterPalette {
    uint32_t colors[256];
    uint32_t key;
};

struct RasterParams {
    double opacity;
    uint32_t tint; // 0xFF00FF: none
    double angle;  // rotations only
};

//---- Unrotated, at (x0, y0), clipped ----
void BlitCopy(const RasterDest& d, const RasterSource& s);
void BlitMasked(const RasterDest& d, const RasterSource& s, const RasterParams& p);
void BlitAlpha(const RasterDest& d, const RasterSource& s, const RasterParams& p);
void BlitAlphaOverOpaque(const RasterDest& d, const RasterSource& s, const RasterParams& p);
void BlitPalette8(const RasterDest& d, const RasterSource& s, const RasterPalette& pal, const RasterParams& p);
void BlitPalette16(const RasterDest& d, const RasterSource& s, const RasterPalette& pal, const RasterParams& p);
void BlitPalette16OverOpaque(const RasterDest& d, const RasterSource& s, const RasterPalette& pal,
                             const RasterParams& p);

//---- Rotated into the 2r x 2r square at (x0, y0) ----
// The nearest true-colour rotations read the source's rotated image instead when one is
// given (made by MakeRotatedImage from the same source and angle).
void RotateMasked(const RasterDest& d, const RasterSource& s, const RasterParams& p,
                  const RotatedImage* rotated = nullptr);
void RotateAlpha(const RasterDest& d, const RasterSource& s, const RasterParams& p,
                 const RotatedImage* rotated = nullptr);
void RotateSmooth(const RasterDest& d, const RasterSource& s, const RasterParams& p);
void RotateInvert(const RasterDest& d, const RasterSource& s, const RasterParams& p,
                  const RotatedImage* rotated = nullptr);
void RotatePalette8(const RasterDest& d, const RasterSource& s, const RasterPalette& pal, const RasterParams& p);
void RotatePalette16(const RasterDest& d, const RasterSource& s, const RasterPalette& pal, const RasterParams& p);
void RotatePalette8Smooth(const RasterDest& d, const RasterSource& s, const RasterPalette& pal, const RasterParams& p);
void RotatePalette16Smooth(const RasterDest& d, const RasterSource& s, const RasterPalette& pal, const RasterParams& p);
void RotatePaletteInvert(const RasterDest& d, const RasterSource& s, const RasterPalette& pal, const RasterParams& p,
                         bool twoBytes);

// The true-colour source turned by angle with the nearest rule, once.
RotatedImage MakeRotatedImage(const RasterSource& s, double angle);

// The radius of a w x h draw: half its diagonal, truncated; 0 unless both are above 0.
int32_t RotationRadius(int32_t w, int32_t h);
