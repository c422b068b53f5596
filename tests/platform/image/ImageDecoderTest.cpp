#include <gif_lib.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <vector>

#include "platform/image/ImageDecoder.h"
#include "platform/image/PngDecoder.h"

namespace {

using Bytes = std::vector<uint8_t>;

int WriteToVector(GifFileType* gif, const GifByteType* data, int length)
{
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

// A 2 x 1 GIF with a two-colour global map; one frame per entry of `delays`, the first
// with transparent index 1 when `transparent`.
Bytes MakeGif(const std::vector<int>& delays, bool transparent)
{
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, WriteToVector, &error);
    GifColorType colors[2] = {{255, 0, 0}, {0, 0, 255}};
    ColorMapObject* map = GifMakeMapObject(2, colors);
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, 2, 1, 1, 0, map);
    for (size_t f = 0; f < delays.size(); ++f) {
        GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, delays[f],
                                 f == 0 && transparent ? 1 : NO_TRANSPARENT_COLOR};
        GifByteType ext[4];
        const size_t n = EGifGCBToExtension(&gcb, ext);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(n), ext);
        EGifPutImageDesc(gif, 0, 0, 2, 1, false, nullptr);
        GifPixelType line[2] = {GifPixelType(f % 2), GifPixelType((f + 1) % 2)};
        EGifPutLine(gif, line, 2);
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return out;
}

void AppendPng(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// A PNG of w x h from rows of bytes in the given colour type, with an optional palette and tRNS.
Bytes MakePng(int w, int h, int colorType, const Bytes& pixels, const std::vector<png_color>& palette = {},
              const Bytes& trns = {})
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, AppendPng, nullptr);
    png_set_IHDR(png, info, w, h, 8, colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
    if (!trns.empty())
        png_set_tRNS(png, info, trns.data(), int(trns.size()), nullptr);
    png_write_info(png, info);
    const size_t rowBytes = pixels.size() / h;
    for (int y = 0; y < h; ++y)
        png_write_row(png, pixels.data() + y * rowBytes);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

TEST(ImageDecoderTest, GifKeepsFramesDelaysPaletteAndKey)
{
    const Bytes file = MakeGif({0, 5}, true);
    DecodedImage image;
    ASSERT_EQ(DecodeImageFromMemory(file.data(), file.size(), CXIMAGE_FORMAT_GIF, &image), ImageDecodeResult::Ok);
    EXPECT_EQ(image.width, 2u);
    EXPECT_EQ(image.height, 1u);
    ASSERT_EQ(image.frames.size(), 2u);
    EXPECT_EQ(image.frames[0].delay, 0u);
    EXPECT_EQ(image.frames[1].delay, 5u);
    ASSERT_EQ(image.palette.size(), 6u);
    EXPECT_EQ(image.palette[0], 255);
    EXPECT_TRUE(image.transparent);
    EXPECT_EQ(image.transIndex, 1);
    // Frame 0 draws 0 1 (1 is transparent, so the canvas keeps the key); frame 1 draws 1 0.
    EXPECT_EQ(image.frames[0].pixels, (Bytes{0, 1}));
    EXPECT_EQ(image.frames[1].pixels, (Bytes{1, 0}));

    const Bytes single = MakeGif({7}, false);
    ASSERT_EQ(DecodeImageFromMemory(single.data(), single.size(), CXIMAGE_FORMAT_GIF, &image), ImageDecodeResult::Ok);
    EXPECT_EQ(image.frames.size(), 1u);
    EXPECT_FALSE(image.transparent);
}

TEST(ImageDecoderTest, PalettePngKeepsItsPalette)
{
    const std::vector<png_color> palette{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    const Bytes indices{0, 1, 2, 1};
    DecodedImage image;
    const Bytes keyed = MakePng(2, 2, PNG_COLOR_TYPE_PALETTE, indices, palette, {255, 0});
    ASSERT_EQ(DecodeImageFromMemory(keyed.data(), keyed.size(), CXIMAGE_FORMAT_PNG, &image), ImageDecodeResult::Ok);
    EXPECT_EQ(image.palette, (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(image.frames[0].pixels, indices);
    EXPECT_TRUE(image.transparent);
    EXPECT_EQ(image.transIndex, 1);
    EXPECT_FALSE(image.alphaValid);

    const Bytes partial = MakePng(2, 2, PNG_COLOR_TYPE_PALETTE, indices, palette, {255, 128});
    ASSERT_EQ(DecodeImageFromMemory(partial.data(), partial.size(), CXIMAGE_FORMAT_PNG, &image), ImageDecodeResult::Ok);
    EXPECT_TRUE(image.alphaValid);
    EXPECT_EQ(image.frames[0].alpha, (Bytes{255, 128, 255, 128}));
}

TEST(ImageDecoderTest, TrueColorPngAndBitmap)
{
    const Bytes rgba{10, 20, 30, 40, 50, 60, 70, 80};
    const Bytes png = MakePng(1, 2, PNG_COLOR_TYPE_RGB_ALPHA, rgba);
    DecodedImage image;
    ASSERT_EQ(DecodeImageFromMemory(png.data(), png.size(), CXIMAGE_FORMAT_PNG, &image), ImageDecodeResult::Ok);
    EXPECT_TRUE(image.alphaValid);
    EXPECT_TRUE(image.palette.empty());
    EXPECT_EQ(image.frames[0].pixels, (Bytes{30, 20, 10, 40, 70, 60, 50, 80})); // B, G, R, A, top row first

    // A 1 x 2 24-bit BMP, stored bottom-up: the first stored row is the bottom one.
    Bytes bmp{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0};
    bmp.resize(54, 0);
    const Bytes rows{1, 2, 3, 0, 4, 5, 6, 0}; // each row padded to 4 bytes
    bmp.insert(bmp.end(), rows.begin(), rows.end());
    bmp[2] = uint8_t(bmp.size());
    ASSERT_EQ(DecodeImageFromMemory(bmp.data(), bmp.size(), CXIMAGE_FORMAT_BMP, &image), ImageDecodeResult::Ok);
    EXPECT_FALSE(image.alphaValid);
    EXPECT_EQ(image.frames[0].pixels, (Bytes{4, 5, 6, 255, 1, 2, 3, 255}));
}

// A 4 x 1 grey PNG with a tRNS colour, which the decode turns into alpha.
Bytes MakeKeyedGreyPng()
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, AppendPng, nullptr);
    png_set_IHDR(png, info, 4, 1, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color_16 key{0, 0, 0, 0, 7};
    png_set_tRNS(png, info, nullptr, 0, &key);
    png_write_info(png, info);
    const Bytes row{7, 8, 7, 8};
    png_write_row(png, row.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// A true-colour PNG's header tells the size and alpha that its whole decode gives; a palette
// PNG (its key counts only where a pixel uses it) and a broken header tell nothing.
TEST(ImageDecoderTest, TrueColorPngHeaderAgreesWithTheWholeDecode)
{
    const Bytes rgba = MakePng(3, 2, PNG_COLOR_TYPE_RGB_ALPHA, Bytes(24, 9));
    Bytes noSignature = rgba;
    noSignature[1] = 'Q';
    const struct Case {
        const char* what;
        Bytes png;
        bool read;
        bool alpha;
    } cases[] = {
        {"rgba", rgba, true, true},
        {"rgb", MakePng(2, 3, PNG_COLOR_TYPE_RGB, Bytes(18, 9)), true, false},
        {"grey", MakePng(4, 1, PNG_COLOR_TYPE_GRAY, Bytes(4, 7)), true, false},
        {"grey alpha", MakePng(1, 4, PNG_COLOR_TYPE_GRAY_ALPHA, Bytes(8, 7)), true, true},
        {"grey with a tRNS colour", MakeKeyedGreyPng(), true, true},
        {"palette", MakePng(2, 2, PNG_COLOR_TYPE_PALETTE, {0, 1, 1, 0}, {{1, 2, 3}, {4, 5, 6}}), false, false},
        {"cut inside IHDR", Bytes(rgba.begin(), rgba.begin() + 20), false, false},
        {"no signature", noSignature, false, false},
    };
    for (const Case& c : cases) {
        DecodedImage header, whole;
        ASSERT_EQ(ReadPngTrueColorHeader(c.png.data(), c.png.size(), &header), c.read) << c.what;
        if (!c.read)
            continue;
        EXPECT_EQ(header.alphaValid, c.alpha) << c.what;
        EXPECT_TRUE(header.frames.empty()) << c.what;
        ASSERT_TRUE(DecodePng(c.png.data(), c.png.size(), &whole)) << c.what;
        EXPECT_EQ(header.width, whole.width) << c.what;
        EXPECT_EQ(header.height, whole.height) << c.what;
        EXPECT_EQ(header.alphaValid, whole.alphaValid) << c.what;
        EXPECT_FALSE(whole.transparent) << c.what;
    }
}

TEST(ImageDecoderTest, RefusedAndBrokenFiles)
{
    const Bytes junk{'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    DecodedImage image;
    for (int format :
         {CXIMAGE_FORMAT_TIF, CXIMAGE_FORMAT_MNG, CXIMAGE_FORMAT_PCX, CXIMAGE_FORMAT_WBMP, CXIMAGE_FORMAT_WMF, 99})
        EXPECT_EQ(DecodeImageFromMemory(junk.data(), junk.size(), format, &image), ImageDecodeResult::Unsupported);
    for (int format :
         {CXIMAGE_FORMAT_GIF, CXIMAGE_FORMAT_PNG, CXIMAGE_FORMAT_JPG, CXIMAGE_FORMAT_BMP, CXIMAGE_FORMAT_ICO})
        EXPECT_EQ(DecodeImageFromMemory(junk.data(), junk.size(), format, &image), ImageDecodeResult::Failed);
    // A palette PNG cut in the middle of its data.
    const Bytes png = MakePng(2, 2, PNG_COLOR_TYPE_PALETTE, {0, 1, 1, 0}, {{1, 2, 3}, {4, 5, 6}});
    EXPECT_EQ(DecodeImageFromMemory(png.data(), png.size() - 20, CXIMAGE_FORMAT_PNG, &image),
              ImageDecodeResult::Failed);
    EXPECT_TRUE(image.frames.empty());
    const Bytes gif = MakeGif({1, 2}, false);
    EXPECT_EQ(DecodeImageFromMemory(gif.data(), gif.size() / 2, CXIMAGE_FORMAT_GIF, &image), ImageDecodeResult::Failed);
}

} // namespace

namespace {

void Put16(Bytes& b, uint32_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)}); }
void Put32(Bytes& b, uint32_t v) { Put16(b, v & 0xFFFF), Put16(b, v >> 16); }

// An icon file of one entry holding `image`.
Bytes MakeIco(const Bytes& image)
{
    Bytes ico;
    Put16(ico, 0), Put16(ico, 1), Put16(ico, 1);
    ico.insert(ico.end(), {2, 2, 0, 0});
    Put16(ico, 1), Put16(ico, 32), Put32(ico, uint32_t(image.size())), Put32(ico, 22);
    ico.insert(ico.end(), image.begin(), image.end());
    return ico;
}

// A 2 x 2 bitmap of `bits` per pixel: header, palette, rows (bottom-up) and AND mask.
Bytes MakeDib(uint32_t bits, const Bytes& palette, const Bytes& rows, const Bytes& mask)
{
    Bytes dib;
    Put32(dib, 40), Put32(dib, 2), Put32(dib, 4), Put16(dib, 1), Put16(dib, bits);
    Put32(dib, 0), Put32(dib, 0), Put32(dib, 0), Put32(dib, 0), Put32(dib, uint32_t(palette.size() / 4)), Put32(dib, 0);
    dib.insert(dib.end(), palette.begin(), palette.end());
    dib.insert(dib.end(), rows.begin(), rows.end());
    dib.insert(dib.end(), mask.begin(), mask.end());
    return dib;
}

TEST(ImageDecoderTest, IconsGiveOneTrueColorFrame)
{
    // 32 bits with alpha: rows bottom-up, the bottom row first.
    const Bytes rows32{1, 2, 3, 10, 4, 5, 6, 20, 7, 8, 9, 30, 11, 12, 13, 40};
    const Bytes mask{0, 0, 0, 0, 0, 0, 0, 0};
    const Bytes ico32 = MakeIco(MakeDib(32, {}, rows32, mask));
    DecodedImage image;
    ASSERT_EQ(DecodeImageFromMemory(ico32.data(), ico32.size(), CXIMAGE_FORMAT_ICO, &image), ImageDecodeResult::Ok);
    EXPECT_TRUE(image.alphaValid);
    EXPECT_EQ(image.frames[0].pixels, (Bytes{7, 8, 9, 30, 11, 12, 13, 40, 1, 2, 3, 10, 4, 5, 6, 20}));

    // 4 bits: indices 1 0 / 0 1 with a mask that clears the top-left pixel.
    const Bytes palette{0, 0, 0, 0, 200, 100, 50, 0};
    const Bytes rows4{0x01, 0, 0, 0, 0x10, 0, 0, 0}; // bottom row: 0 1; top row: 1 0
    const Bytes mask4{0, 0, 0, 0, 0x80, 0, 0, 0};    // top row, first pixel
    const Bytes ico4 = MakeIco(MakeDib(4, palette, rows4, mask4));
    ASSERT_EQ(DecodeImageFromMemory(ico4.data(), ico4.size(), CXIMAGE_FORMAT_ICO, &image), ImageDecodeResult::Ok);
    EXPECT_EQ(image.frames[0].pixels, (Bytes{200, 100, 50, 0, 0, 0, 0, 255, 0, 0, 0, 255, 200, 100, 50, 255}));

    // An embedded PNG.
    const Bytes ico = MakeIco(MakePng(1, 1, PNG_COLOR_TYPE_RGB_ALPHA, {1, 2, 3, 4}));
    ASSERT_EQ(DecodeImageFromMemory(ico.data(), ico.size(), CXIMAGE_FORMAT_ICO, &image), ImageDecodeResult::Ok);
    EXPECT_EQ(image.frames[0].pixels, (Bytes{3, 2, 1, 4}));

    // Cut short: the mask is missing.
    EXPECT_EQ(DecodeImageFromMemory(ico32.data(), ico32.size() - 8, CXIMAGE_FORMAT_ICO, &image),
              ImageDecodeResult::Failed);
}

} // namespace
