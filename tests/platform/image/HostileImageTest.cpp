// Crafted files against the decoders: broken tables, size bombs and every truncation of a
// valid file are refused or decoded within the cap, never read or written out of bounds.

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

// jpeglib.h needs FILE and size_t declared before it.
#include <cstdio>
#include <jpeglib.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/image/ImageDecoder.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes& b, uint32_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void Put32(Bytes& b, uint32_t v) { Put16(b, v & 0xFFFF), Put16(b, v >> 16); }
void PutBig32(Bytes& b, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        b.push_back(uint8_t(v >> shift));
}

// A w x h colour JPEG of a gradient, baseline or progressive.
Bytes MakeJpeg(int w, int h, bool progressive)
{
    jpeg_compress_struct c{};
    jpeg_error_mgr error{};
    c.err = jpeg_std_error(&error);
    jpeg_create_compress(&c);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = JDIMENSION(w), c.image_height = JDIMENSION(h);
    c.input_components = 3, c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    if (progressive)
        jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    Bytes row(size_t(w) * 3);
    while (c.next_scanline < c.image_height) {
        for (int x = 0; x < w; ++x)
            row[x * 3] = uint8_t(x * 7), row[x * 3 + 1] = uint8_t(c.next_scanline * 5), row[x * 3 + 2] = 90;
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&c, &p, 1);
    }
    jpeg_finish_compress(&c);
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&c);
    std::free(buffer);
    return out;
}

// Offset of the first marker 0xFF `code` at or after `from`; npos when none.
size_t FindMarker(const Bytes& file, uint8_t code, size_t from = 2)
{
    for (size_t i = from; i + 1 < file.size(); ++i)
        if (file[i] == 0xFF && file[i + 1] == code)
            return i;
    return std::string::npos;
}

// The progressive file's first AC scan (Ss > 0) names Huffman table 3, which it never defines.
Bytes JpegUndefinedAcTable()
{
    Bytes file = MakeJpeg(16, 16, true);
    for (size_t at = FindMarker(file, 0xDA); at != std::string::npos; at = FindMarker(file, 0xDA, at + 2)) {
        const size_t components = file[at + 4];
        const size_t spectralStart = at + 5 + components * 2;
        if (file[spectralStart] > 0) {
            file[at + 6] = uint8_t((file[at + 6] & 0xF0) | 3);
            return file;
        }
    }
    ADD_FAILURE() << "no AC scan";
    return file;
}

// The first DHT segment's 16 counts add up to 272 (each 17).
Bytes JpegOverfullHuffmanTable()
{
    Bytes file = MakeJpeg(16, 16, false);
    const size_t at = FindMarker(file, 0xC4);
    EXPECT_NE(at, std::string::npos);
    std::memset(file.data() + at + 5, 17, 16);
    return file;
}

// A valid JPEG whose frame header declares another size.
Bytes JpegDeclaring(uint16_t w, uint16_t h)
{
    Bytes file = MakeJpeg(8, 8, false);
    const size_t at = FindMarker(file, 0xC0);
    EXPECT_NE(at, std::string::npos);
    file[at + 5] = uint8_t(h >> 8), file[at + 6] = uint8_t(h);
    file[at + 7] = uint8_t(w >> 8), file[at + 8] = uint8_t(w);
    return file;
}

// A bitmap header of w x h at 24 bits with `compression` and no pixels after it.
Bytes BmpHeader(int32_t w, int32_t h, uint32_t compression)
{
    Bytes b{'B', 'M'};
    Put32(b, 54), Put32(b, 0), Put32(b, 54);
    Put32(b, 40), Put32(b, uint32_t(w)), Put32(b, uint32_t(h)), Put16(b, 1), Put16(b, compression == 1 ? 8 : 24);
    Put32(b, compression), Put32(b, 0), Put32(b, 0), Put32(b, 0), Put32(b, 0), Put32(b, 0);
    return b;
}

// An 18-byte TGA header of w x h, true colour (type 2) or run-length coded (type 10).
Bytes TgaHeader(uint16_t w, uint16_t h, uint8_t type)
{
    Bytes b{0, 0, type, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Put16(b, w), Put16(b, h);
    b.insert(b.end(), {24, 0});
    return b;
}

// A small RLE TGA of w x h: one run packet of a single colour per 128 pixels.
Bytes TgaRle(uint16_t w, uint16_t h)
{
    Bytes b = TgaHeader(w, h, 10);
    for (uint64_t left = uint64_t(w) * h; left > 0;) {
        const uint64_t n = left < 128 ? left : 128;
        b.insert(b.end(), {uint8_t(0x80 | (n - 1)), 10, 20, 30});
        left -= n;
    }
    return b;
}

// A GIF with a screen of screenW x screenH and `frames` image descriptors of w x h, each
// coding one pixel of index 0 and then its end.
Bytes GifWithFrames(uint16_t screenW, uint16_t screenH, uint16_t w, uint16_t h, int frames)
{
    Bytes b{'G', 'I', 'F', '8', '9', 'a'};
    Put16(b, screenW), Put16(b, screenH);
    b.insert(b.end(), {0x80, 0, 0, 0, 0, 0, 255, 255, 255}); // a two-entry global map
    for (int f = 0; f < frames; ++f) {
        b.push_back(0x2C);
        Put16(b, 0), Put16(b, 0), Put16(b, w), Put16(b, h);
        b.insert(b.end(), {0, 2, 2, 0x44, 0x01, 0}); // 3-bit codes: clear, 0, end
    }
    b.push_back(0x3B);
    return b;
}

// A 1 x 1 RGB PNG whose header then declares w x h (its CRC made right again).
Bytes PngDeclaring(uint32_t w, uint32_t h)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* o = static_cast<Bytes*>(png_get_io_ptr(p));
            o->insert(o->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, 1, 1, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_byte row[3] = {1, 2, 3};
    png_write_row(png, row);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    Bytes size;
    PutBig32(size, w), PutBig32(size, h);
    std::memcpy(out.data() + 16, size.data(), 8); // IHDR data starts after its type at 12
    Bytes crc;
    PutBig32(crc, uint32_t(crc32(0, out.data() + 12, 17)));
    std::memcpy(out.data() + 29, crc.data(), 4);
    return out;
}

struct HostileCase {
    const char* name;
    Bytes file;
    int format;
    bool decodes; // true: decoded within the cap; false: refused
};

TEST(HostileImageTest, RefusedOrDecodedWithinTheCap)
{
    const HostileCase cases[] = {
        {"jpeg scan names an undefined table", JpegUndefinedAcTable(), CXIMAGE_FORMAT_JPG, false},
        {"jpeg table counts over 256", JpegOverfullHuffmanTable(), CXIMAGE_FORMAT_JPG, false},
        {"jpeg declares 16384 x 16384", JpegDeclaring(16384, 16384), CXIMAGE_FORMAT_JPG, false},
        {"jpeg declares 8192 x 4096", JpegDeclaring(8192, 4096), CXIMAGE_FORMAT_JPG, false},
        {"jpeg declares 4096 x 4096", JpegDeclaring(4096, 4096), CXIMAGE_FORMAT_JPG, true},
        {"bmp declares 16384 x 16384", BmpHeader(16384, 16384, 0), CXIMAGE_FORMAT_BMP, false},
        {"bmp top-down 16384 x 16384", BmpHeader(16384, -16384, 0), CXIMAGE_FORMAT_BMP, false},
        {"bmp rle declares 16384 x 16384", BmpHeader(16384, 16384, 1), CXIMAGE_FORMAT_BMP, false},
        {"bmp without its pixels", BmpHeader(64, 64, 0), CXIMAGE_FORMAT_BMP, false},
        {"tga declares 16384 x 16384", TgaHeader(16384, 16384, 2), CXIMAGE_FORMAT_TGA, false},
        {"tga rle declares 16384 x 16384", TgaHeader(16384, 16384, 10), CXIMAGE_FORMAT_TGA, false},
        {"tga rle of 8192 x 4096", TgaRle(8192, 4096), CXIMAGE_FORMAT_TGA, false},
        {"tga rle of 16384 x 1", TgaRle(16384, 1), CXIMAGE_FORMAT_TGA, true},
        {"tga without its pixels", TgaHeader(64, 64, 2), CXIMAGE_FORMAT_TGA, false},
        {"gif of three small frames", GifWithFrames(64, 64, 1, 1, 3), CXIMAGE_FORMAT_GIF, true},
        {"gif of eight 16384 x 16384 frames", GifWithFrames(1, 1, 16384, 16384, 8), CXIMAGE_FORMAT_GIF, false},
        {"gif screen of 16384 x 16384", GifWithFrames(16384, 16384, 1, 1, 1), CXIMAGE_FORMAT_GIF, false},
        {"gif of nine 4096 x 4096 canvases", GifWithFrames(4096, 4096, 1, 1, 9), CXIMAGE_FORMAT_GIF, false},
        {"png declares 16384 x 16384", PngDeclaring(16384, 16384), CXIMAGE_FORMAT_PNG, false},
        {"png declares 2^31 x 1", PngDeclaring(0x7FFFFFFF, 1), CXIMAGE_FORMAT_PNG, false},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedImage image;
        const ImageDecodeResult result = DecodeImageFromMemory(c.file.data(), c.file.size(), c.format, &image);
        if (!c.decodes) {
            EXPECT_EQ(result, ImageDecodeResult::Failed);
            EXPECT_TRUE(image.frames.empty());
            continue;
        }
        ASSERT_EQ(result, ImageDecodeResult::Ok);
        EXPECT_TRUE(ImageSizeAllowed(image.width, image.height));
        ASSERT_FALSE(image.frames.empty());
        for (const DecodedFrame& frame : image.frames)
            EXPECT_EQ(frame.pixels.size(), size_t(image.width) * image.height * (image.palette.empty() ? 4 : 1));
    }
}

// Every prefix of a valid file of each format: refused, or a whole image of the size the
// header gave (pixels that are missing are filled, never left to chance).
TEST(HostileImageTest, EveryTruncationIsRefusedOrWhole)
{
    Bytes bmp = BmpHeader(3, 2, 0);
    bmp.resize(bmp.size() + 2 * 12, 0x55);
    bmp[2] = uint8_t(bmp.size());
    Bytes tga = TgaHeader(3, 2, 2);
    tga.resize(tga.size() + 3 * 2 * 3, 0x66);
    const struct {
        const char* name;
        Bytes file;
        int format;
    } files[] = {
        {"baseline jpeg", MakeJpeg(24, 16, false), CXIMAGE_FORMAT_JPG},
        {"progressive jpeg", MakeJpeg(24, 16, true), CXIMAGE_FORMAT_JPG},
        {"png", PngDeclaring(1, 1), CXIMAGE_FORMAT_PNG},
        {"bmp", bmp, CXIMAGE_FORMAT_BMP},
        {"tga", tga, CXIMAGE_FORMAT_TGA},
        {"rle tga", TgaRle(40, 3), CXIMAGE_FORMAT_TGA},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        DecodedImage whole;
        ASSERT_EQ(DecodeImageFromMemory(f.file.data(), f.file.size(), f.format, &whole), ImageDecodeResult::Ok);
        for (size_t n = 1; n < f.file.size(); ++n) {
            const Bytes cut(f.file.begin(), f.file.begin() + ptrdiff_t(n)); // exactly n bytes
            DecodedImage image;
            if (DecodeImageFromMemory(cut.data(), cut.size(), f.format, &image) != ImageDecodeResult::Ok)
                continue;
            EXPECT_EQ(image.width, whole.width) << n;
            EXPECT_EQ(image.height, whole.height) << n;
            ASSERT_EQ(image.frames.size(), 1u);
            EXPECT_EQ(image.frames[0].pixels.size(), size_t(image.width) * image.height * 4) << n;
        }
    }
}

TEST(HostileImageTest, JpegColoursThroughLibjpeg)
{
    const Bytes file = MakeJpeg(16, 8, true);
    DecodedImage image;
    ASSERT_EQ(DecodeImageFromMemory(file.data(), file.size(), CXIMAGE_FORMAT_JPG, &image), ImageDecodeResult::Ok);
    EXPECT_EQ(image.width, 16u);
    EXPECT_EQ(image.height, 8u);
    EXPECT_FALSE(image.alphaValid);
    ASSERT_EQ(image.frames.size(), 1u);
    // The gradient's first pixel (R 0, G 0, B 90) as B, G, R, A within the coding's error.
    const uint8_t* p = image.frames[0].pixels.data();
    EXPECT_NEAR(p[0], 90, 12);
    EXPECT_NEAR(p[1], 0, 12);
    EXPECT_NEAR(p[2], 0, 12);
    EXPECT_EQ(p[3], 255);
}

} // namespace
