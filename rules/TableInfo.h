#pragma once
// This game's server records: the table info (8,936 bytes) whose first 424
// bytes are the game-start record, the game result (3,104 bytes) and the table
// state (1,096 bytes). Every field is a little-endian 32-bit word.

#include <cstddef>
#include <cstdint>

#include "rules/CardRecords.h"
#include "rules/TableRecords.h"

constexpr int32_t VKBR_CHAIRS = 5;
constexpr int32_t VKBR_CARDS = 216;
constexpr int32_t VKBR_BANKER_CARDS = 44;
constexpr int32_t VKBR_OTHER_CARDS = 43;
constexpr int32_t BOUT_HISTORY = 30;

// Roles by chair.
constexpr int32_t ROLE_LANDLORD = 1;
constexpr int32_t ROLE_ALLY = 2;
constexpr int32_t ROLE_OTHER = 3;
constexpr int32_t ROLE_HIDDEN = 4;

struct GameStartRecord {
    char szGameID[32];
    int32_t nBoutNO;
    int32_t nBaseDeposit;
    int32_t nBaseScore;
    int32_t bDepositRules; // all seated users have user flag 0x4
    int32_t nWord12;       // all seated users have user flag 0x4000
    int32_t nFirstChair;   // the banker
    int32_t nCurrentChair;
    DWORD dwStatus;
    int32_t nThrowWait;
    int32_t nWord17;                     // 90
    int32_t nWord18;                     // 3
    int32_t nHandCount;                  // the receiving chair's (start data)
    int32_t nDealtCards[UNITE_CARD_MAX]; // the receiving chair's ids, -1 padded
    int32_t nChairCards[VKBR_CHAIRS];    // each chair's hand count
    int32_t nCallWait;
    int32_t nMingAnWait;
    int32_t nReserved91;
    int32_t nLandlordChair;
    int32_t nAllyChair; // -1 until revealed
    int32_t nSpecialCard;
    int32_t nChairRole[VKBR_CHAIRS];
    int32_t nPlayMode;
    int32_t nMultiple;
    int32_t nElapsed; // table info only: seconds of the current wait that passed
    int32_t nReserved103[3];
};
static_assert(sizeof(GameStartRecord) == 424);
static_assert(offsetof(GameStartRecord, nDealtCards) == 80);
static_assert(offsetof(GameStartRecord, nCallWait) == 89 * 4);
static_assert(offsetof(GameStartRecord, nLandlordChair) == 92 * 4);
static_assert(offsetof(GameStartRecord, nPlayMode) == 100 * 4);

// One chair's timing record.
struct ChairTimes {
    int32_t nTurnSeconds; // 20 after a full reset
    int32_t nWait;        // seconds allowed
    int32_t nUsed;        // seconds used
    int32_t nHandCount;
    int32_t nGivenUpThrows; // throws made while given up
    int32_t nReserved[4];
};
static_assert(sizeof(ChairTimes) == 36);

struct TableInfo {
    GameStartRecord Start;
    int32_t nLastThrowChair; // -1: the next throw leads
    CardUnite LastUnite;
    int32_t nDealtCount;
    int32_t nLevelRank; // 1 after a reset
    DWORD dwChairFlags[TABLE_CHAIR_MAX];
    CardRecord CardRecords[VKBR_CARDS];
    int32_t nChairFinished[VKBR_CHAIRS];
    int32_t nFinishPlace[VKBR_CHAIRS];
    int32_t nStuck[VKBR_CHAIRS];
    int32_t nHistory[TABLE_CHAIR_MAX][BOUT_HISTORY];
    int32_t nHistoryTotals[TABLE_CHAIR_MAX];
    int32_t nYielded[VKBR_CHAIRS]; // the lead words
    int32_t nReserved8724[4];
    ChairTimes chairTimes[VKBR_CHAIRS];
    int32_t nReserved8920[4];
};
static_assert(sizeof(TableInfo) == 8936);
static_assert(offsetof(TableInfo, nLastThrowChair) == 424);
static_assert(offsetof(TableInfo, LastUnite) == 428);
static_assert(offsetof(TableInfo, nDealtCount) == 700);
static_assert(offsetof(TableInfo, dwChairFlags) == 708);
static_assert(offsetof(TableInfo, CardRecords) == 740);
static_assert(offsetof(TableInfo, nChairFinished) == 7652);
static_assert(offsetof(TableInfo, nFinishPlace) == 7672);
static_assert(offsetof(TableInfo, nStuck) == 7692);
static_assert(offsetof(TableInfo, nHistory) == 7712);
static_assert(offsetof(TableInfo, nHistoryTotals) == 8672);
static_assert(offsetof(TableInfo, nYielded) == 8704);
static_assert(offsetof(TableInfo, chairTimes) == 8740);

// Zeroes the table info and sets its defaults; null is ignored.
void ResetTableInfo(TableInfo* info);

struct VkBrGameResult {
    GameResult Base;
    int32_t nPlace[VKBR_CHAIRS];
    int32_t nChairCards[VKBR_CHAIRS][UNITE_CARD_MAX]; // cards left in each hand, -1 padded
    int32_t nChairCardCount[VKBR_CHAIRS];
    int32_t nNextStepWait; // 5
    int32_t nResultBaseScore;
    int32_t nEndKind;              // the round-end word
    int32_t nMenFlag[VKBR_CHAIRS]; // the stuck flags
    int32_t nResult[VKBR_CHAIRS];  // 1 won, 2 lost, 0 even
    int32_t nEndFlag;              // 0 while the bouts are below leastbout
    int32_t nDealtHands[VKBR_CHAIRS][UNITE_CARD_MAX];
    int32_t nReserved[4];
};
static_assert(sizeof(VkBrGameResult) == 3104);
static_assert(offsetof(VkBrGameResult, nPlace) == 108 * 4);
static_assert(offsetof(VkBrGameResult, nChairCardCount) == 433 * 4);
static_assert(offsetof(VkBrGameResult, nResultBaseScore) == 439 * 4);
static_assert(offsetof(VkBrGameResult, nEndKind) == 440 * 4);
static_assert(offsetof(VkBrGameResult, nResult) == 446 * 4);
static_assert(offsetof(VkBrGameResult, nDealtHands) == 452 * 4);

struct VkBrTableState {
    TableStateBase Base;
    int32_t nReserved15[7];
    int32_t nHistory[TABLE_CHAIR_MAX][BOUT_HISTORY];
    int32_t nHistoryTotals[TABLE_CHAIR_MAX];
    int32_t nReserved270[4];
};
static_assert(sizeof(VkBrTableState) == 1096);
static_assert(offsetof(VkBrTableState, nHistory) == 22 * 4);
static_assert(offsetof(VkBrTableState, nHistoryTotals) == 262 * 4);
