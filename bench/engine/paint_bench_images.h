#pragma once
// Images shared by the paint benchmarks: a card-like alpha sprite (opaque body, soft
// rounded corners), its premultiplied copy for pixman, and a 1280 x 800 surface.

#include <pixman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/modules/paint/ImageRecord.h"

constexpr int32_t kSurfaceW = 1280, kSurfaceH = 800;

// B, G, R, A pixels of a w x h card with corners of radius 6 fading out.
inline std::vector<uint32_t> CardPixels(int32_t w, int32_t h)
{
    std::vector<uint32_t> px(size_t(w) * h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const int32_t dx = x < 6 ? 6 - x : (x >= w - 6 ? x - (w - 7) : 0);
            const int32_t dy = y < 6 ? 6 - y : (y >= h - 6 ? y - (h - 7) : 0);
            const int32_t d2 = dx * dx + dy * dy;
            const uint32_t a = d2 <= 25 ? 255 : (d2 >= 49 ? 0 : uint32_t(255 - (d2 - 25) * 10));
            const uint32_t color = 0x00F0E0D0u ^ uint32_t((x * 7 + y * 13) & 0x3F);
            px[size_t(y) * w + x] = color | (a << 24);
        }
    return px;
}

inline ImageRecord CardRecord(int32_t w, int32_t h, uint32_t serial = 2)
{
    const std::vector<uint32_t> px = CardPixels(w, h);
    ImageRecord r{};
    r.serial = serial;
    r.width = uint16_t(w);
    r.height = uint16_t(h);
    r.frameCount = 1;
    r.flags = IMAGE_ALPHA;
    r.byteSize = uint32_t(px.size() * 4);
    r.pixels = static_cast<uint8_t*>(std::malloc(r.byteSize));
    std::memcpy(r.pixels, px.data(), r.byteSize);
    r.colorKey = NO_COLOR_KEY;
    r.framesPerRow = 1;
    return r;
}

// The card premultiplied, as pixman's a8r8g8b8 wants it. The caller owns the image and
// the bits it points into.
inline pixman_image_t* PixmanCard(int32_t w, int32_t h, std::vector<uint32_t>* bits)
{
    *bits = CardPixels(w, h);
    for (uint32_t& p : *bits) {
        const uint32_t a = p >> 24;
        const uint32_t r = ((p >> 16) & 255) * a / 255, g = ((p >> 8) & 255) * a / 255, b = (p & 255) * a / 255;
        p = (a << 24) | (r << 16) | (g << 8) | b;
    }
    return pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, bits->data(), w * 4);
}
