/*
 * Drives the ring from outside, through the capacity, size, count and write index it reports and
 * the order in which Pop hands entries back. Each push carries a running number in p1, so a lost,
 * doubled or reordered entry shows up as a wrong number.
 */
#include "engine/core/MessageRing.h"

#include <gtest/gtest.h>

TEST(MessageRing, HoldsFifteenBeforeGrowingAndKeepsTheOrder)
{
    MessageRing ring;
    for (DWORD i = 0; i < 15; ++i)
        ring.Push(1002, 1016, i, 0);
    EXPECT_EQ(ring.GetCapacity(), 16u);
    // The sixteenth entry doubles the capacity although it was 16 before: with 15 held, one slot
    // was still free.
    ring.Push(1002, 1016, 15, 0);
    EXPECT_EQ(ring.GetCapacity(), 32u);
    EXPECT_EQ(ring.Size(), 16u);
    EngineMessage message;
    for (DWORD i = 0; i < 16; ++i) {
        ASSERT_TRUE(ring.Pop(&message));
        EXPECT_EQ(message.p1, i);
    }
    EXPECT_FALSE(ring.Pop(&message));
}

TEST(MessageRing, GrowingAfterPopsKeepsTheHeldEntriesInOrder)
{
    MessageRing ring;
    EngineMessage message;
    for (DWORD i = 0; i < 10; ++i)
        ring.Push(1, 1, i, 0);
    for (DWORD i = 0; i < 8; ++i)
        ring.Pop(&message);
    // Ten pushes less eight pops leave entries 8 and 9; thirty more make 32, numbered 8 to 39.
    for (DWORD i = 10; i < 40; ++i) // wraps, then grows
        ring.Push(1, 1, i, 0);
    EXPECT_EQ(ring.Size(), 32u);
    for (DWORD i = 8; i < 40; ++i) {
        ASSERT_TRUE(ring.Pop(&message));
        EXPECT_EQ(message.p1, i);
    }
}

TEST(MessageRing, ClearingRestartsAtIndexZero)
{
    MessageRing ring;
    for (DWORD i = 0; i < 20; ++i)
        ring.Push(1, 1, i, 0);
    ring.Clear();
    EXPECT_EQ(ring.Size(), 0u);
    EXPECT_EQ(ring.GetCount(), 0u);
    EXPECT_EQ(ring.GetCapacity(), 32u);
    ring.Push(1, 1, 77, 0);
    EXPECT_EQ(ring.At(0).p1, 77u);
    EXPECT_EQ(ring.GetWriteIndex(), 1u);
}
