#pragma once
// The per-pixel arithmetic shared by the rasteriser's families. Pixels are held as
// 32-bit values of B, G, R, A bytes in memory order: B | G << 8 | R << 16 | A << 24.

#include <cstdint>
#include <cstring>

inline uint32_t LoadPixel(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

inline void StorePixel(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// mix(s, d, a) = (s * a + d * (255 - a)) >> 8 for B, G and R; two channels per
// multiply are exact because each lane's sum stays below 65536. Alpha is 0.
inline uint32_t MixColor(uint32_t s, uint32_t d, uint32_t a)
{
    const uint32_t na = 255 - a;
    const uint32_t rb = (((s & 0xFF00FF) * a + (d & 0xFF00FF) * na) >> 8) & 0xFF00FF;
    const uint32_t g = (((s & 0xFF00) * a + (d & 0xFF00) * na) >> 8) & 0xFF00;
    return rb | g;
}

inline uint32_t AlphaOf(uint32_t p) { return p >> 24; }
inline uint32_t ColorOf(uint32_t p) { return p & 0xFFFFFF; }
inline uint32_t WithAlpha(uint32_t color, uint32_t a) { return (color & 0xFFFFFF) | (a << 24); }

// Bilinear blend of four pixels with weights summing to 256, two channels per operation.
inline uint32_t Bilinear4(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, uint32_t fx, uint32_t fy)
{
    const uint32_t w11 = (fx * fy) >> 8;
    const uint32_t w10 = fx - w11;
    const uint32_t w01 = fy - w11;
    const uint32_t w00 = 256 - w10 - w01 - w11;
    const uint32_t rb =
        ((p00 & 0xFF00FF) * w00 + (p10 & 0xFF00FF) * w10 + (p01 & 0xFF00FF) * w01 + (p11 & 0xFF00FF) * w11) >> 8;
    const uint32_t ag = ((p00 >> 8) & 0xFF00FF) * w00 + ((p10 >> 8) & 0xFF00FF) * w10 + ((p01 >> 8) & 0xFF00FF) * w01 +
                        ((p11 >> 8) & 0xFF00FF) * w11;
    return (rb & 0xFF00FF) | (ag & 0xFF00FF00);
}

// The tint word 0xTTBBGGRR as a pixel colour and its alpha threshold T.
struct TintColor {
    bool on;
    uint32_t color;
    uint32_t threshold;

    static TintColor Of(uint32_t tint)
    {
        TintColor t;
        t.on = tint != 0xFF00FF;
        t.color = ((tint >> 16) & 255) | (((tint >> 8) & 255) << 8) | ((tint & 255) << 16);
        t.threshold = tint >> 24;
        return t;
    }
};
