/*
 * Tests how CVkBrTable recognises a set of cards, compares two sets and searches a hand for one
 * that beats a throw. Recognised turns ids into a CardUnite with a type, a count and a key;
 * CompareCards takes two of these, and MatchUnite starts from the previous throw and writes its
 * find over it. The caller counts the hand by value before a search and passes the last key found
 * as the skip key to get the next hint. Random hands at the end check that search, comparison and
 * recognition agree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "VkBrTestUtil.h"

namespace {

// i runs from 0 to 15, over suits and then decks: Seven(5) is suit 1 of deck 1, id 54 + 13 + 5 =
// 72.
int32_t Seven(int32_t i) { return Card(6, i % 4, i / 4); } // rank 6 is the face 7

TEST(VkBrRecognise, RecognitionTable)
{
    CVkBrTable table;
    table.SetSpecialCard(Card(10, 2, 3));
    // The keys add up from parts: 10000 for the special card, 1000 for a big joker, 100 for a
    // small one, plus the value of the plain cards. A 7 with both jokers gives 1000 + 100 + 6 =
    // 1106. A 2 beside plain cards adds nothing, while 2s without them count 20.
    const struct {
        const char* name;
        std::vector<int32_t> ids;
        BOOL ok;
        int32_t key;
    } cases[] = {
        {"three 7s and a 2", {Seven(0), Seven(1), Seven(2), Card(1)}, TRUE, 6},
        {"three 7s and a 9", {Seven(0), Seven(1), Seven(2), Card(8)}, FALSE, 0},
        {"small and big joker", {SmallJoker(), BigJoker()}, TRUE, 1100},
        {"four 2s", Cards(1, 4), TRUE, 20},
        {"one 3", {Card(2)}, TRUE, 2},
        {"ace with the special card", {Card(13), Card(10, 2, 3)}, TRUE, 10013},
        {"special card alone", {Card(10, 2, 3)}, TRUE, 10000},
        {"7s with jokers", {Seven(0), SmallJoker(1), BigJoker(2)}, TRUE, 1106},
        {"2s and a joker", {Card(1), Card(1, 1), SmallJoker()}, TRUE, 120},
        {"nothing", {}, FALSE, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CardUnite u = Recognised(table, c.ids);
        EXPECT_EQ(u.dwType != 0, c.ok != 0);
        if (!c.ok)
            continue;
        EXPECT_EQ(u.dwType, UT_SINGLE);
        EXPECT_EQ(u.dwBeatMask, UT_SINGLE);
        EXPECT_EQ(u.nValue, c.key);
        EXPECT_EQ(u.nCardCount, static_cast<int32_t>(c.ids.size()));
        // Sorted on both sides, since the order of the cards within the set is not under test.
        std::vector<int32_t> got(u.nCardIDs, u.nCardIDs + u.nCardCount), want = c.ids;
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
    }
}

// 300 lies outside ids 0 to 215 and is skipped without spoiling the set; 216 is the first id past
// the decks. With no valid id left, nothing is recognised.
TEST(VkBrRecognise, OnlyValidIdsCount)
{
    CVkBrTable table;
    std::vector<int32_t> ids = {Seven(0), 300, Seven(1)};
    CardUnite u = Recognised(table, ids);
    EXPECT_EQ(u.nCardCount, 2);
    EXPECT_EQ(table.CountValidCards(ids.data(), 3), 2);
    int32_t counters[VALUE_COUNTERS] = {};
    EXPECT_EQ(table.CountCardsByValue(ids.data(), 3, counters, VALUE_COUNTERS), 2);
    EXPECT_EQ(table.CountCardsByValue(ids.data(), 3, counters, 10), 0); // too few counters
    EXPECT_EQ(Recognised(table, {300, 216}).dwType, 0u);
}

TEST(VkBrRecognise, CompareTable)
{
    CVkBrTable table;
    // The next throw needs the same number of cards and must be strictly higher. In the last case
    // 9-9 is above 8-8, but the small joker does not beat the big one, so the throw fails.
    const struct {
        const char* name;
        std::vector<int32_t> previous, next;
        BOOL beats;
    } cases[] = {
        {"7-7-2 under 8-8-8", {Seven(0), Seven(1), Card(1)}, Cards(7, 3), TRUE},
        {"7-7-2 against 8-8", {Seven(0), Seven(1), Card(1)}, Cards(7, 2), FALSE},
        {"four aces under four 2s", Cards(13, 4), Cards(1, 4), TRUE},
        {"four 2s over four aces", Cards(1, 4), Cards(13, 4), FALSE},
        {"equal sets", Cards(9, 2), {Card(9, 2), Card(9, 3)}, FALSE},
        {"small joker under big joker", {SmallJoker()}, {BigJoker()}, TRUE},
        {"9-9 with a big joker over 8-8-small joker",
         {Card(7), Card(7, 1), SmallJoker()},
         {Card(8), Card(8, 1), BigJoker()},
         TRUE},
        {"jokers on top count card by card",
         {Card(7), Card(7, 1), BigJoker()},
         {Card(8), Card(8, 1), SmallJoker()},
         FALSE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CardUnite a = Recognised(table, c.previous), b = Recognised(table, c.next);
        // An unrecognised set could make a FALSE row pass for the wrong reason, so both must be
        // recognised first.
        ASSERT_NE(a.dwType, 0u);
        ASSERT_NE(b.dwType, 0u);
        EXPECT_EQ(table.CompareCards(&a, &b), c.beats);
    }
}

std::vector<int32_t> Ids(const CardUnite& u) { return std::vector<int32_t>(u.nCardIDs, u.nCardIDs + u.nCardCount); }

TEST(VkBrRecognise, SearchOrderAndSkipKeys)
{
    CVkBrTable table;
    std::vector<int32_t> hand = Padded(Join({Cards(8, 3), Cards(9, 2)})); // 9-9-9 and 10-10
    CardUnite previous = Recognised(table, Cards(7, 2));                  // a pair of 8s
    int32_t counters[VALUE_COUNTERS] = {};
    table.CountCardsByValue(hand.data(), UNITE_CARD_MAX, counters, VALUE_COUNTERS);

    // MatchUnite reads the throw to beat from the object it writes the hint to, so each search
    // gets its own copy of previous.
    CardUnite first = previous;
    ASSERT_TRUE(table.MatchUnite(hand.data(), UNITE_CARD_MAX, counters, VALUE_COUNTERS, &first, 0));
    EXPECT_EQ(first.nValue, 9); // 10-10: exactly the count needed
    EXPECT_EQ(first.nCardCount, 2);

    CardUnite second = previous;
    ASSERT_TRUE(table.MatchUnite(hand.data(), UNITE_CARD_MAX, counters, VALUE_COUNTERS, &second, first.nValue));
    EXPECT_EQ(second.nValue, 8); // then 9-9 out of three
    EXPECT_EQ(Ids(second).size(), 2u);

    // Value 8 was the last hint, so nothing follows it. A skip key that no hint had also finds
    // nothing instead of starting over.
    CardUnite last = previous;
    EXPECT_FALSE(table.MatchUnite(hand.data(), UNITE_CARD_MAX, counters, VALUE_COUNTERS, &last, second.nValue));
    CardUnite unknown = previous;
    EXPECT_FALSE(table.MatchUnite(hand.data(), UNITE_CARD_MAX, counters, VALUE_COUNTERS, &unknown, 4242));
}

TEST(VkBrRecognise, SearchFillsWithTwosAndJokers)
{
    CVkBrTable table;
    CardUnite previous = Recognised(table, Cards(6, 3)); // three 7s
    std::vector<int32_t> hand = Padded({Card(8), Card(1), SmallJoker(), Card(3)});
    int32_t counters[VALUE_COUNTERS] = {};
    table.CountCardsByValue(hand.data(), UNITE_CARD_MAX, counters, VALUE_COUNTERS);
    CardUnite found = previous;
    ASSERT_TRUE(table.MatchUnite(hand.data(), UNITE_CARD_MAX, counters, VALUE_COUNTERS, &found, 0));
    // Compared unsorted: the value card comes first, then the 2, then the joker. The key is 100
    // for the small joker plus 8 for the 9.
    EXPECT_EQ(Ids(found), (std::vector<int32_t>{Card(8), Card(1), SmallJoker()}));
    EXPECT_EQ(found.nValue, CardKey(0, 0, 1, 8));
    EXPECT_TRUE(table.CompareCards(&previous, &found));

    // The jokers on top of a throw need stronger stand-ins.
    CardUnite topped = Recognised(table, {Card(4), SmallJoker(1)});
    // A 10 with this small joker has the higher plain value but only an equal joker, which is not
    // enough.
    std::vector<int32_t> weak = Padded({Card(9), Card(10), SmallJoker(2)});
    int32_t weakCounters[VALUE_COUNTERS] = {};
    table.CountCardsByValue(weak.data(), UNITE_CARD_MAX, weakCounters, VALUE_COUNTERS);
    EXPECT_FALSE(table.MatchUnite(weak.data(), UNITE_CARD_MAX, weakCounters, VALUE_COUNTERS, &topped, 0));
}

TEST(VkBrRecognise, ThrowWithTheSpecialCardCannotBeBeaten)
{
    CVkBrTable table;
    table.SetSpecialCard(Card(5, 1, 2));
    CardUnite previous = Recognised(table, {Card(3), Card(5, 1, 2)});
    ASSERT_NE(previous.dwType, 0u);
    std::vector<int32_t> hand = Padded({BigJoker(), BigJoker(1), SmallJoker(), Card(13), Card(13, 1)});
    int32_t counters[VALUE_COUNTERS] = {};
    table.CountCardsByValue(hand.data(), UNITE_CARD_MAX, counters, VALUE_COUNTERS);
    EXPECT_FALSE(table.MatchUnite(hand.data(), UNITE_CARD_MAX, counters, VALUE_COUNTERS, &previous, 0));
}

// Every hint beats the throw it answers and is recognised again as what it is.
TEST(VkBrRecognise, HintsBeatWhatTheyAnswer)
{
    CVkBrTable table;
    std::mt19937 rng(99);
    std::vector<int32_t> deck = FullDeck();
    int hints = 0;
    for (int round = 0; round < 400; ++round) {
        std::shuffle(deck.begin(), deck.end(), rng);
        // Index 100 lies past the hand's 43 cards, so the special card is never in the hand; the
        // loop below keeps it out of the previous throw too.
        table.SetSpecialCard(round % 3 == 0 ? deck[100] : -1);
        std::vector<int32_t> hand(deck.begin(), deck.begin() + 43);
        hand.resize(UNITE_CARD_MAX, -1);
        // A previous throw: some cards of one value out of the rest.
        int32_t value = static_cast<int32_t>(rng() % 13) + 1;
        std::vector<int32_t> prevIds;
        // The limit of 1 to 4 cards is drawn anew at each step, so the throw stays empty only if
        // no usable card of the value is left outside the hand.
        for (int32_t i = 43; i < 216 && prevIds.size() < 1 + rng() % 4; ++i) {
            if (deck[i] != table.GetSpecialCard() && GetCardRank(deck[i], 0) == value)
                prevIds.push_back(deck[i]);
        }
        CardUnite previous = Recognised(table, prevIds);
        if (previous.dwType == 0)
            continue;
        int32_t skip = 0;
        for (int k = 0; k < 6; ++k) {
            int32_t counters[VALUE_COUNTERS] = {};
            table.CountCardsByValue(hand.data(), UNITE_CARD_MAX, counters, VALUE_COUNTERS);
            CardUnite hint = previous;
            if (!table.MatchUnite(hand.data(), UNITE_CARD_MAX, counters, VALUE_COUNTERS, &hint, skip))
                break;
            ++hints;
            SCOPED_TRACE(::testing::Message() << "round " << round << " hint " << k);
            ASSERT_EQ(hint.nCardCount, previous.nCardCount);
            EXPECT_TRUE(table.CompareCards(&previous, &hint));
            CardUnite again = Recognised(table, Ids(hint));
            ASSERT_EQ(again.dwType, UT_SINGLE);
            EXPECT_EQ(again.nCardCount, hint.nCardCount);
            for (int32_t id : Ids(hint))
                EXPECT_NE(std::find(hand.begin(), hand.end(), id), hand.end());
            skip = hint.nValue;
        }
    }
    // Guards against a run where the search finds nothing and the checks above are never reached.
    EXPECT_GT(hints, 200);
}

} // namespace
