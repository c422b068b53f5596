/*
 * Checks how a card id breaks down into rank, suit, number and playing order, and which ids and
 * chairs count as valid. The free functions go through the global g_CardFuncTable, which
 * constructing a CCardGameTable overwrites, so the last test saves that table and puts it back by
 * hand.
 */
#include <gtest/gtest.h>

#include "RulesTestUtil.h"
#include "rules/CardFunc.h"

namespace {

struct CardCase {
    int32_t id;
    int32_t rank, suit, number;
    int32_t orderLevel1, orderLevel0;
};

// Ids repeat every 54: 160 is 2 * 54 + 52, the small joker of the third deck, and 51 is 3 * 13 +
// 12, so suit 3 and rank 13. At level 1, rank 1 moves up to order 20, between the ace at 13 and
// the jokers at 21 and 22.
TEST(CardFunc, EncodingOfIds)
{
    const CardCase cases[] = {
        {0, 1, 0, 1, 20, 1},    {54, 1, 0, 1, 20, 1},    {108, 1, 0, 1, 20, 1},   {162, 1, 0, 1, 20, 1},
        {1, 2, 0, 2, 2, 2},     {12, 13, 0, 13, 13, 13}, {13, 1, 1, 1, 20, 1},    {51, 13, 3, 13, 13, 13},
        {52, 14, 5, 1, 21, 21}, {106, 14, 5, 1, 21, 21}, {160, 14, 5, 1, 21, 21}, {214, 14, 5, 1, 21, 21},
        {53, 15, 5, 2, 22, 22}, {107, 15, 5, 2, 22, 22}, {161, 15, 5, 2, 22, 22}, {215, 15, 5, 2, 22, 22},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(GetCardRank(c.id, 0), c.rank);
        EXPECT_EQ(GetCardSuit(c.id, 0), c.suit);
        EXPECT_EQ(GetCardNumber(c.id, 0), c.number);
        EXPECT_EQ(GetCardOrder(c.id, 1, 0), c.orderLevel1);
        EXPECT_EQ(GetCardOrder(c.id, 0, 0), c.orderLevel0);
    }
    EXPECT_EQ(GetCardRank(-1, 0), 0);
}

TEST(CardFunc, RankOrderAndPoints)
{
    EXPECT_EQ(DefaultRankOrder(14, 14, 0), 21); // jokers ignore a level rank of 14 or 15
    EXPECT_EQ(DefaultRankOrder(15, 15, 0), 22);
    EXPECT_EQ(DefaultRankOrder(7, 7, 0), 20);
    EXPECT_EQ(DefaultRankOrder(7, 0, 0), 7);
    // Ranks sit one below the printed card: rank 4 is a 5 worth 5 points, ranks 9 and 12 are a 10
    // and a king worth 10 each.
    EXPECT_EQ(DefaultCardScore(Card(4), 0), 5);
    EXPECT_EQ(DefaultCardScore(Card(9), 0), 10);
    EXPECT_EQ(DefaultCardScore(Card(12), 0), 10);
    EXPECT_EQ(DefaultCardScore(Card(13), 0), 0);
}

TEST(CardFunc, RangeTests)
{
    const struct {
        int32_t value;
        BOOL card, chair;
    } cases[] = {{-1, FALSE, FALSE}, {0, TRUE, TRUE},    {4, TRUE, TRUE},
                 {5, TRUE, FALSE},   {215, TRUE, FALSE}, {216, FALSE, FALSE}};
    for (const auto& c : cases) {
        EXPECT_EQ(IsValidCardID(c.value), c.card) << c.value;
        EXPECT_EQ(IsValidChair(c.value), c.chair) << c.value;
    }
}

int32_t AlwaysSeven(int32_t, int32_t) { return 7; }

TEST(CardFunc, ConstructingALayerReplacesTheTableForEveryone)
{
    CardFuncTable saved = g_CardFuncTable;
    {
        CCardGameTable table(-1, -1, 1, 8, 0, 0, 3, 216, 4, 64, 0, 0, 0, 0, nullptr, 30, 4, 2, 400, 0, 100, AlwaysSeven,
                             DefaultCardSuit, DefaultCardNumber, DefaultCardScore, DefaultCardOrder, DefaultRankOrder);
        EXPECT_EQ(GetCardRank(Card(2), 0), 7);
        // The default order asks the installed rank function, so the joker comes out as rank 7 and
        // loses its usual 21.
        EXPECT_EQ(GetCardOrder(SmallJoker(), 0, 0), 7);
        EXPECT_EQ(DefaultCardScore(Card(4), 0), 0); // the score follows the replaced rank
    }
    EXPECT_EQ(GetCardRank(Card(2), 0), 7); // not restored on destruction
    g_CardFuncTable = saved;
}

} // namespace
