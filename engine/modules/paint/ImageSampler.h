#pragma once
// Samplers and scalers of the rasteriser. None of them reads outside its source,
// also for sources 0 pixels wide or high.

#include <cstdint>

// An image to sample: pixels, size and bytes per pixel (4 here).
struct SampleImage {
    const uint8_t* pixels;
    int32_t width;
    int32_t height;
    int32_t bytesPerPixel;
};

// Pixel at the 16.16 position (x, y) clamped into the image; alpha 0 when clamped.
// 0 for an empty image.
uint32_t SampleNearest(const SampleImage& image, int64_t x, int64_t y);
// Bilinear sample at the 16.16 position; the caller keeps (x + 1, y + 1) inside.
uint32_t SampleBilinear(const SampleImage& image, int64_t x, int64_t y);

// The source rectangle sw x sh at (sx, sy) of a 32-bit image of `stride` pixels and
// `stripHeight` rows, resized to w x h by centred nearest sampling; a copy when the sizes
// are equal. Null when a size is 0 or the rectangle leaves the image. Free with std::free.
uint8_t* ScaleImage32(const uint8_t* pixels, int32_t stride, int32_t stripHeight, int32_t sx, int32_t sy, int32_t sw,
                      int32_t sh, int32_t w, int32_t h);
// The same with 16-bit bilinear resampling (edges nearest).
uint8_t* ScaleImageBilinear(const uint8_t* pixels, int32_t stride, int32_t stripHeight, int32_t sx, int32_t sy,
                            int32_t sw, int32_t sh, int32_t w, int32_t h);
// Nearest resize of palette pixels: one byte each, two with the alpha flag (0x8).
uint8_t* ScalePaletteImage(const uint8_t* pixels, int32_t stride, int32_t stripHeight, int32_t sx, int32_t sy,
                           int32_t sw, int32_t sh, int32_t w, int32_t h, uint32_t recordFlags);
