// pps files byte for byte: header, palette, frame records, planes and anchor word worked out
// by hand from the format, then decoded back.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/modules/paint/PpsCodec.h"
#include "engine/modules/paint/PpsFormat.h"
#include "tests/engine/paint/PaintTestImages.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Three equal pixels B 1, G 2, R 3, alpha 0x80 with an anchor pair, run-length coded.
TEST(PpsLayoutTest, TrueColorWithAlphaAndAnchorInMode3)
{
    ImageRecord image = TrueColorImage(3, 1, {0x80030201, 0x80030201, 0x80030201}, 1, IMAGE_ALPHA | IMAGE_ANCHOR);
    image.anchorX = -2;
    image.anchorY = 7;
    const Bytes expected{
        'p',  'p',  's',  3,                             // magic, mode
        0x28, 0,    0,    0,                             // flags
        1,    0,    3,    0,    1, 0, 0, 0,              // frames, width, height, zero
        0xFF, 0,    0xFF, 0,                             // colour key
        12,   0,    0,    0,                             // decoded size
        62,   0,    0,    0,                             // file size
        0,    0,    0,    0,                             // palette count, zero
        0x04, 0,    0,    0,                             // coding: alpha plane
        0,    0,    0,    0,                             // duration (one frame)
        4,    0,    0,    0,    2, 0, 0, 0, 12, 0, 0, 0, // part sizes, frame size
        0x0C, 1,    2,    3,                             // colours: a repeat of 3
        0x0C, 0x80,                                      // alpha: a repeat of 3
        7,    0,    0xFE, 0xFF,                          // anchor (-2 << 16) | 7
    };
    EXPECT_EQ(PpsEncode(image, nullptr, PPS_MODE_RLE), expected);

    ImageRecord back{};
    ASSERT_EQ(PpsDecode(expected.data(), expected.size(), &back), 12u);
    EXPECT_EQ(std::memcmp(back.pixels, image.pixels, 12), 0);
    EXPECT_EQ(back.anchorX, -2);
    EXPECT_EQ(back.anchorY, 7);
    EXPECT_EQ(back.colorKey, NO_COLOR_KEY);
    FreeImageRecord(&back);
    FreeImageRecord(&image);
}

// Two equal palette frames with display times in mode 6: the first run-length coded, the
// second as a delta of zeros.
TEST(PpsLayoutTest, TimedPaletteFramesInMode6)
{
    ImageRecord image = PaletteImage(4, 1, {0, 1, 1, 1, 0, 1, 1, 1}, {10, 20, 30, 40, 50, 60}, NO_KEY_INDEX, 0, 2);
    SetDurations(&image, {100, 200});
    const Bytes expected{
        'p',  'p', 's', 6, 0x14, 0, 0, 0, 2, 0, 4, 0, 1,  0,  0,  0,  0,    1,
        0,    0,                                                                // no transparent index
        8,    0,   0,   0, 84,   0, 0, 0, 2, 0, 0, 0, 10, 20, 30, 40, 50,   60, // palette R, G, B
        0x11, 0,   0,   0,                                                      // palette frame, run-length
        100,  0,   0,   0, 4,    0, 0, 0, 0, 0, 0, 0, 4,  0,  0,  0,  0x05, 0,
        0x0C, 1,                                                               // a literal 0, a repeat of three 1s
        0x51, 0,   0,   0,                                                     // the same as a delta
        200,  0,   0,   0, 2,    0, 0, 0, 0, 0, 0, 0, 4,  0,  0,  0,  0x10, 0, // four zeros
    };
    EXPECT_EQ(PpsEncode(image, nullptr, PPS_MODE_BEST), expected);

    ImageRecord back{};
    ASSERT_EQ(PpsDecode(expected.data(), expected.size(), &back), 8u);
    EXPECT_EQ(std::memcmp(back.pixels, image.pixels, 8), 0);
    EXPECT_EQ(std::memcmp(back.palette, image.palette, 6), 0);
    ASSERT_NE(back.durations, nullptr);
    EXPECT_EQ(back.durations[0], 100u);
    EXPECT_EQ(back.durations[1], 200u);
    FreeImageRecord(&back);
    FreeImageRecord(&image);
}

// A pps block sits in the palette field whatever the palette count says: copying such a
// record reads the 32 bytes that are there, never paletteCount x 3.
TEST(PpsLayoutTest, CopyingABlockRecordStaysInsideTheBlock)
{
    Bytes file{'p', 'p', 's', 1, 0x06, 0, 0, 0, 1, 0, 1, 0, 1, 0, 0, 0,
               0,   0,   0,   0, 1,    0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}; // 256 palette entries
    for (uint8_t i = 0; i < 32; ++i)
        file.push_back(i);
    const Bytes frame{1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 7};
    file.insert(file.end(), frame.begin(), frame.end());
    file[24] = uint8_t(file.size());
    ImageRecord decoded{};
    ASSERT_EQ(PpsDecode(file.data(), file.size(), &decoded), 1u);
    ASSERT_EQ(decoded.paletteCount, 256);
    EXPECT_EQ(decoded.colorKey, NO_KEY_INDEX);

    ImageRecord copy{};
    CopyImageRecord(&decoded, &copy, true);
    ASSERT_NE(copy.palette, nullptr);
    EXPECT_EQ(std::memcmp(copy.palette, decoded.palette, 30), 0);
    EXPECT_EQ(copy.pixels[0], 7);
    FreeImageRecord(&copy);
    FreeImageRecord(&decoded);
}

} // namespace
