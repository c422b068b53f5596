#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/modules/paint/PpsCodec.h"
#include "engine/modules/paint/PpsFormat.h"
#include "engine/modules/paint/PpsPlanes.h"
#include "engine/util/EngineFiles.h"
#include "tests/engine/paint/PaintTestImages.h"
#include "tests/engine/util/TestFolder.h"

namespace {

using Bytes = std::vector<uint8_t>;

TEST(PpsRleTest, Blocks)
{
    const Bytes mixed{5, 5, 5, 7};
    EXPECT_EQ(PpsRleBytes(mixed.data(), 4), (Bytes{0x0C, 5, 0x05, 7}));
    const Bytes hundred(100, 9);
    EXPECT_EQ(PpsRleBytes(hundred.data(), 100), (Bytes{0x92, 1, 9}));
    // Two runs of different values are two repeat blocks; singles between them one literal.
    const Bytes runs{1, 1, 2, 3, 4, 4};
    EXPECT_EQ(PpsRleBytes(runs.data(), 6), (Bytes{0x08, 1, 0x09, 2, 3, 0x08, 4}));
}

TEST(PpsRleTest, LongRunIsCut)
{
    const Bytes units(20000 * 3, 0xAB);
    const Bytes coded = PpsRleColors(units.data(), 20000);
    // 16383 = 63 | 255 << 6 and 3617 = 33 | 56 << 6, both in the two-byte form.
    EXPECT_EQ(coded, (Bytes{0xFE, 255, 0xAB, 0xAB, 0xAB, 0x86, 56, 0xAB, 0xAB, 0xAB}));
    Bytes back(units.size());
    ASSERT_TRUE(PpsRleDecode(coded.data(), coded.size(), 3, back.data(), back.size()));
    EXPECT_EQ(back, units);
}

TEST(PpsRleTest, DecoderRejectsBadData)
{
    uint8_t out[4];
    const struct {
        Bytes data;
        uint32_t unit;
    } cases[] = {
        {{0x05}, 1},       // literal without its unit
        {{0x0E, 1}, 1},    // a two-byte repeat of 67 overruns 4 bytes
        {{0x14, 1}, 1},    // repeat of 5 overruns 4 bytes
        {{0x02}, 1},       // second length byte missing
        {{0x04, 1, 2}, 3}, // repeat unit of 3 bytes cut short
        {{}, 1},           // nothing at all
    };
    for (const auto& c : cases)
        EXPECT_FALSE(PpsRleDecode(c.data.data(), c.data.size(), c.unit, out, 4));
}

ImageRecord Decode(const Bytes& file, uint32_t* size)
{
    ImageRecord out{};
    *size = PpsDecode(file.data(), file.size(), &out);
    return out;
}

void ExpectSamePixels(const ImageRecord& a, const ImageRecord& b)
{
    ASSERT_EQ(a.byteSize, b.byteSize);
    EXPECT_EQ(std::memcmp(a.pixels, b.pixels, a.byteSize), 0);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.frameCount, b.frameCount);
    EXPECT_EQ(a.flags, b.flags);
    EXPECT_EQ(a.colorKey, b.colorKey);
}

// Round trips of every mode that stores planes, for each pixel layout.
TEST(PpsCodecTest, RoundTripEveryMode)
{
    std::vector<uint32_t> argb;
    for (int i = 0; i < 3 * 40 * 3; ++i)
        argb.push_back(i % 7 == 0 ? 0x00000000 : 0x80000000u | uint32_t(i / 5) * 0x010203);
    std::vector<uint8_t> indices, indexAlpha;
    for (int i = 0; i < 40 * 3 * 2; ++i)
        indices.push_back(uint8_t(i / 3 % 4));
    for (int i = 0; i < 40 * 3 * 2; ++i)
        indexAlpha.push_back(i % 2 ? uint8_t(i) : uint8_t(i / 6 % 4));
    const Bytes palette{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

    for (uint8_t mode : {PPS_MODE_RAW, PPS_MODE_RLE, PPS_MODE_RLE_ZLIB, PPS_MODE_ZLIB, PPS_MODE_BEST}) {
        SCOPED_TRACE(int(mode));
        ImageRecord images[] = {
            TrueColorImage(40, 3, argb, 3, IMAGE_ALPHA | IMAGE_TRANSPARENT | IMAGE_ANCHOR),
            PaletteImage(40, 3, indices, palette, 2, IMAGE_TRANSPARENT, 2),
            PaletteImage(40, 3, indexAlpha, palette, 256, IMAGE_ALPHA),
        };
        images[0].anchorX = -5;
        images[0].anchorY = 300;
        SetDurations(&images[0], {10, 20, 30});
        for (ImageRecord& image : images) {
            const Bytes file = PpsEncode(image, nullptr, mode);
            ASSERT_FALSE(file.empty());
            uint32_t fileSize;
            std::memcpy(&fileSize, file.data() + 24, 4);
            EXPECT_EQ(fileSize, file.size());
            uint32_t size;
            ImageRecord back = Decode(file, &size);
            EXPECT_EQ(size, image.byteSize);
            ExpectSamePixels(back, image);
            if (image.flags & IMAGE_PALETTE) {
                EXPECT_EQ(std::memcmp(back.palette, image.palette, 12), 0);
            }
            FreeImageRecord(&back);
        }
        uint32_t size;
        ImageRecord back = Decode(PpsEncode(images[0], nullptr, mode), &size);
        EXPECT_EQ(back.anchorX, -5);
        EXPECT_EQ(back.anchorY, 300);
        ASSERT_NE(back.durations, nullptr);
        EXPECT_EQ(back.durations[2], 30u);
        FreeImageRecord(&back);
        for (ImageRecord& image : images)
            FreeImageRecord(&image);
    }
}

TEST(PpsCodecTest, TrueColorWithoutAlphaDecodesOpaque)
{
    ImageRecord image = TrueColorImage(2, 2, {0x00112233, 0x00112233, 0x7F445566, 0x00000000});
    const Bytes file = PpsEncode(image, nullptr, PPS_MODE_BEST);
    PpsFrameRecord frame;
    std::memcpy(&frame, file.data() + sizeof(PpsHeader), sizeof frame);
    EXPECT_TRUE(frame.coding == PPS_CODING_RLE || frame.coding == PPS_CODING_ZLIB);
    EXPECT_EQ(frame.part2Size, 0u);
    EXPECT_EQ(frame.duration, 0u);
    uint32_t size;
    ImageRecord back = Decode(file, &size);
    ASSERT_EQ(size, 16u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(back.pixels[i * 4 + 3], 255);
    EXPECT_EQ(back.pixels[8], 0x66);
    FreeImageRecord(&back);
    FreeImageRecord(&image);
}

TEST(PpsCodecTest, IdenticalFramesCodeAsDelta)
{
    std::vector<uint32_t> argb;
    for (int i = 0; i < 64; ++i)
        argb.push_back(0xFF000000u | uint32_t(i * 2654435761u >> 8));
    std::vector<uint32_t> twice = argb;
    twice.insert(twice.end(), argb.begin(), argb.end());
    ImageRecord image = TrueColorImage(8, 8, twice, 2, IMAGE_ALPHA);
    SetDurations(&image, {1, 2});
    const Bytes file = PpsEncode(image, nullptr, PPS_MODE_BEST);
    PpsFrameRecord first, second;
    std::memcpy(&first, file.data() + 32, 20);
    std::memcpy(&second, file.data() + 32 + 20 + first.part1Size + first.part2Size, 20);
    EXPECT_FALSE(first.coding & PPS_CODING_DELTA);
    EXPECT_TRUE(second.coding & PPS_CODING_DELTA);
    EXPECT_EQ(second.duration, 2u);
    uint32_t size;
    ImageRecord back = Decode(file, &size);
    ExpectSamePixels(back, image);
    FreeImageRecord(&back);
    FreeImageRecord(&image);
}

TEST(PpsCodecTest, BlockImagesKeepTheBlockAndKey)
{
    ImageRecord image = TrueColorImage(1, 1, {0xFF010203}, 1, IMAGE_PPS_BLOCK);
    uint8_t block[PPS_BLOCK_SIZE];
    for (uint32_t i = 0; i < PPS_BLOCK_SIZE; ++i)
        block[i] = uint8_t(i);
    const Bytes file = PpsEncode(image, block, PPS_MODE_ZLIB);
    uint32_t size;
    ImageRecord back = Decode(file, &size);
    ASSERT_EQ(size, 4u);
    EXPECT_EQ(back.colorKey, NO_KEY_INDEX); // flag 0x2 without 0x1
    ASSERT_NE(back.palette, nullptr);
    EXPECT_EQ(back.palette[31], 31);
    FreeImageRecord(&back);
    FreeImageRecord(&image);
}

// Malformed files give 0 and leave the record untouched.
TEST(PpsCodecTest, MalformedFiles)
{
    ImageRecord image = TrueColorImage(4, 2, {1, 2, 3, 4, 5, 6, 7, 8}, 1, IMAGE_ALPHA | IMAGE_ANCHOR);
    const Bytes good = PpsEncode(image, nullptr, PPS_MODE_RLE);
    FreeImageRecord(&image);
    auto patched = [&](size_t at, uint32_t value, size_t width = 4) {
        Bytes b = good;
        std::memcpy(b.data() + at, &value, width);
        return b;
    };
    const size_t frame = sizeof(PpsHeader);
    const Bytes cases[] = {
        Bytes(good.begin(), good.begin() + 20),                 // shorter than the header
        patched(0, 'x', 1),                                     // magic
        patched(24, uint32_t(good.size() + 1)),                 // file size past the data
        patched(24, 10),                                        // file size below the header
        Bytes(good.begin(), good.end() - 1),                    // anchor word cut off
        patched(20, 999),                                       // decoded size not the frames'
        patched(8, 0, 2),                                       // no frames
        patched(10, 0xFFFF, 2),                                 // width without pixels behind it
        patched(frame + 8, 0xFFFFFFF0u),                        // part 1 far past the end
        patched(frame + 12, 0x7FFFFFFFu),                       // part 2 past the end
        patched(frame + 16, 4),                                 // frame decoded size
        patched(frame + 20, 0x7E, 1),                           // run-length header that overruns the plane
        patched(3, PPS_MODE_ZLIB, 1),                           // planes that are not zlib data
        patched(4, IMAGE_ALPHA | IMAGE_ANCHOR | IMAGE_PALETTE), // a palette layout the frames do not have
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        ImageRecord out{};
        out.width = 77;
        EXPECT_EQ(PpsDecode(cases[i].data(), cases[i].size(), &out), 0u);
        EXPECT_EQ(out.width, 77);
        EXPECT_EQ(out.pixels, nullptr);
    }
    ImageRecord out{};
    EXPECT_EQ(PpsDecode(good.data(), good.size(), &out), 32u);
    FreeImageRecord(&out);
}

TEST(PpsCodecTest, WriteFile)
{
    TestFolder folder;
    ImageRecord image = TrueColorImage(2, 1, {0xFF010203, 0x80040506}, 1, IMAGE_ALPHA);
    const Bytes file = PpsEncode(image, nullptr, PPS_MODE_BEST);
    FreeImageRecord(&image);
    const std::string path = folder.Path("saved.pps");
    ASSERT_EQ(PpsWriteFile(file, path.c_str()), 1);
    DWORD size = 0;
    std::unique_ptr<BYTE[]> back = ReadWholeFile(path.c_str(), &size);
    ASSERT_TRUE(back);
    EXPECT_EQ(Bytes(back.get(), back.get() + size), file);

    Bytes wrong = file;
    wrong[0] = 'P';
    EXPECT_EQ(PpsWriteFile(wrong, folder.Path("wrong.pps").c_str()), 0);
    EXPECT_EQ(PpsWriteFile(Bytes(file.begin(), file.end() - 1), folder.Path("short.pps").c_str()), 0);
    EXPECT_FALSE(FileExists(folder.Path("wrong.pps").c_str()));
}

} // namespace
