/*
 * Pins the edge results of the small free helpers for cards, scores, times and id arrays, plus the
 * emoticon keyword list. The helpers take their input through arguments and plain arrays, so the
 * tests stand alone, apart from the elapsed time tests, where a SteppedClock drives what
 * GetTickCount returns. Much of the weight lies on zero counts, the empty entry -1 and values
 * right at a limit.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/win/Clock.h"
#include "rules/CardHelpers.h"
#include "rules/EmoticonKeywords.h"

namespace {

TEST(CardHelpers, RandomBelowStaysInRangeAndTakesZero)
{
    EXPECT_EQ(RandomBelow(0), 0);
    EXPECT_EQ(RandomBelow(-3), 0);
    EXPECT_EQ(RandomBelow(1), 0);
    for (int i = 0; i < 50; ++i) {
        int32_t r = RandomBelow(5);
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 5);
    }
}

TEST(CardHelpers, ElapsedTime)
{
    SteppedClock clock(1000000);
    int32_t s = -1, m = -1;
    EXPECT_FALSE(ElapsedTime(0, &s, &m, 60000));
    EXPECT_EQ(s, 0);
    EXPECT_EQ(m, 0);

    // Both outputs are totals, not a split: 125000 ms give 125 seconds and 2 whole minutes. The
    // last argument is a limit in seconds, so 125 passes under 60000 but not under 100.
    DWORD start = GetTickCount();
    clock.Advance(125000);
    EXPECT_TRUE(ElapsedTime(start, &s, &m, 60000));
    EXPECT_EQ(s, 125);
    EXPECT_EQ(m, 2);
    EXPECT_TRUE(ElapsedTime(start, &s, &m, 100)); // above the maximum: 0, not the maximum
    EXPECT_EQ(s, 0);
    EXPECT_EQ(m, 0);
}

TEST(CardHelpers, ElapsedTimeAcrossTheTickWrap)
{
    // The clock starts 1000 ms before the 32-bit tick count wraps, so the later tick reads 2000,
    // below the start. Unsigned subtraction still gives 3000 ms.
    SteppedClock clock(0xFFFFFFFFull - 999);
    DWORD start = GetTickCount();
    clock.Advance(3000);
    int32_t s = 0, m = 0;
    EXPECT_TRUE(ElapsedTime(start, &s, &m, 60000));
    EXPECT_EQ(s, 3);
}

TEST(CardHelpers, ScoreToLevelEdges)
{
    const struct {
        int32_t score, factor, level;
    } cases[] = {{10, 1, 1},     {9, 1, 0},  {20, 2, 1},  {-5, 1, 0},     {0, 1, 0},
                 {86640, 1, 19}, {99, 1, 3}, {100, 1, 4}, {86639, 1, 18}, {2000000000, 1, 19}};
    for (const auto& c : cases)
        EXPECT_EQ(ScoreToLevel(c.score, c.factor), c.level) << c.score << " x" << c.factor;
}

TEST(CardHelpers, ScoreToLevelIsMonotoneWithExactThresholds)
{
    for (int32_t factor : {1, 2, 3}) {
        int32_t last = 0;
        for (int32_t score = -10; score <= 90000 * factor; score += 7) {
            int32_t level = ScoreToLevel(score, factor);
            ASSERT_GE(level, last) << score;
            last = level;
        }
        // Starts at 1 because level 0 has no level below it to fall back to. A score equal to
        // threshold times factor already reaches the level, one point less does not.
        for (int32_t i = 1; i < LEVEL_COUNT; ++i) {
            int32_t t = g_LevelThresholds[i] * factor;
            EXPECT_EQ(ScoreToLevel(t, factor), i);
            EXPECT_EQ(ScoreToLevel(t - 1, factor), i - 1);
        }
    }
}

TEST(CardHelpers, LevelValueAndDepositMultiple)
{
    const int32_t scores[] = {250, 35, 900};
    EXPECT_EQ(LevelValueOfLowest(scores, 3, 1), 3);
    EXPECT_EQ(LevelValueOfLowest(scores, 1, 1), g_LevelValues[5]); // the first alone

    const int32_t two[] = {850, 2000};
    const int32_t fifty[] = {50};
    const int32_t low[] = {399};
    // The second argument counts as itself / 10 + 1: 25 gives 3, so 24 leaves 8 for the deposits,
    // while 9 gives 1 and leaves 2 for 399.
    EXPECT_EQ(DepositMultiple(two, 25, 2), 24);
    EXPECT_EQ(DepositMultiple(fifty, 0, 1), 1);
    EXPECT_EQ(DepositMultiple(low, 9, 1), 2);
    EXPECT_EQ(DepositMultiple(low, -15, 1), 0); // -15 / 10 + 1, truncated toward zero
}

TEST(CardHelpers, LookupTitle)
{
    LevelTitleMap titles;
    LevelTitle t{3, {}};
    strcpy(t.szTitle, "abc");
    titles[3] = t;
    char text[32] = "old";
    EXPECT_FALSE(LookupTitle(titles, 4, text));
    EXPECT_STREQ(text, "old");
    EXPECT_TRUE(LookupTitle(titles, 3, text));
    EXPECT_STREQ(text, "abc");
}

TEST(CardHelpers, MaskTests)
{
    const DWORD words[] = {0x6, 0x4006, 0x2};
    // With no words to look at, "all" holds and "any" does not.
    EXPECT_TRUE(AllHaveMask(words, 0, 0xFF));
    EXPECT_FALSE(AnyHasMask(words, 0, 0));
    EXPECT_TRUE(AllHaveMask2(words, 3));
    EXPECT_FALSE(AllHaveMask4(words, 3));
    EXPECT_TRUE(AllHaveMask4(words, 2));
    EXPECT_FALSE(AllHaveMask4000(words, 2));
    EXPECT_TRUE(AnyHasMask(words, 3, 0x4004));
    EXPECT_FALSE(AnyHasMask(words, 3, 0x8));
}

TEST(CardHelpers, ArrayHelpers)
{
    int32_t a[4] = {1, 2, 3, 4};
    FillMinusOne(a, 0);
    EXPECT_EQ(a[0], 1);
    EXPECT_EQ(SumInts(a, 4), 10);
    EXPECT_EQ(SumInts(a, 0), 0);
    FillMinusOne(a, 2);
    EXPECT_EQ(a[0], -1);
    EXPECT_EQ(a[1], -1);
    EXPECT_EQ(a[2], 3);

    const int32_t have[] = {0, 1}, need[] = {5, 1}, needMore[] = {0, 2};
    // Index 0 is left out of the comparison: 5 are needed there and 0 are at hand, yet the result
    // is true. With a count of 1 nothing is left to compare.
    EXPECT_TRUE(ContainsCounts(have, need, 2));
    EXPECT_FALSE(ContainsCounts(have, needMore, 2));
    EXPECT_TRUE(ContainsCounts(have, needMore, 1));

    const int32_t values[] = {-1, 7, 9};
    EXPECT_TRUE(IsValueInArray(values, 3, 9));
    // -1 marks an empty slot and is not found even though the array holds it. For AreIdsUnique two
    // empty slots count as a duplicate.
    EXPECT_FALSE(IsValueInArray(values, 3, -1));
    EXPECT_FALSE(IsValueInArray(values, 0, 7));

    const int32_t twoEmpty[] = {-1, -1}, one[] = {7}, distinct[] = {1, 2, 3}, dup[] = {1, 2, 1};
    EXPECT_FALSE(AreIdsUnique(twoEmpty, 2));
    EXPECT_TRUE(AreIdsUnique(one, 1));
    EXPECT_TRUE(AreIdsUnique(distinct, 3));
    EXPECT_FALSE(AreIdsUnique(dup, 3));
    EXPECT_TRUE(AreIdsUnique(dup, 2));
}

TEST(EmoticonKeywords, ElevenKeywordsInOrder)
{
    ASSERT_EQ(g_EmoticonKeywords.size(), 11u);
    EXPECT_EQ(g_EmoticonKeywords[0], "#电话");
    EXPECT_EQ(g_EmoticonKeywords[1], "#便便");
    EXPECT_EQ(g_EmoticonKeywords[2], "#beated");
    EXPECT_EQ(g_EmoticonKeywords[10], "#sexy");
    for (size_t i = 0; i < g_EmoticonKeywords.size(); ++i) {
        EXPECT_EQ(g_EmoticonKeywords[i][0], '#');
        EXPECT_EQ(g_EmoticonKeywords[i], g_EmoticonKeywordArray[i]);
        bool ascii = true;
        // unsigned char matters: where plain char is signed, the bytes of the Chinese keywords
        // would be negative and pass as below 0x80.
        for (unsigned char c : g_EmoticonKeywords[i])
            ascii = ascii && c < 0x80;
        EXPECT_EQ(ascii, i >= 2) << i;
    }
}

} // namespace
