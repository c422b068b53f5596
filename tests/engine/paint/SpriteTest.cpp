/*
 * Checks sprite queries and frame stepping against tiny hand-built images, then the copying,
 * freeing and cutting of image records. The sprite tests share a fixture whose record holds the
 * image while the sprite refers to it by address, so later edits to the record, such as durations
 * or a new serial, show through the sprite. The record tests use no sprite and free what they
 * build themselves.
 */
#include <gtest/gtest.h>

#include "engine/modules/paint/ImageRecord.h"
#include "engine/modules/paint/Sprite.h"
#include "tests/engine/paint/PaintTestImages.h"

namespace {

struct SpriteFixture : testing::Test {
    ImageRecord record{};
    Sprite sprite;

    // The serial must be set before SetRef, because the reference remembers it: changing it to 8
    // later makes IsValid return 0. Call this once per test, as the destructor frees just the
    // record held last.
    void Point(ImageRecord r)
    {
        record = r;
        record.serial = 7;
        sprite.SetRef(WholeImageRef(&record));
    }
    ~SpriteFixture() override { FreeImageRecord(&record); }
};

TEST_F(SpriteFixture, EmptyHandleAnswersZero)
{
    EXPECT_EQ(sprite.IsValid(), 0);
    EXPECT_EQ(sprite.GetColorKey(), NO_COLOR_KEY);
    EXPECT_EQ(sprite.GetFrameCount(), 0);
    EXPECT_EQ(sprite.SetFrame(3), 0u);
    EXPECT_EQ(sprite.SetFrameByTime(10, 2), 2u);
    EXPECT_EQ(sprite.IsOpaqueAt(0, 0), 0);
    EXPECT_EQ(sprite.GetPixelColor(0, 0), 0u);
}

TEST_F(SpriteFixture, FramesAndDurations)
{
    Point(TrueColorImage(1, 1, {0xFF000000, 0xFF000001, 0xFF000002}, 3));
    SetDurations(&record, {10, 20, 30});
    EXPECT_EQ(sprite.IsValid(), 1);
    EXPECT_EQ(sprite.SetFrame(5), 30u); // 5 mod 3 = 2
    EXPECT_EQ(sprite.GetFrame(), 2);
    EXPECT_TRUE(record.flags & IMAGE_CHANGED);
    EXPECT_EQ(sprite.GetTotalDuration(), 60u);
    // Steps from the last frame, 2, back to 0 and returns the duration of frame 0.
    EXPECT_EQ(sprite.NextFrame(), 10u);
    EXPECT_EQ(sprite.GetFrame(), 0);
    // t equal to the total wraps to 0: frame s when its duration is not 0.
    sprite.SetFrame(1);
    EXPECT_EQ(sprite.SetFrameByTime(60, 2), 30u);
    EXPECT_EQ(sprite.GetFrame(), 2);
    EXPECT_EQ(sprite.SetFrameByTime(61, 2), 2u); // already showing frame 2
    // Moves off frame 2 first, since a call that lands on the current frame returns its second
    // argument instead of a duration. Then 35 - 10 - 20 leaves 5, inside frame 2, which lasts 30.
    sprite.SetFrame(0);
    EXPECT_EQ(sprite.SetFrameByTime(35, 0), 30u);
    EXPECT_EQ(sprite.GetFrame(), 2);
    record.serial = 8;
    EXPECT_EQ(sprite.IsValid(), 0);
}

TEST_F(SpriteFixture, SingleFrameKeepsFrameZero)
{
    Point(TrueColorImage(1, 1, {0xFF000000}));
    EXPECT_EQ(sprite.SetFrame(4), 0u);
    EXPECT_EQ(sprite.GetFrame(), 0);
    EXPECT_EQ(sprite.NextFrame(), 0u);
}

TEST_F(SpriteFixture, TrueColorPixelQueries)
{
    // The first pixel has alpha 0x80, R 3, G 2 and B 1; the second is white with alpha 0, so it is
    // not opaque.
    Point(TrueColorImage(2, 1, {0x80030201, 0x00FFFFFF}));
    EXPECT_EQ(sprite.IsOpaqueAt(0, 0), 1);
    EXPECT_EQ(sprite.IsOpaqueAt(1, 0), 0);
    EXPECT_EQ(sprite.IsOpaqueAt(2, 0), 0); // x = width
    EXPECT_EQ(sprite.IsOpaqueAt(-1, 0), 0);
    EXPECT_EQ(sprite.GetPixelAlpha(0, 0), 0x80);
    EXPECT_EQ(sprite.GetPixelColor(0, 0), 0x010203u); // R | G << 8 | B << 16
    EXPECT_EQ(sprite.GetPixelAlpha(5, 5), 0);         // outside the pixels
}

TEST_F(SpriteFixture, PalettePixelQueries)
{
    Point(PaletteImage(2, 1, {0, 1}, {1, 2, 3, 9, 9, 9}, 1));
    EXPECT_EQ(sprite.GetPixelColor(0, 0), 1u + 2u * 256 + 3u * 65536);
    EXPECT_EQ(sprite.GetPixelAlpha(1, 0), 0); // the key
    EXPECT_EQ(sprite.GetPixelAlpha(0, 0), 255);
    EXPECT_EQ(sprite.IsOpaqueAt(1, 0), 0);
    EXPECT_EQ(sprite.IsOpaqueAt(0, 0), 1);
}

TEST_F(SpriteFixture, TwoBytePaletteUsesItsAlpha)
{
    // The pixels are index and alpha pairs, (0, 0) and (1, 200), and the key is index 1.
    Point(PaletteImage(2, 1, {0, 0, 1, 200}, {1, 2, 3, 4, 5, 6}, 1, IMAGE_ALPHA));
    EXPECT_EQ(sprite.IsOpaqueAt(0, 0), 0);      // alpha 0
    EXPECT_EQ(sprite.IsOpaqueAt(1, 0), 0);      // the key
    EXPECT_EQ(sprite.GetPixelAlpha(1, 0), 200); // the key is not consulted
}

TEST(ImageRecordTest, CopyWithoutPixelsOwnsPaletteAndDurations)
{
    ImageRecord source = PaletteImage(1, 2, {0, 1}, {1, 2, 3, 4, 5, 6}, 256, 0, 2);
    SetDurations(&source, {5, 6});
    source.serial = 9;
    // Values other than 1 and 0, so that a reset in the copy can be told from plain copying.
    source.framesPerRow = 3;
    source.addedAt = 77;
    ImageRecord copy{};
    CopyImageRecord(&source, &copy, false);
    EXPECT_EQ(copy.pixels, nullptr);
    EXPECT_EQ(copy.byteSize, 0u);
    ASSERT_NE(copy.palette, nullptr);
    EXPECT_NE(copy.palette, source.palette);
    EXPECT_EQ(copy.palette[3], 4);
    ASSERT_NE(copy.durations, nullptr);
    EXPECT_NE(copy.durations, source.durations);
    EXPECT_EQ(copy.durations[1], 6u);
    EXPECT_EQ(copy.serial, 9u);
    EXPECT_EQ(copy.framesPerRow, 1u);
    EXPECT_EQ(copy.addedAt, 0u);
    FreeImageRecord(&copy);
    EXPECT_EQ(copy.palette, nullptr);
    EXPECT_EQ(copy.flags, 0u);
    FreeImageRecord(&source);
    FreeImageRecord(nullptr);
}

TEST(ImageRecordTest, CutFrameOfGrid)
{
    // Two frames of 2 x 1 side by side: frame 1 is the right half.
    ImageRecord grid = TrueColorImage(2, 1, {1, 2, 3, 4}, 2, IMAGE_DURATIONS);
    grid.framesPerRow = 2;
    ImageRecord out;
    // A grid row holds 4 pixels, so frame 1 starts at pixel 2 and takes 2 x 1 x 4 = 8 bytes.
    ASSERT_TRUE(CutImageFrame(&out, &grid, 1));
    EXPECT_EQ(out.frameCount, 1);
    EXPECT_EQ(out.byteSize, 8u);
    EXPECT_EQ(out.flags & IMAGE_DURATIONS, 0u);
    uint32_t px[2];
    std::memcpy(px, out.pixels, 8);
    EXPECT_EQ(px[0], 3u);
    EXPECT_EQ(px[1], 4u);
    FreeImageRecord(&out);
    EXPECT_FALSE(CutImageFrame(&out, &grid, 5)); // beyond the pixels
    FreeImageRecord(&grid);
}

} // namespace
