#pragma once
// Bodies of the card layer's requests that the rules library has no record for.

#include <cstddef>
#include <cstdint>

// 229550: the request head and four zero words.
struct SeeCardsRequestBody {
    int32_t nUserID;
    int32_t nRoomID;
    int32_t nTableNO;
    int32_t nChairNO;
    int32_t nReserved[4];
};
static_assert(sizeof(SeeCardsRequestBody) == 32);

// The game's card check (GR_CHECK_CARDS): the request head.
struct CardCheckRequestBody {
    int32_t nUserID;
    int32_t nRoomID;
    int32_t nTableNO;
    int32_t nChairNO;
};
static_assert(sizeof(CardCheckRequestBody) == 16 && offsetof(CardCheckRequestBody, nChairNO) == 12);
