/*
 * Checks a growable byte buffer that keeps a zero byte behind its data and a cursor that stays
 * between the start and the end of the data. Each test fills a buffer of its own and compares
 * capacity, pointers and the totals that Write returns.
 */
#include "engine/util/ByteBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

TEST(ByteBuffer, GrowsSoThatOneByteStaysSpare)
{
    // The capacity must stay above the length: 31 bytes and the spare one just fit 32, while 32
    // bytes already need 64.
    const struct {
        int32_t bytes;
        int32_t capacity;
    } cases[] = {{31, 32}, {32, 64}, {100, 128}, {127, 128}, {128, 256}};
    for (const auto& c : cases) {
        ByteBuffer buffer;
        const std::vector<BYTE> data(c.bytes, 0x5A);
        EXPECT_EQ(buffer.Write(data.data(), c.bytes), c.bytes);
        EXPECT_EQ(buffer.GetCapacity(), c.capacity) << c.bytes;
        EXPECT_EQ(std::memcmp(buffer.GetData(), data.data(), data.size()), 0);
        EXPECT_EQ(buffer.GetData()[c.bytes], 0);
    }
}

TEST(ByteBuffer, PointersStopOnePastTheData)
{
    ByteBuffer buffer;
    buffer.Write("abcd", 4);
    EXPECT_EQ(buffer.GetPtrAt(4), buffer.GetData() + 4);
    EXPECT_EQ(buffer.GetPtrAt(5), nullptr);
    EXPECT_EQ(buffer.GetPtrAt(-1), nullptr);
    EXPECT_EQ(buffer.Seek(100), buffer.GetData() + 4);
    // The cursor stands at 4, so going back 10 moves it only 4; the result is the distance really
    // moved.
    EXPECT_EQ(buffer.Skip(-10), -4);
    EXPECT_EQ(buffer.GetCursor(), buffer.GetData());
    EXPECT_EQ(buffer.Skip(10), 4);
    EXPECT_EQ(buffer.GetCursor(), buffer.GetData() + 4);
}

TEST(ByteBuffer, WriteAfterSeekOverwritesAndStillCounts)
{
    ByteBuffer buffer;
    buffer.Write("abcdef", 6);
    buffer.Seek(1);
    EXPECT_EQ(buffer.Write("XY", 2), 8);
    EXPECT_EQ(std::memcmp(buffer.GetData(), "aXYdef", 6), 0);
    // A write that grows the block goes to the end of the data.
    const std::vector<BYTE> big(40, 'z');
    buffer.Seek(0);
    // 8 + 40 = 48 bytes do not fit the block, so the data lands at offset 8 although the cursor is
    // at 0.
    EXPECT_EQ(buffer.Write(big.data(), 40), 48);
    EXPECT_EQ(buffer.GetData()[0], 'a');
    EXPECT_EQ(buffer.GetData()[8], 'z');
    EXPECT_EQ(buffer.Write("q", -1), 48);
    buffer.Clear();
    EXPECT_EQ(buffer.GetLength(), 0);
    EXPECT_EQ(buffer.GetCursor(), buffer.GetData());
    EXPECT_EQ(buffer.GetData()[0], 0);
}
