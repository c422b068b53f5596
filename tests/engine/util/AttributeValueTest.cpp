/*
 * Checks how attribute texts are read as bools, split at commas, freed of their quotes and turned
 * into numbers.
 */
#include "engine/util/AttributeValue.h"

#include <gtest/gtest.h>

TEST(AttributeValue, BoolsAreUpperCaseWordsOrNumbers)
{
    const struct {
        const char* text;
        // Only the exact word TRUE counts as a word for 1. Other texts are read as numbers, so
        // "true" gives 0 and "12abc" gives 12, not 1.
        int value;
    } cases[] = {{"TRUE", 1}, {"FALSE", 0}, {"true", 0}, {"1", 1}, {"12abc", 12}, {"", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(AttributeValue(c.text).GetBool(), c.value) << c.text;
}

TEST(AttributeValue, CommaListsKeepEmptyPiecesButNotATrailingOne)
{
    const struct {
        const char* text;
        std::vector<std::string> pieces;
    } cases[] = {
        {"255,,0,", {"255", "", "0"}}, {"", {}}, {",", {""}}, {"a", {"a"}}, {",x", {"", "x"}},
    };
    for (const auto& c : cases) {
        // The entry already present must survive: parsing appends behind it and returns the size
        // of the whole list, while SplitByComma below returns the number of pieces.
        std::vector<AttributeValue> values{AttributeValue("kept")};
        EXPECT_EQ(ParseAttributeValues(c.text, values), static_cast<int>(c.pieces.size()) + 1) << c.text;
        for (size_t i = 0; i < c.pieces.size(); ++i) {
            EXPECT_EQ(values[i + 1].GetString(), c.pieces[i]) << c.text;
            EXPECT_EQ(values[i + 1].GetType(), 5);
            EXPECT_EQ(values[i + 1].GetFlag(), 0);
        }
        std::vector<std::string> texts;
        EXPECT_EQ(SplitByComma(c.text, texts), static_cast<int>(c.pieces.size()));
        EXPECT_EQ(texts, c.pieces);
    }
}

TEST(AttributeValue, UnquoteTakesTheTextBetweenFirstAndLastQuote)
{
    // Text outside the quotes is dropped, and with fewer than two quotes the text stays unchanged.
    EXPECT_EQ(UnquoteText("face=\"宋体\""), "宋体");
    EXPECT_EQ(UnquoteText("\"a\"b\""), "a\"b");
    EXPECT_EQ(UnquoteText("one\"quote"), "one\"quote");
    EXPECT_EQ(UnquoteText("none"), "none");
    EXPECT_EQ(AtoiWrapper("-42x"), -42);
}
