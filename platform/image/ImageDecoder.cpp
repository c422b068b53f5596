#include "platform/image/ImageDecoder.h"

#include "platform/image/GifDecoder.h"
#include "platform/image/IcoDecoder.h"
#include "platform/image/PngPaletteDecoder.h"
#include "platform/image/StbDecoder.h"

ImageDecodeResult DecodeImageFromMemory(const uint8_t* data, size_t size, int format, DecodedImage* out) {
    if (!data || size == 0 || !out) return ImageDecodeResult::Failed;
    *out = DecodedImage{};
    bool ok;
    switch (format) {
        case CXIMAGE_FORMAT_GIF:
            ok = DecodeGif(data, size, out);
            break;
        case CXIMAGE_FORMAT_PNG: {
            // Palette PNGs keep their palette; the others go through stb_image.
            const PngPaletteResult png = DecodePalettePng(data, size, out);
            ok = png == PngPaletteResult::Decoded ||
                 (png == PngPaletteResult::NotPalette && DecodeWithStb(data, size, out));
            break;
        }
        case CXIMAGE_FORMAT_ICO:
            ok = DecodeIco(data, size, out);
            break;
        case CXIMAGE_FORMAT_BMP:
        case CXIMAGE_FORMAT_JPG:
        case CXIMAGE_FORMAT_TGA:
            ok = DecodeWithStb(data, size, out);
            break;
        default:
            return ImageDecodeResult::Unsupported;
    }
    if (!ok || out->frames.empty()) {
        *out = DecodedImage{};
        return ImageDecodeResult::Failed;
    }
    return ImageDecodeResult::Ok;
}
