// The platform's image decoding entry over arbitrary files: the first byte picks the format
// (BMP, GIF, JPEG, PNG, ICO, TGA), the rest is the file. A decode is refused or gives whole
// frames within the size cap; never a read or write outside a buffer, nor gigabytes.

#include "platform/image/ImageDecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const int kFormats[] = {CXIMAGE_FORMAT_BMP, CXIMAGE_FORMAT_GIF, CXIMAGE_FORMAT_JPG,
                                   CXIMAGE_FORMAT_PNG, CXIMAGE_FORMAT_ICO, CXIMAGE_FORMAT_TGA};
    if (size < 1)
        return 0;
    const int format = kFormats[data[0] % (sizeof kFormats / sizeof kFormats[0])];
    // A copy of exactly the file's bytes, so that any read past it is caught.
    const std::vector<uint8_t> file(data + 1, data + size);
    DecodedImage image;
    if (DecodeImageFromMemory(file.data(), file.size(), format, &image) != ImageDecodeResult::Ok) {
        if (!image.frames.empty()) // a refused image leaves nothing behind
            std::abort();
        return 0;
    }
    if (!ImageSizeAllowed(image.width, image.height) || image.frames.empty())
        std::abort();
    const size_t pixels = size_t(image.width) * image.height;
    const bool palette = !image.palette.empty();
    if (palette && (image.palette.size() % 3 != 0 || image.palette.size() > 256 * 3))
        std::abort();
    for (const DecodedFrame& frame : image.frames) {
        if (frame.pixels.size() != pixels * (palette ? 1 : 4))
            std::abort();
        if (!frame.alpha.empty() && frame.alpha.size() != pixels)
            std::abort();
    }
    return 0;
}
