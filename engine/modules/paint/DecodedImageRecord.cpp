#include "engine/modules/paint/DecodedImageRecord.h"

#include <cstdlib>
#include <cstring>

#include "engine/modules/paint/PendingDecode.h"
#include "platform/image/ImageDecoder.h"

bool MakeImageRecord(DecodedImage& image, bool singleFrame, ImageRecord* out)
{
    const uint64_t frames = singleFrame ? 1 : image.frames.size();
    const uint64_t pixels = uint64_t(image.width) * image.height;
    const uint64_t entries = image.palette.size() / 3;
    const bool palette = entries >= 1 && entries <= 256;
    const bool alpha = image.alphaValid;
    const uint64_t bytesPerPixel = palette ? (alpha ? 2 : 1) : 4;
    const uint64_t bytes = pixels * frames * bytesPerPixel;
    if (frames == 0 || image.frames.size() < frames || frames > 0xFFFF || image.width > 0xFFFF ||
        image.height > 0xFFFF || bytes > UINT32_MAX)
        return false;

    ImageRecord r{};
    r.colorKey = out->colorKey;
    r.width = uint16_t(image.width);
    r.height = uint16_t(image.height);
    r.frameCount = uint16_t(frames);
    r.framesPerRow = 1;
    r.flags = (image.transparent ? IMAGE_TRANSPARENT : 0) | (alpha ? IMAGE_ALPHA : 0);
    if (frames > 1)
        r.flags |= IMAGE_DURATIONS;
    r.byteSize = uint32_t(bytes);
    // The decoder wrote the one frame in the record's layout: its block becomes the record's,
    // with the key settled in place below when the image has one.
    const bool adopt = frames == 1 && !(palette && alpha) && bytes > 0 && image.frames[0].pixels.size() == bytes;
    r.pixels = adopt ? image.frames[0].pixels.Release() : static_cast<uint8_t*>(std::calloc(bytes ? bytes : 1, 1));
    if (palette) {
        r.flags |= IMAGE_PALETTE;
        r.paletteCount = uint16_t(entries);
        r.palette = static_cast<uint8_t*>(std::malloc(entries * 3));
        if (r.palette)
            std::memcpy(r.palette, image.palette.data(), entries * 3);
        r.colorKey = image.transparent ? uint32_t(image.transIndex) : NO_KEY_INDEX;
    } else if (image.transparent) {
        r.colorKey = image.transColor;
    }
    if (frames > 1)
        r.durations = static_cast<uint32_t*>(std::malloc(frames * 4));
    if (!r.pixels || (palette && !r.palette) || (frames > 1 && !r.durations)) {
        FreeImageRecord(&r);
        return false;
    }

    // A block taken whole is already final unless a transparent key must be found or
    // applied: the decoder gives true colour its alpha, or 255 where it has none.
    const bool settled = adopt && !image.transparent;
    bool keyUsed = false;
    for (uint64_t f = 0; f < frames && !settled; ++f) {
        const DecodedFrame& frame = image.frames[f];
        if (r.durations)
            r.durations[f] = frame.delay ? frame.delay * 10 : 40;
        uint8_t* dst = r.pixels + f * pixels * bytesPerPixel;
        const uint8_t* src = adopt ? r.pixels : frame.pixels.data();
        const bool complete = adopt || (frame.pixels.size() >= pixels * (palette ? 1 : 4) &&
                                        (!palette || !alpha || frame.alpha.size() >= pixels));
        if (!complete)
            continue;
        for (uint64_t i = 0; i < pixels; ++i, dst += bytesPerPixel) {
            if (palette) {
                dst[0] = src[i];
                if (alpha)
                    dst[1] = frame.alpha[i];
                else if (image.transparent && dst[0] == uint32_t(image.transIndex))
                    keyUsed = true;
                continue;
            }
            const uint8_t* p = src + i * 4; // dst itself when the block was taken
            dst[0] = p[0], dst[1] = p[1], dst[2] = p[2];
            if (alpha) {
                dst[3] = p[3];
            } else if (image.transparent) {
                const uint32_t color = p[2] | (p[1] << 8) | (p[0] << 16);
                const bool clear = color == image.transColor;
                keyUsed |= clear;
                dst[3] = clear ? 0 : 255;
            } else {
                dst[3] = 255;
            }
        }
    }
    if (!alpha && !keyUsed)
        r.flags &= ~IMAGE_TRANSPARENT;
    *out = r;
    return true;
}

bool MakePendingPngRecord(const DecodedImage& header, const uint8_t* file, size_t size, ImageRecord* out)
{
    const uint64_t bytes = uint64_t(header.width) * header.height * 4;
    if (header.width == 0 || header.height == 0 || header.width > 0xFFFF || header.height > 0xFFFF ||
        bytes > UINT32_MAX)
        return false;
    ImageRecord r{};
    r.colorKey = out->colorKey;
    r.width = uint16_t(header.width);
    r.height = uint16_t(header.height);
    r.frameCount = 1;
    r.framesPerRow = 1;
    r.flags = header.alphaValid ? IMAGE_ALPHA : 0;
    r.byteSize = uint32_t(bytes);
    r.pending = MakePendingPixels(file, size, PendingDecode::Format::Png);
    if (!r.pending)
        return false;
    *out = r;
    return true;
}
