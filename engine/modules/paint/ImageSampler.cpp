#include "engine/modules/paint/ImageSampler.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/modules/paint/PixelMath.h"

namespace {

bool RectInside(int32_t stride, int32_t stripHeight, int32_t sx, int32_t sy, int32_t sw, int32_t sh)
{
    return sw > 0 && sh > 0 && sx >= 0 && sy >= 0 && int64_t(sx) + sw <= stride && int64_t(sy) + sh <= stripHeight;
}

uint8_t* NewBuffer(int32_t w, int32_t h, int32_t bytesPerPixel)
{
    return static_cast<uint8_t*>(std::malloc(size_t(w) * size_t(h) * size_t(bytesPerPixel)));
}

// Fixed-point step across a span of n source pixels into m destination pixels.
int64_t CentredStep(int32_t n, int32_t m, int shift)
{
    return (n >= 2 && m >= 2) ? ((int64_t(n) << shift) - (int64_t(1) << shift)) / (m - 1) : 0;
}

} // namespace

uint32_t SampleNearest(const SampleImage& image, int64_t x, int64_t y)
{
    if (image.width <= 0 || image.height <= 0)
        return 0;
    int64_t px = x >> 16, py = y >> 16;
    const bool clamped = px < 0 || py < 0 || px >= image.width || py >= image.height;
    px = std::clamp<int64_t>(px, 0, image.width - 1);
    py = std::clamp<int64_t>(py, 0, image.height - 1);
    const uint32_t p = LoadPixel(image.pixels + (py * image.width + px) * image.bytesPerPixel);
    return clamped ? ColorOf(p) : p;
}

uint32_t SampleBilinear(const SampleImage& image, int64_t x, int64_t y)
{
    const int64_t px = x >> 16, py = y >> 16;
    const uint8_t* row = image.pixels + (py * image.width + px) * 4;
    const uint8_t* next = row + int64_t(image.width) * 4;
    return Bilinear4(LoadPixel(row), LoadPixel(row + 4), LoadPixel(next), LoadPixel(next + 4), uint32_t(x >> 8) & 255,
                     uint32_t(y >> 8) & 255);
}

uint8_t* ScaleImage32(const uint8_t* pixels, int32_t stride, int32_t stripHeight, int32_t sx, int32_t sy, int32_t sw,
                      int32_t sh, int32_t w, int32_t h)
{
    if (w <= 0 || h <= 0 || !RectInside(stride, stripHeight, sx, sy, sw, sh))
        return nullptr;
    uint8_t* out = NewBuffer(w, h, 4);
    if (!out)
        return nullptr;
    const int64_t stepX = CentredStep(sw, w, 10), stepY = CentredStep(sh, h, 10);
    // Source columns are the same for every row: compute them once.
    std::vector<int32_t> columns(w);
    for (int32_t i = 0; i < w; ++i)
        columns[i] = sx + int32_t(std::min<int64_t>((512 + i * stepX) >> 10, sw - 1));
    uint32_t* dst = reinterpret_cast<uint32_t*>(out);
    for (int32_t j = 0; j < h; ++j) {
        const int64_t row = sy + std::min<int64_t>((512 + j * stepY) >> 10, sh - 1);
        const uint8_t* src = pixels + row * stride * 4;
        for (int32_t i = 0; i < w; ++i)
            *dst++ = LoadPixel(src + int64_t(columns[i]) * 4);
    }
    return out;
}

uint8_t* ScaleImageBilinear(const uint8_t* pixels, int32_t stride, int32_t stripHeight, int32_t sx, int32_t sy,
                            int32_t sw, int32_t sh, int32_t w, int32_t h)
{
    if (w <= 0 || h <= 0 || !RectInside(stride, stripHeight, sx, sy, sw, sh))
        return nullptr;
    uint8_t* out = NewBuffer(w, h, 4);
    if (!out)
        return nullptr;
    const SampleImage image{pixels, stride, stripHeight, 4};
    const int64_t stepX = CentredStep(sw, w, 16), stepY = CentredStep(sh, h, 16);
    uint8_t* dst = out;
    for (int32_t j = 0; j < h; ++j) {
        const int64_t fy = j * stepY;
        const int64_t py = std::clamp<int64_t>(fy >> 16, 0, sh - 1);
        const bool edgeRow = py == 0 || py == sh - 1;
        const int64_t y = (int64_t(sy) << 16) + fy;
        for (int32_t i = 0; i < w; ++i, dst += 4) {
            const int64_t fx = i * stepX;
            const int64_t px = std::clamp<int64_t>(fx >> 16, 0, sw - 1);
            const int64_t x = (int64_t(sx) << 16) + fx;
            const bool edge = edgeRow || px == 0 || px == sw - 1;
            StorePixel(dst, edge ? SampleNearest(image, x, y) : SampleBilinear(image, x, y));
        }
    }
    return out;
}

uint8_t* ScalePaletteImage(const uint8_t* pixels, int32_t stride, int32_t stripHeight, int32_t sx, int32_t sy,
                           int32_t sw, int32_t sh, int32_t w, int32_t h, uint32_t recordFlags)
{
    if (w <= 0 || h <= 0 || !RectInside(stride, stripHeight, sx, sy, sw, sh))
        return nullptr;
    const int32_t bpp = (recordFlags & 0x8) ? 2 : 1;
    uint8_t* out = NewBuffer(w, h, bpp);
    if (!out)
        return nullptr;
    const int64_t stepX = (int64_t(sw) << 10) / w, stepY = (int64_t(sh) << 10) / h;
    uint8_t* dst = out;
    for (int32_t j = 0; j < h; ++j) {
        const int64_t row = sy + std::min<int64_t>((j * stepY) >> 10, sh - 1);
        for (int32_t i = 0; i < w; ++i, dst += bpp) {
            const int64_t column = sx + std::min<int64_t>((i * stepX) >> 10, sw - 1);
            std::memcpy(dst, pixels + (row * stride + column) * bpp, bpp);
        }
    }
    return out;
}
