/*
 * Tells an image's kind from its leading bytes, then either reads its size from the header or
 * decodes its first frame into blue, green, red, alpha bytes. Both entry points go through
 * SniffFormat, so they agree on which bytes count as an image. The size is only what the header
 * claims, zero included, and costs no decoding, so it can be weighed before memory is spent on
 * pixels.
 */
#include "platform/webpage/PageImage.h"

#include <cstdint>
#include <cstring>

#include "platform/image/ImageDecoder.h"

namespace web {

namespace {

int SniffFormat(const uint8_t* data, size_t size)
{
    // The length test stands first in each condition, so a buffer shorter than the signature is
    // not read past its end.
    if (size >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0)
        return CXIMAGE_FORMAT_PNG;
    if (size >= 6 && (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0))
        return CXIMAGE_FORMAT_GIF;
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return CXIMAGE_FORMAT_JPG;
    if (size >= 2 && data[0] == 'B' && data[1] == 'M')
        return CXIMAGE_FORMAT_BMP;
    return 0;
}

// Putting the bytes together by hand works at any alignment and on any host: the bytes 01 02 give
// 258 big-endian and 513 little-endian.
uint32_t Be16(const uint8_t* p) { return static_cast<uint32_t>(p[0]) << 8 | p[1]; }
uint32_t Le16(const uint8_t* p) { return static_cast<uint32_t>(p[1]) << 8 | p[0]; }
uint32_t Be32(const uint8_t* p) { return Be16(p) << 16 | Be16(p + 2); }
uint32_t Le32(const uint8_t* p) { return Le16(p + 2) << 16 | Le16(p); }

// The first start-of-frame segment of a JPEG: height, then width.
bool JpegSize(const uint8_t* data, size_t size, uint32_t* width, uint32_t* height)
{
    // Steps over the two-byte start-of-image marker.
    size_t i = 2;
    while (i + 4 <= size) {
        if (data[i] != 0xFF)
            return false;
        const uint8_t marker = data[i + 1];
        if (marker == 0xFF) {
            // 0xFF may be repeated as fill before a marker; moving one byte pairs the last of them
            // with its code.
            ++i;
            continue;
        }
        // These markers stand alone: no length field follows them.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD9)) {
            i += 2;
            continue;
        }
        // C4, C8 and CC lie in the range but are not frame headers.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            if (i + 9 > size)
                return false;
            *height = Be16(data + i + 5);
            *width = Be16(data + i + 7);
            return true;
        }
        // The length counts its own two bytes but not the marker's: a length of 16 moves on by 18.
        // Even a length of 0 moves on by 2, so the loop ends.
        i += 2 + Be16(data + i + 2);
    }
    return false;
}

} // namespace

bool PageImageSize(const uint8_t* data, size_t size, uint32_t* width, uint32_t* height)
{
    switch (SniffFormat(data, size)) {
    case CXIMAGE_FORMAT_PNG:
        if (size < 24)
            return false;
        *width = Be32(data + 16);
        *height = Be32(data + 20);
        return true;
    case CXIMAGE_FORMAT_GIF:
        if (size < 10)
            return false;
        *width = Le16(data + 6);
        *height = Le16(data + 8);
        return true;
    case CXIMAGE_FORMAT_JPG:
        return JpegSize(data, size, width, height);
    case CXIMAGE_FORMAT_BMP: {
        if (size < 26)
            return false;
        // A 12-byte info header is the old core form, whose sides are 16 bits wide.
        if (Le32(data + 14) == 12) {
            *width = Le16(data + 18);
            *height = Le16(data + 20);
            return true;
        }
        // A negative height means rows stored top-down, so -100 gives 100. INT32_MIN has no
        // positive counterpart and gives 0.
        const int32_t h = static_cast<int32_t>(Le32(data + 22));
        *width = Le32(data + 18);
        *height = h == INT32_MIN ? 0u : static_cast<uint32_t>(h < 0 ? -h : h);
        return true;
    }
    default:
        return false;
    }
}

bool DecodePageImage(const uint8_t* data, size_t size, PageBitmap* out)
{
    const int format = SniffFormat(data, size);
    DecodedImage image;
    if (format == 0 || DecodeImageFromMemory(data, size, format, &image) != ImageDecodeResult::Ok ||
        image.frames.empty())
        return false;
    const DecodedFrame& frame = image.frames.front();
    const size_t count = static_cast<size_t>(image.width) * image.height;
    const bool palette = !image.palette.empty();
    // Palette frames hold one index byte a pixel, others four bytes; the loop below reads them
    // unchecked, so a short frame is refused here, before out is touched.
    if (frame.pixels.size() < count * (palette ? 1 : 4))
        return false;
    out->width = static_cast<int>(image.width);
    out->height = static_cast<int>(image.height);
    // The zero fill leaves a pixel black when its index is past the palette.
    out->bgra.assign(count * 4, 0);
    const size_t entries = image.palette.size() / 3;
    for (size_t i = 0; i < count; ++i) {
        uint8_t* d = out->bgra.data() + i * 4;
        if (palette) {
            const uint8_t index = frame.pixels[i];
            if (index < entries) {
                d[0] = image.palette[index * 3 + 2];
                d[1] = image.palette[index * 3 + 1];
                d[2] = image.palette[index * 3];
            }
            // The transparent index wins over the frame's own alpha; without either the pixel is
            // opaque.
            d[3] = static_cast<int32_t>(index) == image.transIndex ? 0
                   : image.alphaValid && i < frame.alpha.size()    ? frame.alpha[i]
                                                                   : 255;
        } else {
            std::memcpy(d, frame.pixels.data() + i * 4, 4);
            // Packed with red in the low byte to compare with transColor: red 0x11, green 0x22,
            // blue 0x33 give 0x332211.
            const uint32_t rgb =
                static_cast<uint32_t>(d[2]) | static_cast<uint32_t>(d[1]) << 8 | static_cast<uint32_t>(d[0]) << 16;
            if (image.transparent && rgb == image.transColor)
                d[3] = 0;
            else if (!image.alphaValid)
                d[3] = 255;
        }
    }
    return true;
}

} // namespace web
