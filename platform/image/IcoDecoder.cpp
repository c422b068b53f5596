/*
 * Reads the first image of an icon or cursor file into one B, G, R, A frame. DecodeIco checks the
 * directory, takes length and offset from its first entry and looks at the start of the image: a
 * PNG signature sends it to DecodePng, anything else to DecodeDib. DecodeDib works out where
 * palette, colour rows and mask rows lie and checks that they end inside the data before it reads
 * a pixel or writes to out.
 */
#include "platform/image/IcoDecoder.h"

#include <cstring>

#include "platform/image/PngDecoder.h"
#include "platform/win/LittleEndian.h"

namespace {

// Bytes of one bitmap row of `bits` per pixel, padded to four bytes.
uint64_t RowBytes(uint64_t width, uint32_t bits) { return ((width * bits + 31) / 32) * 4; }

bool DecodeDib(const uint8_t* dib, size_t size, DecodedImage* out)
{
    if (size < 40 || ReadLe32(dib) < 40)
        return false;
    const uint32_t headerSize = ReadLe32(dib);
    const int32_t width = int32_t(ReadLe32(dib + 4));
    const int32_t doubled = int32_t(ReadLe32(dib + 8)); // the colour bitmap and the mask
    const uint32_t bits = ReadLe16(dib + 14);
    const uint32_t compression = ReadLe32(dib + 16);
    uint32_t colors = ReadLe32(dib + 32);
    if (width <= 0 || doubled <= 1 || compression != 0 || !ImageSizeAllowed(uint32_t(width), uint32_t(doubled / 2)))
        return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return false;
    const uint32_t height = uint32_t(doubled / 2);
    // A count that is zero or too large for the depth means a full palette, 16 entries at 4 bits.
    if (bits <= 8 && (colors == 0 || colors > (1u << bits)))
        colors = 1u << bits;
    if (bits > 8)
        colors = 0;
    const uint64_t paletteAt = headerSize, pixelsAt = paletteAt + uint64_t(colors) * 4;
    const uint64_t colorRow = RowBytes(width, bits), maskRow = RowBytes(width, 1);
    const uint64_t maskAt = pixelsAt + colorRow * height;
    // The mask must be present even for 32-bit images. For 32 x 32 at 4 bits with a 40-byte header
    // and 16 colours, the pixels start at 104, the mask at 616, and the end is 744.
    if (maskAt + maskRow * height > size)
        return false;

    out->width = uint32_t(width);
    out->height = height;
    out->alphaValid = true;
    // A 32-bit icon with any nonzero alpha carries its own; all others use the mask,
    // whose set bits are transparent.
    bool ownAlpha = false;
    // Runs for 32-bit images alone and stops at the first nonzero alpha.
    for (uint32_t y = 0; bits == 32 && y < height && !ownAlpha; ++y)
        for (uint32_t x = 0; x < uint32_t(width) && !ownAlpha; ++x)
            ownAlpha = dib[pixelsAt + y * colorRow + x * 4 + 3];
    DecodedFrame frame;
    frame.delay = 0;
    frame.pixels.resize(size_t(width) * height * 4);
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* row = dib + pixelsAt + (height - 1 - y) * colorRow; // stored bottom-up
        const uint8_t* mask = dib + maskAt + (height - 1 - y) * maskRow;
        for (uint32_t x = 0; x < uint32_t(width); ++x) {
            uint8_t* px = frame.pixels.data() + (size_t(y) * width + x) * 4;
            if (bits >= 24) {
                std::memcpy(px, row + x * (bits / 8), 3);
            } else {
                // The leftmost pixel sits in the highest bits: at 4 bits, x 2 reads byte 1 with
                // shift 4, and x 3 the same byte with shift 0.
                const uint32_t shift = 8 - bits - (x * bits) % 8;
                const uint32_t index = (row[x * bits / 8] >> shift) & ((1u << bits) - 1);
                // An index past the end of a short palette gives black.
                const uint8_t* bgr = index < colors ? dib + paletteAt + index * 4 : nullptr;
                px[0] = bgr ? bgr[0] : 0, px[1] = bgr ? bgr[1] : 0, px[2] = bgr ? bgr[2] : 0;
            }
            px[3] = ownAlpha ? row[x * 4 + 3] : ((mask[x / 8] >> (7 - x % 8)) & 1 ? 0 : 255);
        }
    }
    out->frames.push_back(std::move(frame));
    return true;
}

} // namespace

bool DecodeIco(const uint8_t* data, size_t size, DecodedImage* out)
{
    // 22 bytes are the 6-byte header and one 16-byte entry; type 1 is an icon, 2 a cursor.
    if (size < 22 || ReadLe16(data) != 0 || (ReadLe16(data + 2) != 1 && ReadLe16(data + 2) != 2) ||
        ReadLe16(data + 4) == 0)
        return false;
    const uint64_t length = ReadLe32(data + 6 + 8), offset = ReadLe32(data + 6 + 12);
    // Testing offset first keeps size - offset from wrapping.
    if (offset > size || length > size - offset)
        return false;
    const uint8_t* image = data + offset;
    static const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (length >= 8 && std::memcmp(image, kPngSignature, 8) == 0)
        return DecodePng(image, length, out);
    return DecodeDib(image, length, out);
}
