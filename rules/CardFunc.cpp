/*
 * Turns card ids into rank, suit, number, score and order. The Get wrappers go through a
 * replaceable table that starts with the defaults below. Score and order defaults call the
 * wrappers again, so a replaced rank function changes their results too.
 */
#include "rules/CardFunc.h"

// Constant addresses, so the table is filled before any constructor runs.
CardFuncTable g_CardFuncTable = {DefaultCardRank,  DefaultCardSuit,  DefaultCardNumber,
                                 DefaultCardScore, DefaultCardOrder, DefaultRankOrder};

int32_t GetCardRank(int32_t card, int32_t extra) { return g_CardFuncTable.pfnRank(card, extra); }

int32_t GetCardSuit(int32_t card, int32_t extra) { return g_CardFuncTable.pfnSuit(card, extra); }

int32_t GetCardNumber(int32_t card, int32_t extra) { return g_CardFuncTable.pfnNumber(card, extra); }

int32_t GetCardOrder(int32_t card, int32_t levelRank, int32_t extra)
{
    return GetRankOrder(GetCardRank(card, extra), levelRank, extra);
}

int32_t GetRankOrder(int32_t rank, int32_t levelRank, int32_t extra)
{
    return g_CardFuncTable.pfnRankOrder(rank, levelRank, extra);
}

// Card 60 has value 6, so rank 7; card 107 has value 53, the big joker. Negative ids give 0, which
// no real card has.
int32_t DefaultCardRank(int32_t card, int32_t)
{
    if (card < 0)
        return 0;
    int32_t value = card % CARDS_PER_DECK;
    if (value == 52)
        return RANK_SMALL_JOKER;
    if (value == 53)
        return RANK_BIG_JOKER;
    return value % 13 + 1;
}

int32_t DefaultCardSuit(int32_t card, int32_t)
{
    int32_t value = card % CARDS_PER_DECK;
    return value >= 52 ? SUIT_JOKER : value / 13;
}

// Unlike the rank, this has no joker case: values 52 and 53 give 1 and 2.
int32_t DefaultCardNumber(int32_t card, int32_t) { return card % CARDS_PER_DECK % 13 + 1; }

int32_t DefaultCardScore(int32_t card, int32_t extra)
{
    switch (GetCardRank(card, extra)) {
    case 4:
        return 5;
    case 9:
    case 12:
        return 10;
    default:
        return 0;
    }
}

int32_t DefaultCardOrder(int32_t card, int32_t levelRank, int32_t extra)
{
    return GetRankOrder(GetCardRank(card, extra), levelRank, extra);
}

int32_t DefaultRankOrder(int32_t rank, int32_t levelRank, int32_t)
{
    // Jokers first, so a level rank of 14 or 15 leaves them alone.
    if (rank == RANK_SMALL_JOKER)
        return ORDER_SMALL_JOKER;
    if (rank == RANK_BIG_JOKER)
        return ORDER_BIG_JOKER;
    // With level rank 5, a 5 gets order 20, above 13 and below the small joker's 21.
    if (rank == levelRank)
        return ORDER_LEVEL;
    return rank;
}

// 215 is the last valid id; INVALID_CARD fails the lower bound.
BOOL IsValidCardID(int32_t card) { return card >= 0 && card < GAME_CARD_TOTAL ? TRUE : FALSE; }

BOOL IsValidChair(int32_t chair) { return chair >= 0 && chair < GAME_CHAIR_COUNT ? TRUE : FALSE; }
