#pragma once
// Decoding of image files from memory, in place of CxImage: what the engine takes from
// an image is its size, frames and their delays, palette, transparent index or colour,
// alpha and pixels. Rows run from top to bottom.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/image/PixelBuffer.h"

// CxImage's format codes, as the engine passes them.
constexpr int CXIMAGE_FORMAT_BMP = 1;
constexpr int CXIMAGE_FORMAT_GIF = 2;
constexpr int CXIMAGE_FORMAT_JPG = 3;
constexpr int CXIMAGE_FORMAT_PNG = 4;
constexpr int CXIMAGE_FORMAT_ICO = 5;
constexpr int CXIMAGE_FORMAT_TIF = 6;
constexpr int CXIMAGE_FORMAT_TGA = 7;
constexpr int CXIMAGE_FORMAT_PCX = 8;
constexpr int CXIMAGE_FORMAT_WBMP = 9;
constexpr int CXIMAGE_FORMAT_WMF = 10;
constexpr int CXIMAGE_FORMAT_MNG = 17;

struct DecodedFrame {
    // Palette images: one index per pixel; true colour: B, G, R, A per pixel (A is the
    // alpha when alphaValid, else 255). Written once by the decoder; its block may be handed on.
    PixelBuffer pixels;
    // Palette images with alphaValid: one alpha byte per pixel; else empty.
    std::vector<uint8_t> alpha;
    uint32_t delay; // hundredths of a second; 0 when the file gives none
};

struct DecodedImage {
    uint32_t width = 0;
    uint32_t height = 0;
    bool transparent = false;         // a transparent index or colour is set
    bool alphaValid = false;          // the pixels carry real alpha
    std::vector<uint8_t> palette;     // R, G, B per entry; empty for true colour
    int32_t transIndex = -1;          // palette images: the transparent index
    uint32_t transColor = 0;          // true colour: the transparent colour, 0x00BBGGRR
    std::vector<DecodedFrame> frames; // at least one, all width x height
};

enum class ImageDecodeResult {
    Ok,
    Failed,      // not a valid file of the format
    Unsupported, // a format this program does not decode (TIFF, MNG, PCX, WBMP, WMF)
};

// Decodes `size` bytes of the given format into out.
ImageDecodeResult DecodeImageFromMemory(const uint8_t* data, size_t size, int format, DecodedImage* out);

// Largest width or height accepted, and largest area (what a skin can need), so that a
// hostile header cannot ask for gigabytes. Every decoder checks a size before it decodes.
constexpr uint32_t IMAGE_MAX_SIDE = 16384;
constexpr uint64_t IMAGE_MAX_AREA = uint64_t(4096) * 4096;
// Whether an image or frame of width x height may be decoded.
constexpr bool ImageSizeAllowed(uint64_t width, uint64_t height)
{
    return width > 0 && height > 0 && width <= IMAGE_MAX_SIDE && height <= IMAGE_MAX_SIDE &&
           width * height <= IMAGE_MAX_AREA;
}
