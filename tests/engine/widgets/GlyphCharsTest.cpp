// Splitting GBK text into bitmap-font characters: unsigned bytes, and a lead byte at the very
// end of the string ends it instead of reading the terminator as its trail byte.

#include "engine/objects/GlyphChars.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint32_t> Keys(const char* text)
{
    std::vector<uint32_t> keys;
    GlyphChar c{};
    const char* cursor = text;
    while (NextGlyphChar(&cursor, &c))
        keys.push_back(c.wide ? c.key | 0x80000000u : c.key);
    return keys;
}

TEST(GlyphCharsTest, SplitsSingleAndDoubleByteCharacters)
{
    constexpr uint32_t W = 0x80000000u; // marks a double-byte character
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<uint32_t> expected;
    } cases[] = {
        {"empty", "", {}},
        {"digits", "12", {'1', '2'}},
        {"0x80 is single",
         "\x80"
         "1",
         {0x80, '1'}},
        {"0xFF is read unsigned", "\xFF", {}},
        {"zhong", "\xD6\xD0", {W | 0xD6D0}},
        {"mixed",
         "1\xD6\xD0"
         "2",
         {'1', W | 0xD6D0, '2'}},
        {"lead at the end", "12\xD6", {'1', '2'}},
        {"high trail", "\x81\xFE", {W | 0x81FE}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Keys(c.bytes.c_str()), c.expected) << c.name;
}

TEST(GlyphCharsTest, LeadByteAtTheEndStopsBeforeTheTerminator)
{
    const char text[] = {'7', static_cast<char>(0xB0), 0, 'X', 0}; // 'X' lies past the end
    const char* cursor = text;
    GlyphChar c{};
    ASSERT_TRUE(NextGlyphChar(&cursor, &c));
    EXPECT_EQ(c.key, '7');
    EXPECT_FALSE(NextGlyphChar(&cursor, &c));
    EXPECT_EQ(cursor, text + 1);
}

} // namespace
