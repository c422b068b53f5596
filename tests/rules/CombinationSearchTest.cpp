/*
 * Checks the two directions of combination handling against each other: recognising a thrown set
 * as a type with a value, and searching a hand for a combination that beats a given one. A fixed
 * table pins the recognised values first. The random test then feeds each search hit back through
 * Recognise and expects the same value. A search takes rank counts filled beforehand by
 * GetRankCounts, and its CardUnite argument works both ways: it brings in the bar to beat and is
 * overwritten with the hit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "RulesTestUtil.h"

namespace {

// Recognises a thrown set (padded to 64) as the given types.
UniteDetails Recognise(CCardGameTable& table, const std::vector<int32_t>& ids, DWORD mask)
{
    // Zeroed, so nUniteCount reads 0 when no type fits.
    UniteDetails details{};
    std::vector<int32_t> padded = Padded(ids);
    table.GetUniteDetails(0, padded.data(), UNITE_CARD_MAX, &details, mask);
    return details;
}

// One thrown set with the types it may be read as and the expected outcome. The mask matters as
// much as the cards: the same ids can be valid under one type and nothing under another.
struct RecogniseCase {
    const char* name;
    std::vector<int32_t> ids;
    DWORD mask;
    DWORD type; // 0: not recognised
    int32_t value;
};

// The negative rows mark the limits: a plain series may not contain the 2 (rank 1), pairs must
// follow each other without a gap, and five jokers are not four jokers. The ace may lead 2-3-4-5
// in a straight flush, which then gets the lowest value, 100.
TEST(Combinations, RecognitionTable)
{
    auto table = MakeSearchTable();
    // Values pack length before rank, so a plain comparison ranks them. A three with pair is 5 *
    // 10000 + 9 = 50009, a five-card series is 100 plus its lowest rank, and series of pairs or
    // threes are 1000 per group plus the start, 3002 for three pairs from rank 2. A three-pair
    // series of two is 2 * 10000 + 7 * 100 + 2 = 20702. Bombs add 10000 for each card above four,
    // so six of rank 4 give 20004.
    const RecogniseCase cases[] = {
        {"single 2 at level 0", {Card(1)}, UT_SINGLE, UT_SINGLE, 1},
        {"pair of 7s", Cards(6, 2), UT_PAIR, UT_PAIR, 6},
        {"two different", {Card(6), Card(7)}, UT_PAIR, 0, 0},
        {"three of kings", Cards(12, 3), UT_THREE, UT_THREE, 12},
        {"three with pair", Join({Cards(5, 3), Cards(9, 2)}), UT_THREE_PAIR, UT_THREE_PAIR, 50009},
        {"four of one as three with pair", Join({Cards(5, 4), {Card(9)}}), UT_THREE_PAIR, 0, 0},
        {"series 3 to 7", {Card(2), Card(3), Card(4), Card(5), Card(6)}, UT_SERIES_FIVE, UT_SERIES_FIVE, 102},
        {"series with a 2", {Card(1), Card(2), Card(3), Card(4), Card(5)}, UT_SERIES_FIVE, 0, 0},
        {"series 10 to A", {Card(9), Card(10), Card(11), Card(12), Card(13)}, UT_SERIES_FIVE, UT_SERIES_FIVE, 109},
        {"three pairs from 3", Join({Cards(2, 2), Cards(3, 2), Cards(4, 2)}), UT_PAIR_SERIES, UT_PAIR_SERIES, 3002},
        {"two pairs", Join({Cards(7, 2), Cards(8, 2)}), UT_PAIR_SERIES, UT_PAIR_SERIES, 2007},
        {"pairs with a gap", Join({Cards(7, 2), Cards(9, 2)}), UT_PAIR_SERIES, 0, 0},
        {"two threes", Join({Cards(7, 3), Cards(8, 3)}), UT_THREE_SERIES, UT_THREE_SERIES, 2007},
        {"seven cards as three-pair series", Join({Cards(7, 3), Cards(8, 3), {Card(2)}}), UT_THREE_PAIR_SERIES, 0, 0},
        {"three-pair series of two", Join({Cards(7, 3), Cards(8, 3), Cards(2, 2), Cards(3, 2)}), UT_THREE_PAIR_SERIES,
         UT_THREE_PAIR_SERIES, 20702},
        {"bomb of four aces", Cards(13, 4), UT_BOMB, UT_BOMB, 13},
        {"bomb of five 3s", Cards(2, 5), UT_BOMB, UT_BOMB, 10002},
        {"straight flush",
         {Card(5, 2), Card(6, 2), Card(7, 2), Card(8, 2), Card(9, 2)},
         UT_STRAIGHT_FLUSH,
         UT_STRAIGHT_FLUSH,
         105},
        {"wheel flush",
         {Card(13, 1), Card(1, 1), Card(2, 1), Card(3, 1), Card(4, 1)},
         UT_STRAIGHT_FLUSH,
         UT_STRAIGHT_FLUSH,
         100},
        {"mixed suits", {Card(5, 2), Card(6, 2), Card(7, 1), Card(8, 2), Card(9, 2)}, UT_STRAIGHT_FLUSH, 0, 0},
        {"long bomb of six", Cards(4, 6), UT_LONG_BOMB, UT_LONG_BOMB, 20004},
        {"four jokers", {SmallJoker(0), SmallJoker(1), BigJoker(0), BigJoker(1)}, UT_FOUR_JOKERS, UT_FOUR_JOKERS, 1},
        {"three small two big",
         {SmallJoker(0), SmallJoker(1), SmallJoker(2), BigJoker(0), BigJoker(1)},
         UT_FOUR_JOKERS,
         0,
         0},
        {"anything", {Card(3), Card(9)}, UT_ANY_CARDS, UT_ANY_CARDS, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UniteDetails d = Recognise(*table, c.ids, c.mask);
        if (c.type == 0) {
            EXPECT_EQ(d.nUniteCount, 0);
            continue;
        }
        // Fatal on purpose: the lines below read slot 0, which holds nothing useful without a
        // candidate.
        ASSERT_EQ(d.nUniteCount, 1);
        EXPECT_EQ(d.uniteCards[0].dwType, c.type);
        EXPECT_EQ(d.uniteCards[0].nValue, c.value);
        // The whole set has to be used; a combination hidden among extra cards does not count.
        EXPECT_EQ(d.uniteCards[0].nCardCount, static_cast<int32_t>(c.ids.size()));
    }
}

TEST(Combinations, BombOfMoreCardsBeatsAHigherBomb)
{
    auto table = MakeSearchTable();
    UniteDetails aces = Recognise(*table, Cards(13, 4), UT_BOMB);
    UniteDetails threes = Recognise(*table, Cards(2, 5), UT_BOMB);
    // Five of rank 2 are worth 10002 against 13 for four aces. Below, three pairs from rank 2 are
    // worth 3002 and so beat two pairs from rank 7 at 2007.
    EXPECT_TRUE(table->CompareCards(&aces.uniteCards[0], &threes.uniteCards[0]));
    UniteDetails series = Recognise(*table, Join({Cards(7, 2), Cards(8, 2)}), UT_PAIR_SERIES);
    UniteDetails three = Recognise(*table, Join({Cards(2, 2), Cards(3, 2), Cards(4, 2)}), UT_PAIR_SERIES);
    EXPECT_TRUE(table->CompareCards(&series.uniteCards[0], &three.uniteCards[0]));
}

TEST(Combinations, SeveralTypesGiveSeveralCandidates)
{
    auto table = MakeSearchTable();
    UniteDetails d = Recognise(*table, Cards(7, 4), UT_MASK_WITH_JOKERS | UT_ANY_CARDS);
    // One candidate is stored for each type in the mask that fits, with the bomb ahead of the
    // catch-all type.
    ASSERT_EQ(d.nUniteCount, 2);
    EXPECT_EQ(d.uniteCards[0].dwType, UT_BOMB);
    EXPECT_EQ(d.uniteCards[1].dwType, UT_ANY_CARDS);
}

TEST(Combinations, SearchEdgeCases)
{
    auto table = MakeSearchTable();
    std::vector<int32_t> hand = {Card(9), Card(1), Card(13)};
    CardUnite u{};
    // The zeroed unite sets no bar, so the search returns the lowest card of the hand, wherever it
    // stands in the array.
    ASSERT_TRUE(table->FindSingle(hand.data(), 3, &u));
    EXPECT_EQ(u.nCardIDs[0], Card(1)); // with level 0 the lowest is the 2

    // Only run A-2-3-4-5: found against no bar, not against a bar.
    std::vector<int32_t> wheel = {Card(13, 2), Card(1, 2), Card(2, 2), Card(3, 2), Card(4, 2)};
    int32_t counts[RANK_COUNTERS] = {};
    int32_t special = 0;
    // The searches read these counts together with the ids, so they must be filled from the same
    // hand first.
    table->GetRankCounts(wheel.data(), 5, counts, RANK_COUNTERS, &special);
    CardUnite sf{};
    ASSERT_TRUE(table->FindStraightFlush(wheel.data(), 5, counts, RANK_COUNTERS, 0, &sf, 5));
    EXPECT_EQ(sf.nValue, 100);
    EXPECT_EQ(sf.nCardIDs[0], Card(13, 2)); // A first, then 2, 3, 4, 5
    // sf still holds the 100 of the hit above, which now acts as the bar, and the same run cannot
    // exceed it.
    EXPECT_FALSE(table->FindStraightFlush(wheel.data(), 5, counts, RANK_COUNTERS, 0, &sf, 5));

    // A given series of another length is no bar to beat.
    CardUnite series{};
    series.dwType = UT_SERIES_FIVE;
    series.nCardCount = 6;
    EXPECT_FALSE(table->FindSeriesOfFive(wheel.data(), 5, counts, RANK_COUNTERS, 0, &series, 5));
}

// Every search result in a random 43-card hand passes its own test with the
// same value, beats the bar, and is made of cards of the hand.
TEST(Combinations, SearchResultsPassTheirOwnTests)
{
    auto table = MakeSearchTable();
    // The fixed seed makes a failing round repeatable with the same standard library; std::shuffle
    // may deal differently under another one.
    std::mt19937 rng(2024);
    struct Kind {
        DWORD type;
        int32_t size; // the size argument of the search (0 for the searches without one)
    };
    // Fourteen searches per hand. Pair series run with lengths 3 and 2, and bombs once with size 0
    // and once with exactly 5.
    const Kind kinds[] = {{UT_SINGLE, 0},      {UT_PAIR, 0},         {UT_THREE, 0},
                          {UT_THREE_PAIR, 0},  {UT_SERIES_FIVE, 5},  {UT_PAIR_SERIES, 3},
                          {UT_PAIR_SERIES, 2}, {UT_THREE_SERIES, 2}, {UT_THREE_PAIR_SERIES, 2},
                          {UT_BOMB, 0},        {UT_BOMB, 5},         {UT_STRAIGHT_FLUSH, 5},
                          {UT_LONG_BOMB, 0},   {UT_FOUR_JOKERS, 0}};
    std::vector<int32_t> deck = FullDeck();
    int found = 0;
    for (int round = 0; round < 200; ++round) {
        std::shuffle(deck.begin(), deck.end(), rng);
        std::vector<int32_t> hand(deck.begin(), deck.begin() + 43);
        std::set<int32_t> inHand(hand.begin(), hand.end());
        for (const Kind& kind : kinds) {
            // Counted anew for each kind, so whatever one search does to the counts cannot leak
            // into the next.
            int32_t counts[RANK_COUNTERS] = {};
            int32_t special = 0;
            table->GetRankCounts(hand.data(), 43, counts, RANK_COUNTERS, &special);
            CardUnite bar{};
            bar.dwType = kind.type;
            // About one search in four gets 0, meaning no bar; the others get a value from 0 to
            // 39, which suits the types whose value is a bare rank.
            bar.nValue = static_cast<int32_t>(rng() % 4 == 0 ? 0 : rng() % 40);
            // The search overwrites its argument, so bar keeps the original for the comparisons
            // below.
            CardUnite u = bar;
            BOOL ok = FALSE;
            switch (kind.type) {
            case UT_SINGLE:
                ok = table->FindSingle(hand.data(), 43, &u);
                break;
            case UT_PAIR:
                ok = table->FindPair(hand.data(), 43, counts, RANK_COUNTERS, special, &u);
                break;
            case UT_THREE:
                ok = table->FindThree(hand.data(), 43, counts, RANK_COUNTERS, special, &u);
                break;
            case UT_THREE_PAIR:
                // Replaces the small bar, because these values run to 10000 times the rank of the
                // three plus the rank of the pair. Anything under 40 would hardly ever be an
                // obstacle.
                u.nValue = bar.nValue = static_cast<int32_t>(rng() % 140000);
                ok = table->FindThreeWithPair(hand.data(), 43, counts, RANK_COUNTERS, special, &u);
                break;
            case UT_SERIES_FIVE:
                u.nCardCount = bar.nCardCount = 5;
                // Bars from 100 to 107 match the 100 plus lowest rank of a series. The card count
                // is set too, since a bar of another length is not taken as one.
                u.nValue = bar.nValue = 100 + static_cast<int32_t>(rng() % 8);
                ok = table->FindSeriesOfFive(hand.data(), 43, counts, RANK_COUNTERS, special, &u, 5);
                break;
            case UT_PAIR_SERIES:
                u.nCardCount = bar.nCardCount = 2 * kind.size;
                // Stays within the same length: for three pairs the bar lies between 3000 and
                // 3007.
                u.nValue = bar.nValue = 1000 * kind.size + static_cast<int32_t>(rng() % 8);
                ok = table->FindPairSeries(hand.data(), 43, counts, RANK_COUNTERS, special, &u, kind.size);
                break;
            case UT_THREE_SERIES:
                // The bar value stays below 40 while a series of two threes is worth 2000 plus its
                // start, so here the search misses only if the hand has no such series.
                u.nCardCount = bar.nCardCount = 3 * kind.size;
                ok = table->FindThreeSeries(hand.data(), 43, counts, RANK_COUNTERS, special, &u, kind.size);
                break;
            case UT_THREE_PAIR_SERIES:
                u.nCardCount = bar.nCardCount = 5 * kind.size;
                ok = table->FindThreeWithPairSeries(hand.data(), 43, counts, RANK_COUNTERS, special, &u, kind.size);
                break;
            case UT_BOMB:
                ok = table->FindBomb(hand.data(), 43, counts, RANK_COUNTERS, special, &u, kind.size);
                break;
            case UT_STRAIGHT_FLUSH:
                ok = table->FindStraightFlush(hand.data(), 43, counts, RANK_COUNTERS, special, &u, 5);
                break;
            case UT_LONG_BOMB:
                ok = table->FindLongBomb(hand.data(), 43, counts, RANK_COUNTERS, special, &u, 0);
                break;
            case UT_FOUR_JOKERS:
                // Four jokers are worth 1, so any bar above 0 would rule them out.
                u.nValue = bar.nValue = 0;
                ok = table->FindFourJokers(hand.data(), 43, counts, RANK_COUNTERS, special, &u);
                break;
            }
            // A miss is a normal outcome, as the hand may hold nothing above the bar. Only hits
            // are checked.
            if (!ok)
                continue;
            ++found;
            SCOPED_TRACE(::testing::Message() << "round " << round << " type " << kind.type);
            EXPECT_EQ(u.dwType, kind.type);
            // Compared unsigned, the same way CompareCards does it.
            EXPECT_GT(static_cast<uint32_t>(u.nValue), static_cast<uint32_t>(bar.nValue));
            std::vector<int32_t> ids(u.nCardIDs, u.nCardIDs + u.nCardCount);
            for (int32_t id : ids)
                EXPECT_TRUE(inHand.count(id)) << id;
            // Every slot behind the cards must be -1 and none in front of that may be; leftovers
            // from an earlier hit would upset this count.
            EXPECT_EQ(std::count(u.nCardIDs, u.nCardIDs + UNITE_CARD_MAX, -1), UNITE_CARD_MAX - u.nCardCount);
            // The round trip: recognition restricted to the searched type has to arrive at the
            // value the search computed by itself.
            UniteDetails d = Recognise(*table, ids, kind.type);
            ASSERT_EQ(d.nUniteCount, 1);
            EXPECT_EQ(d.uniteCards[0].nValue, u.nValue);
            EXPECT_EQ(d.uniteCards[0].nCardCount, u.nCardCount);
            if (bar.dwType != UT_STRAIGHT_FLUSH && bar.dwType != UT_LONG_BOMB) {
                EXPECT_TRUE(table->CompareCards(&bar, &u));
            }
        }
    }
    // Keeps the test from passing on misses alone: of 200 * 14 = 2800 searches more than 1000 have
    // to hit.
    EXPECT_GT(found, 1000);
}

TEST(Combinations, CountCardRanksStopsAtTheFirstEmptyEntry)
{
    const int32_t ids[] = {Card(3), Card(3, 1), SmallJoker(), -1, Card(5)};
    int32_t counts[RANK_COUNTERS] = {};
    // The return value is the number of cards read in this call: two of rank 3 and a joker. The
    // card behind the -1 is not reached.
    EXPECT_EQ(CountCardRanks(ids, 5, counts, 0), 3);
    EXPECT_EQ(counts[3], 2);
    EXPECT_EQ(counts[14], 1);
    EXPECT_EQ(counts[5], 0);
    EXPECT_EQ(CountCardRanks(ids, 1, counts, 0), 1);
}

TEST(Combinations, GroupChoices)
{
    auto table = MakeSearchTable();
    int32_t counts[RANK_COUNTERS] = {};
    counts[3] = 2;
    counts[9] = 3;
    counts[14] = 1;
    // Asks for the lowest rank above the last argument with at least two cards. Above 0 that is
    // rank 3; above 3 it is rank 9, whose three cards are more than enough; above 9 nothing has
    // three, hence -1.
    EXPECT_EQ(table->FindRankGroup(counts, RANK_COUNTERS, 2, 0, 0), 3);
    EXPECT_EQ(table->FindRankGroup(counts, RANK_COUNTERS, 2, 0, 3), 9);
    EXPECT_EQ(table->FindRankGroup(counts, RANK_COUNTERS, 3, 0, 9), -1);
    EXPECT_EQ(table->FindHighestGroup(counts, RANK_COUNTERS, 1, 0), 14);
    EXPECT_EQ(table->FindLowestRankAbove(counts, RANK_COUNTERS, 3), 9);
    int32_t special = 1;
    // Special cards fill up a group that is short: rank 14 has one card, the one special card
    // makes it two, and both are used up.
    EXPECT_EQ(table->TakeHighestGroup(counts, RANK_COUNTERS, 2, &special), 14);
    EXPECT_EQ(counts[14], 0);
    EXPECT_EQ(special, 0);
    int32_t three = 0, pair = 0;
    // Works on what the call above left, two of rank 3 and three of rank 9. The pair has to come
    // from another rank than the three.
    EXPECT_TRUE(table->FindThreeWithPairRanks(counts, RANK_COUNTERS, 3, 2, 0, 0, &three, &pair));
    EXPECT_EQ(three, 9);
    EXPECT_EQ(pair, 3);
    EXPECT_EQ(counts[9], 3); // restored
}

} // namespace
