#include "engine/modules/paint/ImageRecord.h"

#include <cstdlib>
#include <cstring>

namespace {

template <typename T> T* CloneBlock(const T* source, size_t bytes)
{
    if (!source || bytes == 0)
        return nullptr;
    T* copy = static_cast<T*>(std::malloc(bytes));
    if (copy)
        std::memcpy(copy, source, bytes);
    return copy;
}

} // namespace

void CopyImageRecord(const ImageRecord* source, ImageRecord* destination, bool withPixels)
{
    if (!source || !destination || source == destination)
        return;
    if (withPixels)
        DecodePendingPixels(*source);
    FreeImageRecord(destination);
    *destination = *source;
    destination->pending = nullptr;
    destination->durations = nullptr;
    destination->palette = nullptr;
    destination->pixels = nullptr;
    if ((source->flags & IMAGE_DURATIONS) && source->durations)
        destination->durations = CloneBlock(source->durations, size_t(source->frameCount) * 4);
    if ((source->flags & IMAGE_PALETTE) && source->palette)
        // A pps block in the palette field holds fewer entries than the count may claim.
        destination->palette = CloneBlock(source->palette, size_t(ImagePaletteEntries(*source)) * 3);
    if (withPixels) {
        destination->pixels = CloneBlock(source->pixels, source->byteSize);
        if (!destination->pixels)
            destination->byteSize = 0;
    } else {
        destination->byteSize = 0;
    }
    destination->framesPerRow = 1;
    destination->addedAt = 0;
}

void FreeImageRecord(ImageRecord* record)
{
    if (!record)
        return;
    // The pps block sits in the palette field too; free it whichever it holds.
    std::free(record->durations);
    std::free(record->palette);
    std::free(record->pixels);
    delete record->pending;
    std::memset(record, 0, sizeof *record);
}

bool CutImageFrame(ImageRecord* out, const ImageRecord* source, uint32_t frame)
{
    std::memset(out, 0, sizeof *out);
    DecodePendingPixels(*source);
    const uint64_t n = source->framesPerRow ? source->framesPerRow : 1;
    const uint64_t w = source->width, h = source->height;
    const uint64_t rowBytes = w * 4;
    const uint64_t firstRow = (frame / n) * h;
    const uint64_t stride = n * w;
    const uint64_t column = (frame % n) * w;
    if (h && (firstRow + h - 1) * stride * 4 + column * 4 + rowBytes > source->byteSize)
        return false;
    uint8_t* pixels = static_cast<uint8_t*>(std::malloc(rowBytes * h > 0 ? rowBytes * h : 1));
    if (!pixels)
        return false;
    for (uint64_t y = 0; y < h; ++y)
        std::memcpy(pixels + y * rowBytes, source->pixels + ((firstRow + y) * stride + column) * 4, rowBytes);
    out->width = source->width;
    out->height = source->height;
    out->colorKey = source->colorKey;
    out->anchorX = source->anchorX;
    out->anchorY = source->anchorY;
    out->pixels = pixels;
    out->byteSize = uint32_t(rowBytes * h);
    out->frameCount = 1;
    out->flags = source->flags & ~IMAGE_DURATIONS;
    out->framesPerRow = 1;
    return true;
}
