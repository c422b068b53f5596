// Texts cut into fixed-width record fields: whole characters only, always terminated, and a
// field filled to its end read no further.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/protocol/TextField.h"

TEST(TextField, ACutTextKeepsWholeCharactersAndEndsTerminated)
{
    const struct {
        const char* pszName;
        std::string text;
        size_t nMax; // 16: the whole field but its terminator
        std::string expected;
    } cases[] = {
        {"a text that fits", "abc", 16, "abc"},
        {"a plain text cut at the field", "abcdefghijklmnopqrs", 16, "abcdefghijklmnop"},
        {"a level name of sixteen bytes in a 17-byte field", "大师大师大师大师", 16, "大师大师大师大师"},
        {"a cut through the last character drops it whole", "大师大师大师大师", 15, "大师大师大师大"},
        {"a cut after a single byte moves the pairs", "a大师大师大师大师", 16, "a大师大师大师大"},
        {"a limit below the field", "大师大师", 3, "大"},
        {"a lead byte before the terminator is dropped", std::string("ab\xB4"), 16, "ab"},
        {"the text ends at its terminator", std::string("ab\0cd", 5), 16, "ab"},
        {"an empty text", "", 16, ""},
        {"nothing fits", "大", 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        char field[17];
        std::memset(field, 'x', sizeof field);
        SetFieldText(field, c.text, c.nMax);
        EXPECT_EQ(std::string(field), c.expected);
        for (size_t i = c.expected.size(); i < sizeof field; ++i)
            EXPECT_EQ(field[i], '\0') << "byte " << i << " zeroed";
    }
}

TEST(TextField, TheFieldLimitsWhatIsReadAndWritten)
{
    // A sixteen-byte level name in a sixteen-byte field: the last character goes, not half.
    char level[16];
    SetFieldText(level, "大师大师大师大师");
    EXPECT_EQ(FieldText(level), "大师大师大师大");

    // A peer's field filled to its end: read to the end, never past it.
    const char peer[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(FieldText(peer), "abcd");
    char copy[8];
    CopyTextField(copy, sizeof copy, peer, sizeof peer, sizeof copy - 1);
    EXPECT_EQ(std::string(copy), "abcd");

    // A null text leaves the field empty.
    char name[4] = {'x', 'x', 'x', 'x'};
    SetFieldText(name, static_cast<const char*>(nullptr));
    EXPECT_EQ(FieldText(name), "");
}
