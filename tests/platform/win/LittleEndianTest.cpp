/*
 * Checks the little-endian 16- and 32-bit readers and writers against byte tables, at odd offsets
 * as well as even ones.
 */
#include "platform/win/LittleEndian.h"

#include <gtest/gtest.h>

namespace {

// High bytes must not sign-extend, and a field may start at any offset.
TEST(LittleEndian, FieldsReadAndWriteByteByByte)
{
    struct Case {
        uint32_t value;
        uint8_t bytes[4];
    };
    const Case cases[] = {
        {0x00000000u, {0x00, 0x00, 0x00, 0x00}},
        {0x04030201u, {0x01, 0x02, 0x03, 0x04}},
        {0x80FF7F01u, {0x01, 0x7F, 0xFF, 0x80}},
        {0xFFFFFFFFu, {0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        // Writing four bytes at offset 1 must leave the 0xAA at indexes 0 and 5 untouched.
        uint8_t buffer[7] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
        WriteLe32(buffer + 1, c.value);
        EXPECT_EQ(buffer[0], 0xAA);
        EXPECT_EQ(buffer[5], 0xAA);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(buffer[1 + i], c.bytes[i]) << std::hex << c.value << " byte " << i;
        EXPECT_EQ(ReadLe32(buffer + 1), c.value);
        EXPECT_EQ(ReadLe32(c.bytes), c.value);
        // For 0x80FF7F01 the last two bytes are FF 80, which must read as 0x80FF.
        EXPECT_EQ(ReadLe16(c.bytes + 2), c.value >> 16);
        // This overwrites only indexes 3 and 4, so index 5 still guards the end.
        WriteLe16(buffer + 3, static_cast<uint16_t>(c.value));
        EXPECT_EQ(ReadLe16(buffer + 3), static_cast<uint16_t>(c.value));
        EXPECT_EQ(buffer[5], 0xAA);
    }
}

} // namespace
