#pragma once
// Combination records: made by the rules, sent by the card table inside a throw.

#include <cstddef>
#include <cstdint>

#include "platform/win/Types.h"

constexpr int32_t UNITE_CARD_MAX = 64;   // card ids in one combination
constexpr int32_t UNITE_DETAILS_MAX = 5; // candidates in a UniteDetails

//---- Combination types of the card layer (one bit each) ----
constexpr DWORD UT_SINGLE = 0x1;
constexpr DWORD UT_PAIR = 0x2;
constexpr DWORD UT_THREE = 0x4;
constexpr DWORD UT_THREE_PAIR = 0x20;
constexpr DWORD UT_SERIES_FIVE = 0x40;
constexpr DWORD UT_PAIR_SERIES = 0x100;
constexpr DWORD UT_THREE_SERIES = 0x200;
constexpr DWORD UT_THREE_PAIR_SERIES = 0x400;
constexpr DWORD UT_BOMB = 0x1000;
constexpr DWORD UT_STRAIGHT_FLUSH = 0x4000;
constexpr DWORD UT_LONG_BOMB = 0x8000;
constexpr DWORD UT_FOUR_JOKERS = 0x80000;
constexpr DWORD UT_ANY_CARDS = 0x10000000;

constexpr DWORD UT_MASK_COMMON = 0x1767;       // single .. bomb
constexpr DWORD UT_MASK_WITH_JOKERS = 0x81767; // the same plus four jokers

struct CardUnite {
    DWORD dwType;     // one UT_* bit, 0 = none
    DWORD dwBeatMask; // the types this combination may be played over
    int32_t nValue;   // compare value within its type (compared unsigned)
    int32_t nCardCount;
    int32_t nCardIDs[UNITE_CARD_MAX]; // -1 = empty
};
static_assert(sizeof(CardUnite) == 272);

// The caller zeroes it before use.
struct UniteDetails {
    CardUnite uniteCards[UNITE_DETAILS_MAX];
    int32_t nUniteCount; // 0..5
};
static_assert(sizeof(UniteDetails) == 1364);

// The throw request and, processed by the rules, the throw notice.
struct CardsThrow {
    int32_t nUserID;
    int32_t nRoomID;
    int32_t nTableNO;
    int32_t nChairNO; // the thrower
    int32_t nReserved1;
    int32_t nNextChair;   // out: the chair to play next, the thrower when the round ended
    int32_t nPlace;       // out: the thrower's finishing place when the hand ran out
    int32_t nNextSeconds; // the server's: seconds for the next chair
    int32_t nReserved2[2];
    int32_t nAutoThrow; // in: 1 for an auto-play throw; out: the auto-play limit for a warning
    int32_t nAutoCount; // out: the chair's auto-play count with a warning
    CardUnite Unite;
};
static_assert(sizeof(CardsThrow) == 320);
static_assert(offsetof(CardsThrow, nAutoThrow) == 40);
static_assert(offsetof(CardsThrow, Unite) == 48);

// A pass request (56 bytes), processed into the pass notice.
struct CardsPass {
    int32_t nUserID;
    int32_t nRoomID;
    int32_t nChairNO;     // the passing chair
    int32_t nTableNO;     // chair before table number in this record
    int32_t nNextChair;   // in: the chair of the last throw; out: the chair to play next
    int32_t bNewTrick;    // out: 1 when a new trick starts
    int32_t nTrickWinner; // out: the chair that won the trick, with a new trick
    int32_t nReserved7;
    int32_t nNextSeconds; // the server's: seconds for the next chair
    int32_t nReserved9;
    int32_t bYield; // 1: the player yields, 0: an ordinary pass
    int32_t nReserved11[3];
};
static_assert(sizeof(CardsPass) == 56);
static_assert(offsetof(CardsPass, nNextChair) == 16);
static_assert(offsetof(CardsPass, bYield) == 40);

// A bid request of the card layer's bidding step.
struct CardsBid {
    int32_t nUserID;
    int32_t nRoomID;
    int32_t nTableNO;
    int32_t nChairNO;
    int32_t bPass;
    int32_t nBid;
};
static_assert(sizeof(CardsBid) == 24);

//---- One card as the game's table info holds it ----
constexpr int32_t CS_NOT_DEALT = 0;
constexpr int32_t CS_IN_HAND = 1;
constexpr int32_t CS_THROWN = 2;     // in the current trick
constexpr int32_t CS_THROWN_OLD = 3; // in an earlier trick

struct CardRecord {
    int32_t nCardID;
    int32_t nRank;
    int32_t nSuit;
    int32_t nNumber;
    int32_t nState;      // CS_*
    int32_t nChairNO;    // owner, -1 none
    int32_t nThrowIndex; // deal position, then position in the throw
    int32_t nThrowCount; // throw size (copies for clients: the owner's hand count)
};
static_assert(sizeof(CardRecord) == 32);
