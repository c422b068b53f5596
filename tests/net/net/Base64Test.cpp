/*
 * Checks CBase64 in both directions, as text and as bytes, including its own rule that an encoded
 * text always ends in '='. Fixed tables pin the ending, the line breaks and the refusals, and a
 * round trip then joins encoder and decoder.
 */
#include "net/Base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

} // namespace

TEST(Base64, EncodesWithItsOwnEnding)
{
    struct Case {
        std::string bytes;
        std::string text;
    };
    // Full groups of three get one '=' as an end mark: "abc" becomes "YWJj=", and no bytes at all
    // become "=". With one or two bytes left over, the usual padding already serves as the mark.
    const Case cases[] = {
        {"abc", "YWJj="}, {"ab", "YWI="}, {"a", "YQ=="}, {"", "="}, {"abcd", "YWJjZA=="}, {"\xFF\xFE\xFD", "//79="},
    };
    CBase64 coder;
    for (const Case& c : cases) {
        std::string text;
        EXPECT_TRUE(coder.Encode(Bytes(c.bytes), text));
        EXPECT_EQ(text, c.text);
        std::vector<uint8_t> textBytes;
        EXPECT_TRUE(coder.EncodeToBytes(Bytes(c.bytes), textBytes));
        EXPECT_EQ(std::string(textBytes.begin(), textBytes.end()), c.text);
    }
}

TEST(Base64, BreaksLinesAfter72Characters)
{
    CBase64 coder;
    std::string text;
    coder.Encode(std::vector<uint8_t>(54, 'x'), text);
    // 54 bytes make 18 groups, or 72 characters; the break adds 2 and the end mark 1.
    // EncodeToBytes puts in no break, hence 73 below.
    ASSERT_EQ(text.size(), 75u);
    EXPECT_EQ(text.substr(72), "\r\n=");

    std::vector<uint8_t> bytes;
    coder.EncodeToBytes(std::vector<uint8_t>(54, 'x'), bytes);
    EXPECT_EQ(bytes.size(), 73u);

    coder.Encode(std::vector<uint8_t>(110, 'y'), text); // 36 groups and 2 bytes left
    EXPECT_EQ(text.size(), 72u + 2 + 72 + 2 + 4);
    EXPECT_EQ(text.substr(146), "\r\neXk=");
}

TEST(Base64, Decodes)
{
    struct Case {
        std::string text;
        bool ok;
        std::string bytes;
    };
    // Without '=' the decoder reports failure yet leaves the bytes it decoded, whereas a foreign
    // character before the mark empties the output.
    const Case cases[] = {
        {"YWJj=", true, "abc"},
        {"YWJj", false, "abc"},
        {"YWI=", true, "ab"},
        {"YQ==", true, "a"},
        {" Y W\r\nJ\tj =", true, "abc"},
        {"YW*j=", false, ""},
        {"YWJj=*", true, "abc"}, // the text ends at the first '='
        {"", false, ""},
        {"=", true, ""},
    };
    CBase64 coder;
    for (const Case& c : cases) {
        // Old content must be replaced, on failure too.
        std::vector<uint8_t> out{'j', 'u', 'n', 'k'};
        EXPECT_EQ(coder.DecodeString(c.text, out), c.ok) << c.text;
        EXPECT_EQ(std::string(out.begin(), out.end()), c.bytes) << c.text;
        EXPECT_EQ(coder.DecodeBytes(Bytes(c.text), out), c.ok) << c.text;
        EXPECT_EQ(std::string(out.begin(), out.end()), c.bytes) << c.text;
    }
}

TEST(Base64, RoundTripsEveryByteValue)
{
    std::vector<uint8_t> all;
    for (int i = 0; i < 256; ++i)
        all.push_back(static_cast<uint8_t>(i));
    CBase64 coder;
    // 53, 54 and 55 lie around the full line of 54 bytes, so the decoder also has to skip the
    // encoder's own line breaks.
    for (size_t n : {0, 1, 2, 3, 53, 54, 55, 256}) {
        std::vector<uint8_t> bytes(all.begin(), all.begin() + n), back;
        std::string text;
        coder.Encode(bytes, text);
        EXPECT_TRUE(coder.DecodeString(text, back)) << n;
        EXPECT_EQ(back, bytes) << n;
    }
}
