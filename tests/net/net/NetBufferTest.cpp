/*
 * Checks a byte buffer that grows in steps of 1024 and keeps its capacity apart from its size.
 * Bytes are added at either end and taken from the front, and the calls report how many were
 * moved. The capacity matters to callers too, since it decides whether an oversized request is cut
 * or refused.
 */
#include "net/NetBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>

namespace {

std::string Contents(const CNetBuffer& buffer)
{
    return std::string(reinterpret_cast<const char*>(buffer.GetPtr()), buffer.GetSize());
}

} // namespace

TEST(NetBuffer, GrowsInSteps)
{
    CNetBuffer buffer;
    EXPECT_EQ(buffer.Append("", 0), 0u);
    EXPECT_EQ(buffer.GetPtr(), nullptr); // nothing allocated
    EXPECT_EQ(buffer.GetCapacity(), 0u);

    struct Case {
        uint32_t wanted;
        uint32_t capacity;
        uint32_t result;
    };
    // The rows share one buffer, each starting from the capacity the last one left. Reserve
    // returns the new capacity if it grew, else 0: 1025 is rounded up to 2 * 1024, then 100
    // changes nothing.
    const Case cases[] = {{1, 1024, 1024}, {1024, 1024, 0}, {1025, 2048, 2048}, {100, 2048, 0}, {5000, 5120, 5120}};
    for (const Case& c : cases) {
        EXPECT_EQ(buffer.Reserve(c.wanted), c.result) << c.wanted;
        EXPECT_EQ(buffer.GetCapacity(), c.capacity) << c.wanted;
    }
}

TEST(NetBuffer, AppendPrependAndClear)
{
    CNetBuffer buffer;
    std::string big(1500, 'x');
    EXPECT_EQ(buffer.Append(big.data(), 1500), 1500u);
    EXPECT_EQ(buffer.GetCapacity(), 2048u);
    buffer.Clear();
    EXPECT_EQ(buffer.GetSize(), 0u);
    EXPECT_EQ(buffer.GetCapacity(), 2048u);

    buffer.Append("abc", 3);
    EXPECT_EQ(buffer.Prepend("\x01\x02\x03\x04", 4), 4u);
    // The literal is split because "\x04abc" would be read as one long hex escape.
    EXPECT_EQ(Contents(buffer), std::string("\x01\x02\x03\x04"
                                            "abc"));

    CNetBuffer fresh;
    // Clear gives even an unused buffer its first step of storage.
    fresh.Clear();
    EXPECT_EQ(fresh.GetCapacity(), 1024u);
    EXPECT_EQ(fresh.GetSize(), 0u);
}

TEST(NetBuffer, TakingFromTheFront)
{
    CNetBuffer buffer;
    buffer.Append("wxyz", 4);
    char dest[16] = {};
    EXPECT_EQ(buffer.Read(dest, 10), 4u);
    EXPECT_STREQ(dest, "wxyz");
    EXPECT_EQ(buffer.GetSize(), 0u);

    // A request beyond the capacity takes nothing.
    CNetBuffer large;
    // Appending 3000 bytes alone would give 3072; 4096 sets the limit that 5000 exceeds and 4000
    // does not.
    large.Reserve(4096);
    std::string data(3000, 'q');
    data[0] = 'a';
    large.Append(data.data(), 3000);
    EXPECT_EQ(large.Read(dest, 5000), 0u);
    EXPECT_EQ(large.GetSize(), 3000u);
    EXPECT_EQ(large.Consume(5000), 0u);

    EXPECT_EQ(large.Consume(1), 1u);
    EXPECT_EQ(large.GetSize(), 2999u);
    EXPECT_EQ(*large.GetPtr(), 'q');
    EXPECT_EQ(large.Consume(4000), 2999u); // within the capacity: cut to the size
    EXPECT_EQ(large.GetSize(), 0u);
    EXPECT_EQ(large.GetCapacity(), 4096u);
}

TEST(NetBuffer, ImpossibleSizeThrowsAndKeepsContents)
{
    CNetBuffer buffer;
    buffer.Append("abc", 3);
    EXPECT_THROW(buffer.Reserve(UINT32_MAX), std::bad_alloc);
    // In 32 bits 3 + 4294967294 wraps to 1, which would seem to fit, so the sum must be checked
    // before anything is copied.
    EXPECT_THROW(buffer.Append("x", UINT32_MAX - 1), std::bad_alloc);
    EXPECT_EQ(Contents(buffer), "abc");
}
