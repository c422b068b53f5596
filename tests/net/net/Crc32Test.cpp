#include "net/Crc32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <vector>

TEST(Crc32, StandardCheckValueAndEmptyInput)
{
    CCrc32 crc;
    EXPECT_EQ(crc.Compute("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(crc.Compute("", 0), 0u);
    EXPECT_EQ(crc.Compute(nullptr, 5), 0u);
    EXPECT_EQ(crc.Compute("a", 1), 0xE8B7BE43u);
}

TEST(Crc32, TableIsTheReflectedPolynomialTable)
{
    CCrc32 crc;
    EXPECT_EQ(crc.TableEntry(0), 0u);
    EXPECT_EQ(crc.TableEntry(1), 0x77073096u);
    EXPECT_EQ(crc.TableEntry(255), 0x2D02EF8Du);
    // Entry i: the reflection of the division of the reflected byte shifted to the top.
    for (int i = 0; i < 256; ++i) {
        uint32_t value = CCrc32::Reflect(static_cast<uint32_t>(i), 8) << 24;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 0x80000000u) ? (value << 1) ^ 0x04C11DB7u : value << 1;
        EXPECT_EQ(crc.TableEntry(static_cast<uint8_t>(i)), CCrc32::Reflect(value, 32)) << i;
    }
    EXPECT_EQ(CCrc32::Reflect(0x1, 4), 0x8u);
    EXPECT_EQ(CCrc32::Reflect(0xF0, 8), 0x0Fu);
}

// Both ways through the bytes against zlib on every length around the folding thresholds,
// at every alignment, and on a frame-sized and a large buffer, including continued updates.
TEST(Crc32, TableAndFoldingMatchZlib)
{
    std::mt19937 random(7);
    std::vector<uint8_t> data(70000);
    for (uint8_t& b : data)
        b = static_cast<uint8_t>(random());

    std::vector<size_t> lengths;
    for (size_t n = 0; n <= 300; ++n)
        lengths.push_back(n);
    lengths.insert(lengths.end(), {4060, 65536, 69990});

    for (size_t offset = 0; offset < 8; ++offset) {
        for (size_t n : lengths) {
            const uint8_t* p = data.data() + offset;
            uint32_t expected = static_cast<uint32_t>(crc32(0, p, static_cast<uInt>(n)));
            EXPECT_EQ(~Crc32UpdateByTable(0xFFFFFFFF, p, n), expected) << "table, length " << n;
            if (Crc32HasClmul()) {
                EXPECT_EQ(~Crc32UpdateByClmul(0xFFFFFFFF, p, n), expected) << "folding, length " << n;
            }
            if (n) {
                EXPECT_EQ(CCrc32().Compute(p, n), expected);
            }
        }
    }

    CCrc32 crc;
    uint32_t running = 0xFFFFFFFF;
    crc.Update(data.data(), 1000, running);
    crc.Update(data.data() + 1000, 3060, running);
    EXPECT_EQ(~running, static_cast<uint32_t>(crc32(0, data.data(), 4060)));
}
