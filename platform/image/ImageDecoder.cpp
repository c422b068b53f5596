/*
 * Picks the decoder for a format code and runs it on a freshly reset DecodedImage. The format
 * comes from the caller and is not guessed from the data.
 */
#include "platform/image/ImageDecoder.h"

#include "platform/image/GifDecoder.h"
#include "platform/image/IcoDecoder.h"
#include "platform/image/JpegDecoder.h"
#include "platform/image/PngDecoder.h"
#include "platform/image/StbDecoder.h"

ImageDecodeResult DecodeImageFromMemory(const uint8_t* data, size_t size, int format, DecodedImage* out)
{
    if (!data || size == 0 || !out)
        return ImageDecodeResult::Failed;
    *out = DecodedImage{};
    bool ok;
    switch (format) {
    case CXIMAGE_FORMAT_GIF:
        ok = DecodeGif(data, size, out);
        break;
    case CXIMAGE_FORMAT_PNG:
        ok = DecodePng(data, size, out);
        break;
    case CXIMAGE_FORMAT_ICO:
        ok = DecodeIco(data, size, out);
        break;
    case CXIMAGE_FORMAT_JPG:
        ok = DecodeJpeg(data, size, out);
        break;
    case CXIMAGE_FORMAT_BMP:
        ok = DecodeBmp(data, size, out);
        break;
    case CXIMAGE_FORMAT_TGA:
        ok = DecodeTga(data, size, out);
        break;
    // out has been reset by now, so an unsupported format leaves an empty image.
    default:
        return ImageDecodeResult::Unsupported;
    }
    // Success without frames counts as failure, and resetting out drops whatever a decoder wrote
    // before it gave up.
    if (!ok || out->frames.empty()) {
        *out = DecodedImage{};
        return ImageDecodeResult::Failed;
    }
    return ImageDecodeResult::Ok;
}
