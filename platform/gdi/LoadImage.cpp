/*
 * Loads a BMP file into a new 32-bit bitmap and returns it as a GDI handle. The path is mapped,
 * the whole file is read into memory and decoded, and the first frame is converted pixel by pixel
 * from palette indexes or four-byte pixels. Any failure before the bitmap is made returns null.
 */
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/image/ImageDecoder.h"
#include "platform/win/Path.h"

#include <fstream>
#include <iterator>
#include <vector>

HANDLE LoadImageA(HINSTANCE, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad)
{
    std::string posix;
    // The null test on `name` has to stay ahead of MapPath, which runs last.
    if (type != IMAGE_BITMAP || !(fuLoad & LR_LOADFROMFILE) || cx != 0 || cy != 0 || name == nullptr ||
        !MapPath(name, posix))
        return nullptr;
    std::ifstream file(posix, std::ios::binary);
    if (!file)
        return nullptr;
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    DecodedImage image;
    if (DecodeImageFromMemory(bytes.data(), bytes.size(), CXIMAGE_FORMAT_BMP, &image) != ImageDecodeResult::Ok ||
        image.frames.empty() || image.width == 0 || image.height == 0)
        return nullptr;
    auto bitmap = std::make_unique<HBITMAP__>(static_cast<LONG>(image.width), static_cast<LONG>(image.height), true);
    const DecodedFrame& frame = image.frames[0];
    const bool paletted = !image.palette.empty();
    for (uint32_t y = 0; y < image.height; ++y) {
        DWORD* row = bitmap->Row(static_cast<LONG>(y));
        for (uint32_t x = 0; x < image.width; ++x) {
            const size_t i = static_cast<size_t>(y) * image.width + x;
            uint8_t r, g, b;
            if (paletted) {
                // Palette entries take three bytes, red first: index 5 reads bytes 15, 16 and 17.
                const size_t entry = static_cast<size_t>(frame.pixels[i]) * 3;
                if (entry + 2 >= image.palette.size()) {
                    r = g = b = 0; // an index past the palette
                } else {
                    r = image.palette[entry];
                    g = image.palette[entry + 1];
                    b = image.palette[entry + 2];
                }
            } else {
                b = frame.pixels[i * 4];
                g = frame.pixels[i * 4 + 1];
                r = frame.pixels[i * 4 + 2];
            }
            // The top byte stays 0: r 0x12, g 0x34, b 0x56 give 0x00123456.
            row[x] = (static_cast<DWORD>(r) << 16) | (static_cast<DWORD>(g) << 8) | b;
        }
    }
    // The table owns the bitmap from here on; DeleteObject frees it.
    return gdi::AddObject(std::move(bitmap));
}
