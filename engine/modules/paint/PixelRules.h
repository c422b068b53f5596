#pragma once
// Per-pixel rules of the rasteriser's families and the source readers they work on.
// Internal to the rasteriser.

#include <cstdint>

#include "engine/modules/paint/PixelMath.h"
#include "engine/modules/paint/RasterFamilies.h"

// Readers: Get returns false for a pixel that is never drawn (a palette key).
struct TrueColorReader {
    const uint8_t* pixels;
    int32_t stride;
    bool Get(int64_t x, int64_t y, uint32_t* p) const
    {
        *p = LoadPixel(pixels + (y * stride + x) * 4);
        return true;
    }
};

// keyAsClear: the smooth families read the key as a pixel of alpha 0 instead of skipping it.
template <int BytesPerPixel> struct PaletteReader {
    const uint8_t* pixels;
    int32_t stride;
    const RasterPalette* palette;
    bool keyAsClear;
    bool Get(int64_t x, int64_t y, uint32_t* p) const
    {
        const uint8_t* at = pixels + (y * stride + x) * BytesPerPixel;
        const uint32_t index = at[0];
        uint32_t color = palette->colors[index];
        if (BytesPerPixel == 2)
            color = WithAlpha(color, at[1]);
        if (index == palette->key) {
            if (!keyAsClear)
                return false;
            color = ColorOf(color);
        }
        *p = color;
        return true;
    }
};

// Colour over the destination with alpha a: a clear destination takes the colour.
inline uint32_t BlendOver(uint32_t d, uint32_t s, uint32_t a)
{
    const uint32_t da = AlphaOf(d);
    if (da == 0)
        return WithAlpha(s, a);
    return MixColor(s, d, a) | ((da > a ? da : a) << 24);
}

// Masked family: opacity at least 1 copies the source pixel.
struct MaskedCopyRule {
    void Apply(uint8_t* d, uint32_t s) const
    {
        if (AlphaOf(s) != 0)
            StorePixel(d, s);
    }
};

// Masked family below full opacity: mix with k (palette sources always pass the tint test).
template <bool Palette> struct MaskedPartialRule {
    uint32_t k;
    TintColor tint;
    void Apply(uint8_t* d, uint32_t s) const
    {
        if (AlphaOf(s) == 0)
            return;
        if (!tint.on) {
            StorePixel(d, MixColor(s, LoadPixel(d), k) | 0xFF000000u);
        } else if (Palette || AlphaOf(s) > tint.threshold) {
            StorePixel(d, MixColor(s, tint.color, k) | 0xFF000000u);
        }
    }
};

// Alpha family; Full leaves out the opacity factor. OverOpaque touches only da = 255.
template <bool Palette, bool Full, bool OverOpaque> struct AlphaRule {
    uint32_t k;
    TintColor tint;
    void Apply(uint8_t* d, uint32_t s) const
    {
        const uint32_t dst = LoadPixel(d);
        if (OverOpaque && AlphaOf(dst) != 255)
            return;
        const uint32_t sa = AlphaOf(s);
        const uint32_t a = Full ? sa : (sa * k) >> 8;
        if (!tint.on) {
            if (sa != 0)
                StorePixel(d, BlendOver(dst, s, a));
        } else if (Palette ? sa >= tint.threshold : sa > tint.threshold) {
            StorePixel(d, MixColor(s, tint.color, a) | 0xFF000000u);
        }
    }
};

// Smooth family: every sample, opacity always applied, no tint.
struct SmoothRule {
    uint32_t k;
    void Apply(uint8_t* d, uint32_t s) const { StorePixel(d, BlendOver(LoadPixel(d), s, (AlphaOf(s) * k) >> 8)); }
};

struct InvertRule {
    void Apply(uint8_t* d, uint32_t s) const
    {
        if (AlphaOf(s) != 0)
            StorePixel(d, (~LoadPixel(d) & 0xFFFFFF) | 0xFF000000u);
    }
};

// k = opacity x 255 truncated toward zero.
inline uint32_t OpacityFactor(double opacity) { return uint32_t(int32_t(opacity * 255.0)); }
