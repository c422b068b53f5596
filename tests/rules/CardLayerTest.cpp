/*
 * Exercises rules of CCardGameTable that need no running game: comparing thrown combinations,
 * choosing among candidates, bidding and moving cards between arrays. Combinations are built by
 * hand with Unite, so type, beat mask and value can be set freely, and the table then rewrites the
 * candidate lists in place. The bidding tests build their own five-chair table, because turn,
 * banker and status live in it and carry over from one OnCallBid to the next.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "RulesTestUtil.h"

namespace {

// Builds a combination without naming its cards; the card slots are set to -1, since 0 is a valid
// card id.
CardUnite Unite(DWORD type, DWORD mask, int32_t value, int32_t count = 1)
{
    CardUnite u{};
    u.dwType = type;
    u.dwBeatMask = mask;
    u.nValue = value;
    u.nCardCount = count;
    FillMinusOne(u.nCardIDs, UNITE_CARD_MAX);
    return u;
}

// Probes both ends of two accepted ranges, 19840324 to 19840332 and 19840335 to 19840337, and the
// ids just outside them, including the two in the gap.
TEST(CardLayer, CardRequests)
{
    auto table = MakeSearchTable();
    const struct {
        int32_t id;
        BOOL card;
    } cases[] = {{19840323, FALSE}, {19840324, TRUE}, {19840332, TRUE}, {19840333, FALSE},
                 {19840334, FALSE}, {19840335, TRUE}, {19840337, TRUE}, {19840338, FALSE}};
    for (const auto& c : cases)
        EXPECT_EQ(table->IsCardRequest(c.id), c.card) << c.id;
}

// Within one type the next value must be strictly higher. Across types the beat mask of the next
// combination decides, so a bomb of value 3 beats a pair of value 7, while a pair of value 20
// fails against a bomb of 9.
TEST(CardLayer, CompareCards)
{
    auto table = MakeSearchTable();
    const struct {
        CardUnite previous, next;
        BOOL beats;
    } cases[] = {
        {Unite(UT_PAIR, UT_PAIR, 7), Unite(UT_PAIR, UT_PAIR, 7), FALSE}, // equal value
        {Unite(UT_PAIR, UT_PAIR, 7), Unite(UT_PAIR, UT_PAIR, 8), TRUE},
        {Unite(UT_PAIR, UT_PAIR, 7), Unite(UT_BOMB, UT_MASK_COMMON, 3), TRUE},
        {Unite(UT_BOMB, UT_MASK_COMMON, 9), Unite(UT_PAIR, UT_PAIR, 20), FALSE},
        {Unite(UT_STRAIGHT_FLUSH, 0, 101), Unite(UT_FOUR_JOKERS, UT_MASK_WITH_JOKERS, 1), FALSE},
        {Unite(UT_SINGLE, UT_SINGLE, 5), Unite(UT_SINGLE, UT_SINGLE, -1), TRUE}, // compared unsigned
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(table->CompareCards(&cases[i].previous, &cases[i].next), cases[i].beats) << i;
}

TEST(CardLayer, PickStrongestUnite)
{
    auto table = MakeSearchTable();
    UniteDetails details{};
    details.uniteCards[0] = Unite(UT_BOMB, UT_MASK_COMMON, 10013, 5);
    details.uniteCards[1] = Unite(UT_PAIR, UT_PAIR, 3, 2);
    details.uniteCards[2] = Unite(UT_PAIR, UT_PAIR, 9, 2);
    details.nUniteCount = 3;
    EXPECT_TRUE(table->PickStrongestUnite(&details));
    EXPECT_EQ(details.nUniteCount, 3); // the first was strongest: nothing changes

    // The best so far is carried along the list: the 9s replace the 5s, then the bomb replaces the
    // 9s and lands in slot 0, with the list cut to one entry.
    details.uniteCards[0] = Unite(UT_PAIR, UT_PAIR, 5, 2);
    details.uniteCards[1] = Unite(UT_PAIR, UT_PAIR, 9, 2);
    details.uniteCards[1].nCardIDs[0] = 42;
    details.uniteCards[2] = Unite(UT_BOMB, UT_MASK_COMMON, 4, 4);
    details.uniteCards[2].nCardIDs[0] = 77;
    EXPECT_TRUE(table->PickStrongestUnite(&details));
    EXPECT_EQ(details.nUniteCount, 1);
    EXPECT_EQ(details.uniteCards[0].dwType, UT_BOMB);
    EXPECT_EQ(details.uniteCards[0].nCardIDs[0], 77);
    EXPECT_EQ(details.uniteCards[0].nCardCount, 2); // the count of candidate 1 stays

    details.nUniteCount = 1;
    EXPECT_TRUE(table->PickStrongestUnite(&details));
}

TEST(CardLayer, PickUniteToBeat)
{
    auto table = MakeSearchTable();
    CardUnite previous = Unite(UT_THREE, UT_THREE, 8, 3);
    UniteDetails details{};
    details.uniteCards[0] = Unite(UT_PAIR, UT_PAIR, 13, 2);
    details.uniteCards[1] = Unite(UT_SINGLE, UT_SINGLE, 20, 1);
    details.nUniteCount = 2;
    // When nothing beats the previous cards the list must stay untouched, so a full copy is taken
    // first and compared byte by byte.
    UniteDetails before = details;
    EXPECT_FALSE(table->PickUniteToBeat(&previous, &details));
    EXPECT_EQ(memcmp(&before, &details, sizeof(details)), 0);

    // The bar rises as candidates win: first it is the 8s, then the 9s, which the bomb beats
    // through its mask despite its value of 2.
    details.uniteCards[0] = Unite(UT_THREE, UT_THREE, 9, 3);
    details.uniteCards[1] = Unite(UT_THREE, UT_THREE, 8, 3); // does not beat the 9s chosen before
    details.uniteCards[2] = Unite(UT_BOMB, UT_MASK_COMMON, 2, 4);
    details.nUniteCount = 3;
    EXPECT_TRUE(table->PickUniteToBeat(&previous, &details));
    EXPECT_EQ(details.nUniteCount, 1);
    EXPECT_EQ(details.uniteCards[0].dwType, UT_BOMB);
}

TEST(CardLayer, BiddingWhereEverybodyPasses)
{
    CCardGameTable table(-1, -1, 1, 5, TO_BID_ROUND, 0, 3, 216, 4, 64, 0, 0, 0, 0, nullptr, 30, 4, 2, 400, 0, 100,
                         DefaultCardRank, DefaultCardSuit, DefaultCardNumber, DefaultCardScore, DefaultCardOrder,
                         DefaultRankOrder);
    table.SetCurrentChair(2);
    int32_t banker = table.GetBankerChair();
    BOOL done = FALSE;
    // Bids come from whichever chair the table names as current, so the loop follows the real turn
    // order. The bidding ends only at the fifth pass, and that pass leaves the turn at chair 3
    // instead of moving it on to 2.
    for (int32_t i = 0; i < 5; ++i) {
        CardsBid bid{};
        bid.nChairNO = table.GetCurrentChair();
        bid.bPass = 1;
        EXPECT_TRUE(table.OnCallBid(&bid, &done));
        EXPECT_EQ(done, i == 4 ? TRUE : FALSE);
    }
    EXPECT_EQ(table.GetBankerChair(), banker);
    EXPECT_EQ(table.GetCurrentChair(), 3); // turns went backwards 2, 1, 0, 4, 3
}

TEST(CardLayer, BiddingHighestAndRound)
{
    CCardGameTable table(-1, -1, 1, 5, TO_BID_ROUND, 0, 3, 216, 4, 64, 0, 0, 0, 0, nullptr, 30, 4, 2, 400, 0, 100,
                         DefaultCardRank, DefaultCardSuit, DefaultCardNumber, DefaultCardScore, DefaultCardOrder,
                         DefaultRankOrder);
    BOOL done = FALSE;
    CardsBid top{};
    top.nChairNO = 3;
    // 400 is also the top bid given to the constructor; reaching it ends the bidding at once, even
    // in round mode.
    top.nBid = 400;
    table.OnCallBid(&top, &done);
    EXPECT_TRUE(done);
    EXPECT_EQ(table.GetBankerChair(), 3);

    table.Reset(FALSE);
    const int32_t bids[5] = {150, 0, 120, 300, 0};
    for (int32_t c = 0; c < 5; ++c) {
        CardsBid bid{};
        bid.nChairNO = c;
        bid.bPass = bids[c] == 0;
        bid.nBid = bids[c];
        table.OnCallBid(&bid, &done);
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(table.GetBankerChair(), 3);

    CardsBid bad{};
    bad.nChairNO = 9;
    done = TRUE;
    // Chair 9 does not exist at this table. The call still returns TRUE but clears done, which was
    // set beforehand to make that visible.
    EXPECT_TRUE(table.OnCallBid(&bad, &done));
    EXPECT_FALSE(done);
    EXPECT_TRUE(table.FinishBidding());
    EXPECT_EQ(table.GetCurrentChair(), 3);
    EXPECT_TRUE(table.GetStatus() & TS_WAITING_THROW);
}

TEST(CardLayer, LayerDefaultsKnowNoCards)
{
    auto table = MakeSearchTable();
    const int32_t ids[] = {5, -1};
    EXPECT_FALSE(table->IsCardInHand(0, ids, 2));
    // The slice holds nothing but -1, and an empty entry does not count as a missing card.
    EXPECT_TRUE(table->IsCardInHand(0, ids + 1, 1));
    EXPECT_EQ(table->CountValidCards(ids, 2), 1);
    EXPECT_EQ(table->GetLevelRank(), 0);
    EXPECT_EQ(table->GetPartnerChair(0), 6); // eight chairs: two back
    // Both sizes are pinned as exact numbers, so a layout change that alters either one fails
    // here.
    EXPECT_EQ(table->GetTableStateSize(), 1096);
    EXPECT_EQ(table->GetResultSize(), 456);
}

TEST(CardLayer, MoveRankCards)
{
    auto table = MakeSearchTable();
    int32_t dest[8];
    FillMinusOne(dest, 8);
    dest[0] = 99;
    int32_t src[] = {Card(7, 3), Card(5), Card(7, 1), -1};
    // Three are asked for and two exist, so the return value is 2. They go into the first free
    // slots behind 99, and their places in the source become -1.
    EXPECT_EQ(table->MoveRankCards(dest, 8, src, 4, 7, 3, -1), 2);
    EXPECT_EQ(dest[1], Card(7, 3)); // fewer than asked: left unsorted
    EXPECT_EQ(dest[2], Card(7, 1));
    EXPECT_EQ(src[0], -1);
    EXPECT_EQ(src[1], Card(5));

    int32_t src2[] = {Card(9, 2), Card(9, 0)};
    FillMinusOne(dest, 8);
    EXPECT_EQ(table->MoveRankCards(dest, 8, src2, 2, 9, 2, -1), 2);
    EXPECT_EQ(dest[0], Card(9, 0)); // all that were asked: sorted
    EXPECT_EQ(dest[1], Card(9, 2));
}

} // namespace
