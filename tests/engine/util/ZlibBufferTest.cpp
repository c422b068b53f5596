/*
 * Checks that data survives packing and unpacking and that bad input is refused. CompressBuffer
 * stores the packed size through its pointer. UncompressBuffer reads the expected size through its
 * pointer and replaces it with the length that came out, or with 0 on failure, so the variable
 * must be set again before each call.
 */
#include "engine/util/ZlibBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<BYTE> RandomBytes(size_t n)
{
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<BYTE> bytes(n);
    for (BYTE& b : bytes)
        b = static_cast<BYTE>(random());
    return bytes;
}

} // namespace

TEST(ZlibBuffer, RoundTripsCompressibleRandomAndEmptyData)
{
    const std::vector<std::vector<BYTE>> inputs = {
        std::vector<BYTE>(5000, 'a'),
        RandomBytes(3000),
        RandomBytes(1),
        std::vector<BYTE>{},
    };
    for (const auto& input : inputs) {
        DWORD packedSize = 0;
        std::unique_ptr<BYTE[]> packed = CompressBuffer(&packedSize, input.data(), static_cast<DWORD>(input.size()));
        ASSERT_TRUE(packed) << input.size();
        if (input.size() == 3000) {
            EXPECT_GT(packedSize, 3000u); // random data grows a little
        }
        DWORD size = static_cast<DWORD>(input.size());
        std::unique_ptr<BYTE[]> unpacked = UncompressBuffer(&size, packed.get(), packedSize);
        // Empty input gives a buffer as well, so null stands for failure and not for "no data".
        ASSERT_TRUE(unpacked) << input.size();
        ASSERT_EQ(size, input.size());
        EXPECT_TRUE(std::equal(input.begin(), input.end(), unpacked.get()));
    }
}

TEST(ZlibBuffer, UncompressRefusesBadInputAndHugeSizes)
{
    const std::vector<BYTE> input(1000, 'q');
    DWORD packedSize = 0;
    std::unique_ptr<BYTE[]> packed = CompressBuffer(&packedSize, input.data(), 1000);
    ASSERT_TRUE(packed);

    // The first case is one byte short of the 1,000 that come out. The last has intact data and is
    // refused for its expected size alone.
    const struct {
        const char* what;
        DWORD expected;
        DWORD inputSize;
        bool corrupt;
    } cases[] = {
        {"expected too small", 999, packedSize, false},
        {"cut short", 1000, packedSize / 2, false},
        {"corrupt", 1000, packedSize, true},
        {"beyond the bound", kMaxUncompressedSize + 1, packedSize, false},
    };
    for (const auto& c : cases) {
        // Each case works on its own copy, so the flipped byte does not reach the next one.
        std::vector<BYTE> data(packed.get(), packed.get() + packedSize);
        if (c.corrupt)
            data[0] ^= 0xFF;
        DWORD size = c.expected;
        EXPECT_FALSE(UncompressBuffer(&size, data.data(), c.inputSize)) << c.what;
        EXPECT_EQ(size, 0u) << c.what;
    }

    // A larger expected size is fine: the length reports what came out.
    DWORD size = 5000;
    std::unique_ptr<BYTE[]> roomy = UncompressBuffer(&size, packed.get(), packedSize);
    ASSERT_TRUE(roomy);
    EXPECT_EQ(size, 1000u);
    // A zero follows the data that came out, not just the end of the expected 5,000 bytes.
    EXPECT_EQ(roomy[1000], 0);
}
