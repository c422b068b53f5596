#include "platform/image/StbDecoder.h"

#include <climits>
#include <cstdlib>

// stb's own allocations are zeroed, so that no pixel it leaves unwritten holds old heap bytes.
#define STBI_MALLOC(size) std::calloc(1, size)
#define STBI_REALLOC(p, size) std::realloc(p, size)
#define STBI_FREE(p) std::free(p)
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS IMAGE_MAX_SIDE
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace {

uint32_t Read16(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8); }
uint32_t Read32(const uint8_t* p) { return Read16(p) | (Read16(p + 2) << 16); }

// Bytes of one row of `bits` per pixel, padded to four bytes.
uint64_t BmpRowBytes(uint64_t width, uint32_t bits) { return ((width * bits + 31) / 32) * 4; }

constexpr size_t kBmpFileHeader = 14;
constexpr uint32_t kBmpCoreHeader = 12;
constexpr uint32_t kBmpRgb = 0, kBmpBitfields = 3; // stb decodes no run-length coded bitmap

bool BmpHeaderAcceptable(const uint8_t* data, size_t size)
{
    if (size < kBmpFileHeader + kBmpCoreHeader || data[0] != 'B' || data[1] != 'M')
        return false;
    const uint32_t pixelsAt = Read32(data + 10);
    const uint8_t* info = data + kBmpFileHeader;
    const uint32_t headerSize = Read32(info);
    int64_t width, height;
    uint32_t bits, compression = kBmpRgb;
    if (headerSize == kBmpCoreHeader) {
        width = Read16(info + 4), height = Read16(info + 6), bits = Read16(info + 10);
    } else {
        if (headerSize < 40 || size < kBmpFileHeader + 40)
            return false;
        width = int32_t(Read32(info + 4)), height = int32_t(Read32(info + 8));
        bits = Read16(info + 14), compression = Read32(info + 16);
    }
    if (height < 0)
        height = -height; // stored top-down
    if (width <= 0 || !ImageSizeAllowed(uint64_t(width), uint64_t(height)))
        return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return false;
    if (compression != kBmpRgb && compression != kBmpBitfields)
        return false;
    return pixelsAt <= size && BmpRowBytes(uint64_t(width), bits) * uint64_t(height) <= size - pixelsAt;
}

constexpr size_t kTgaHeader = 18;

bool TgaHeaderAcceptable(const uint8_t* data, size_t size)
{
    if (size < kTgaHeader)
        return false;
    const uint32_t idLength = data[0], mapType = data[1], type = data[2];
    const uint32_t mapLength = Read16(data + 5), mapBits = data[7];
    const uint32_t width = Read16(data + 12), height = Read16(data + 14), bits = data[16];
    if (mapType > 1 || !ImageSizeAllowed(width, height))
        return false;
    const bool mapped = type == 1 || type == 9;
    if (!mapped && type != 2 && type != 3 && type != 10 && type != 11)
        return false;
    if (type >= 9)
        return true; // run-length coded: decoded within the size
    const uint64_t mapBytes = mapType ? uint64_t(mapLength) * ((mapBits + 7) / 8) : 0;
    const uint64_t pixelBytes = uint64_t(width) * height * ((bits + 7) / 8);
    return kTgaHeader + idLength + mapBytes + pixelBytes <= size;
}

bool DecodeWithStb(const uint8_t* data, size_t size, DecodedImage* out)
{
    if (size > size_t(INT_MAX))
        return false;
    int w = 0, h = 0, channels = 0;
    stbi_uc* rgba = stbi_load_from_memory(data, int(size), &w, &h, &channels, 4);
    if (!rgba)
        return false;
    if (!ImageSizeAllowed(uint32_t(w), uint32_t(h))) {
        stbi_image_free(rgba);
        return false;
    }
    out->width = uint32_t(w);
    out->height = uint32_t(h);
    out->alphaValid = channels == 2 || channels == 4;
    DecodedFrame frame;
    frame.delay = 0;
    frame.pixels.resize(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < size_t(w) * size_t(h); ++i) {
        const stbi_uc* p = rgba + i * 4;
        uint8_t* q = frame.pixels.data() + i * 4;
        q[0] = p[2], q[1] = p[1], q[2] = p[0];
        q[3] = out->alphaValid ? p[3] : 255;
    }
    stbi_image_free(rgba);
    out->frames.push_back(std::move(frame));
    return true;
}

} // namespace

bool DecodeBmp(const uint8_t* data, size_t size, DecodedImage* out)
{
    return BmpHeaderAcceptable(data, size) && DecodeWithStb(data, size, out);
}

bool DecodeTga(const uint8_t* data, size_t size, DecodedImage* out)
{
    return TgaHeaderAcceptable(data, size) && DecodeWithStb(data, size, out);
}
