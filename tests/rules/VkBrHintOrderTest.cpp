#include <gtest/gtest.h>

#include <algorithm>

#include "VkBrTestUtil.h"

namespace {

struct Hint {
    int32_t key;
    std::vector<int32_t> ids; // sorted
};

// Every hint for `previous` from `hand`, cycling with skip keys as the card table does.
std::vector<Hint> AllHints(CVkBrTable& table, const std::vector<int32_t>& handIds, const CardUnite& previous)
{
    std::vector<int32_t> hand = Padded(handIds);
    std::vector<Hint> hints;
    int32_t skip = 0;
    for (int guard = 0; guard < 16; ++guard) {
        int32_t counters[VALUE_COUNTERS] = {};
        table.CountCardsByValue(hand.data(), UNITE_CARD_MAX, counters, VALUE_COUNTERS);
        CardUnite hint = previous;
        if (!table.MatchUnite(hand.data(), UNITE_CARD_MAX, counters, VALUE_COUNTERS, &hint, skip))
            break;
        EXPECT_EQ(hint.dwType, UT_SINGLE);
        EXPECT_EQ(hint.dwBeatMask, UT_SINGLE);
        EXPECT_EQ(hint.nCardCount, previous.nCardCount);
        std::vector<int32_t> ids(hint.nCardIDs, hint.nCardIDs + hint.nCardCount);
        std::sort(ids.begin(), ids.end());
        hints.push_back(Hint{hint.nValue, ids});
        skip = hint.nValue;
    }
    return hints;
}

std::vector<int32_t> Sorted(std::vector<int32_t> ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Against three 8s: exact counts first, then larger groups, then short groups
// filled with 2s and jokers, lowest value first in each step.
TEST(VkBrHintOrder, ExactThenLargerThenFilled)
{
    CVkBrTable table;
    CardUnite previous = Recognised(table, Cards(7, 3)); // 8-8-8, value 7
    std::vector<int32_t> nines = {Card(8), Card(8, 1)};
    std::vector<int32_t> hand = Join({nines, Cards(10, 3), Cards(11, 4), {Card(1)}, {SmallJoker()}});
    std::vector<Hint> hints = AllHints(table, hand, previous);
    ASSERT_EQ(hints.size(), 3u);
    EXPECT_EQ(hints[0].key, 10); // J-J-J: exactly three
    EXPECT_EQ(hints[0].ids, Sorted(Cards(10, 3)));
    EXPECT_EQ(hints[1].key, 11); // three of the four queens
    EXPECT_EQ(hints[1].ids.size(), 3u);
    EXPECT_EQ(GetCardRank(hints[1].ids[0], 0), 11);
    EXPECT_EQ(hints[2].key, 8); // 9-9 with the 2 before the joker
    EXPECT_EQ(hints[2].ids, Sorted({Card(8), Card(8, 1), Card(1)}));
}

// No value of the hand is high enough: a set of 2s and jokers alone, with v part 0.
TEST(VkBrHintOrder, FillersAloneWhenTheTwosAreTooFew)
{
    CVkBrTable table;
    CardUnite previous = Recognised(table, Cards(7, 2)); // a pair of 8s
    std::vector<Hint> hints = AllHints(table, {Card(2), Card(1), SmallJoker(), BigJoker()}, previous);
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints[0].key, CardKey(0, 0, 1, 0)); // the 2 and the small joker
    EXPECT_EQ(hints[0].ids, Sorted({Card(1), SmallJoker()}));

    // With two 2s the 2s themselves are the value, and no filler set is offered.
    hints = AllHints(table, {Card(1), Card(1, 1), SmallJoker(), BigJoker()}, previous);
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints[0].key, 20);
}

// A throw without a plain value is matched card by card from its top.
TEST(VkBrHintOrder, TwosAndJokersNeedStrongerStandIns)
{
    CVkBrTable table;
    CardUnite twos = Recognised(table, Cards(1, 2));
    ASSERT_EQ(twos.nValue, 20);
    std::vector<Hint> hints = AllHints(table, {Card(13), Card(13, 1), SmallJoker(), BigJoker()}, twos);
    ASSERT_EQ(hints.size(), 1u); // aces never beat 2s
    EXPECT_EQ(hints[0].key, 1100);
    EXPECT_EQ(hints[0].ids, Sorted({SmallJoker(), BigJoker()}));

    // A big joker on top needs the special card.
    const int32_t special = Card(5, 1, 2);
    table.SetSpecialCard(special);
    CardUnite topped = Recognised(table, {Card(8), Card(8, 1), BigJoker()});
    ASSERT_EQ(topped.nValue, CardKey(0, 1, 0, 8));
    hints = AllHints(table, {Card(9), Card(9, 1), special, Card(3)}, topped);
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints[0].key, CardKey(1, 0, 0, 9));
    EXPECT_EQ(hints[0].ids, Sorted({Card(9), Card(9, 1), special}));
    CardUnite found{};
    found.dwType = found.dwBeatMask = UT_SINGLE;
    found.nCardCount = 3;
    FillMinusOne(found.nCardIDs, UNITE_CARD_MAX);
    std::copy(hints[0].ids.begin(), hints[0].ids.end(), found.nCardIDs);
    EXPECT_TRUE(table.CompareCards(&topped, &found));
}

TEST(VkBrHintOrder, MoveValueCardsTakesTheSpecialCardWhateverTheCount)
{
    CVkBrTable table;
    const int32_t special = Card(4, 3, 1);
    table.SetSpecialCard(special);
    int32_t src[] = {Card(4), special, Card(4, 2), -1};
    int32_t dest[8];
    FillMinusOne(dest, 8);
    EXPECT_EQ(table.MoveValueCards(dest, 8, src, 4, VALUE_SPECIAL, 0), 1);
    EXPECT_EQ(dest[0], special);
    EXPECT_EQ(src[1], -1);
    // The special card is no card of its own value.
    EXPECT_EQ(table.MoveValueCards(dest, 8, src, 4, GetCardOrder(Card(4), 1, 0), 5), 2);
    EXPECT_EQ(dest[1], Card(4));
    EXPECT_EQ(dest[2], Card(4, 2));
    EXPECT_EQ(dest[3], -1);
    EXPECT_EQ(CVkBrTable::FirstPositive(src, 4), -1);
}

} // namespace
