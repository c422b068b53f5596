/*
 * Checks a pool allocator by its chunk count, its byte totals and the addresses it hands out. The
 * reserved and used totals are global, so the tests note them beforehand and compare differences.
 * The expected sizes follow from 8 bytes in front of each payload and from payloads rounded up to
 * a multiple of eight.
 */
#include "engine/util/MemPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

TEST(MemPool, FirstChunkAndSplitMatchTheRecordSizes)
{
    const int64_t reserved = GetMemReservedBytes();
    const int64_t used = GetMemUsedBytes();
    MemPool pool;
    // 64 records of 16 + 8 bytes make a chunk of 1,536.
    pool.Init(16, 64);
    EXPECT_EQ(pool.GetChunkCount(), 1u);
    EXPECT_EQ(pool.GetTotalBytes(), 1536u);
    EXPECT_EQ(GetMemReservedBytes() - reserved, 1536);

    // The first block holds 1,528 payload bytes: 16 for the record, and 8 + 1,504 behind it.
    BYTE* a = static_cast<BYTE*>(pool.Alloc(16));
    ASSERT_TRUE(a);
    EXPECT_EQ(GetMemUsedBytes() - used, 16);
    BYTE* b = static_cast<BYTE*>(pool.Alloc(1504));
    EXPECT_EQ(b, a + 16 + 8);
    EXPECT_EQ(pool.GetChunkCount(), 1u);
    // The chunk is now full: the next allocation needs a chunk of its own.
    EXPECT_TRUE(pool.Alloc(8));
    EXPECT_EQ(pool.GetChunkCount(), 2u);

    pool.Destroy();
    EXPECT_EQ(GetMemReservedBytes(), reserved);
    EXPECT_EQ(GetMemUsedBytes(), used);
}

TEST(MemPool, FreedBlocksAreReusedAtOnce)
{
    MemPool pool;
    pool.Init(24, 8);
    void* a = pool.Alloc(24);
    void* b = pool.Alloc(24);
    pool.Free(a);
    EXPECT_EQ(pool.Alloc(24), a);
    pool.Free(b);
    pool.Free(a);
    // Last freed first.
    EXPECT_EQ(pool.Alloc(24), a);
    EXPECT_EQ(pool.Alloc(24), b);
}

TEST(MemPool, BlocksAreEightByteAlignedAndSizesRoundUp)
{
    MemPool pool;
    pool.Init(13, 16);
    const int64_t used = GetMemUsedBytes();
    void* blocks[10];
    for (void*& block : blocks) {
        block = pool.Alloc(13);
        ASSERT_TRUE(block);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 8, 0u);
        // Filling the whole requested size would upset the frees below if blocks overlapped.
        std::memset(block, 0xAB, 13);
    }
    // 13 rounds up to 16, and the 8 bytes in front of a block do not count as used.
    EXPECT_EQ(GetMemUsedBytes() - used, 10 * 16);
    for (void* block : blocks)
        pool.Free(block);
    EXPECT_EQ(GetMemUsedBytes(), used);
}

TEST(MemPool, LargeAllocationsGetTheirOwnChunkAndChunksDouble)
{
    MemPool pool;
    pool.Init(16, 64); // chunks of 1,536
    const int64_t reserved = GetMemReservedBytes();
    // 4,000 + 8 bytes exceed a regular chunk, so this one is made to measure.
    ASSERT_TRUE(pool.Alloc(4000));
    EXPECT_EQ(GetMemReservedBytes() - reserved, 4008);
    ASSERT_TRUE(pool.Alloc(1528)); // fills the first chunk
    ASSERT_TRUE(pool.Alloc(16));   // a new chunk of twice the former size
    // Doubling starts from the regular 1,536 bytes, not from the 4,008 of the large chunk.
    EXPECT_EQ(GetMemReservedBytes() - reserved, 4008 + 3072);
    EXPECT_EQ(pool.GetChunkCount(), 3u);
}

TEST(MemPool, ResetFreesEverythingAndForeignPointersAreIgnored)
{
    MemPool pool;
    EXPECT_EQ(pool.Alloc(8), nullptr); // no chunk yet
    pool.Init(16, 4);
    const int64_t used = GetMemUsedBytes();
    void* first = pool.Alloc(16);
    pool.Alloc(16);
    int outside = 0;
    // A stack address lies in no chunk, so the used total stays at 2 x 16.
    pool.Free(&outside);
    EXPECT_EQ(GetMemUsedBytes() - used, 32);
    pool.Reset();
    EXPECT_EQ(GetMemUsedBytes(), used);
    EXPECT_EQ(pool.GetFreeBytes(), pool.GetTotalBytes());
    // After Reset the chunk is handed out from its start again, so pointers from before must no
    // longer be used.
    EXPECT_EQ(pool.Alloc(16), first);
    EXPECT_EQ(pool.Alloc(0xFFFFFFF0u), nullptr);
}
