#pragma once
// Card encoding and the process-wide card-function table. A card is a signed
// 32-bit id: 0..215 over four 54-card decks, -1 for no card; value = id % 54,
// 52 the small joker, 53 the big joker.

#include <cstdint>

#include "platform/win/Types.h"

constexpr int32_t CARDS_PER_DECK = 54;
constexpr int32_t GAME_CARD_TOTAL = 216; // this game's four decks
constexpr int32_t GAME_CHAIR_COUNT = 5;  // this game's chairs
constexpr int32_t INVALID_CARD = -1;

constexpr int32_t RANK_SMALL_JOKER = 14;
constexpr int32_t RANK_BIG_JOKER = 15;
constexpr int32_t SUIT_JOKER = 5;
constexpr int32_t ORDER_LEVEL = 20;
constexpr int32_t ORDER_SMALL_JOKER = 21;
constexpr int32_t ORDER_BIG_JOKER = 22;

using CardFunc2 = int32_t (*)(int32_t card, int32_t extra);
using CardFunc3 = int32_t (*)(int32_t card, int32_t levelRank, int32_t extra);

// Six slots, in this order; any card layer construction rewrites all six.
struct CardFuncTable {
    CardFunc2 pfnRank;
    CardFunc2 pfnSuit;
    CardFunc2 pfnNumber;
    CardFunc2 pfnScore;     // stored, never called through the table
    CardFunc3 pfnCardOrder; // stored, never called through the table
    CardFunc3 pfnRankOrder; // (rank, level rank, extra)
};

extern CardFuncTable g_CardFuncTable;

//---- Wrappers: the only way other code reaches the table ----
int32_t GetCardRank(int32_t card, int32_t extra);
int32_t GetCardSuit(int32_t card, int32_t extra);
int32_t GetCardNumber(int32_t card, int32_t extra);
// Rank order of the card's rank; does not call slot 4.
int32_t GetCardOrder(int32_t card, int32_t levelRank, int32_t extra);
int32_t GetRankOrder(int32_t rank, int32_t levelRank, int32_t extra);

//---- Defaults ----
int32_t DefaultCardRank(int32_t card, int32_t extra);
int32_t DefaultCardSuit(int32_t card, int32_t extra);
int32_t DefaultCardNumber(int32_t card, int32_t extra);
int32_t DefaultCardScore(int32_t card, int32_t extra); // follows a replaced slot 0
int32_t DefaultCardOrder(int32_t card, int32_t levelRank, int32_t extra);
int32_t DefaultRankOrder(int32_t rank, int32_t levelRank, int32_t extra);

//---- Range tests of this game ----
BOOL IsValidCardID(int32_t card);
BOOL IsValidChair(int32_t chair);
