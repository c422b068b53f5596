#pragma once
// Records of the table model that the server sends to the clients or is handed.

#include <cstddef>
#include <cstdint>

#include "platform/win/Types.h"

constexpr int32_t TABLE_CHAIR_MAX = 8;

// The 61-word table record handed to SetTableRecord; only words 1, 30, 31 and 34 are read.
struct TableRecord {
    int32_t nWords[61];
    int32_t RecordFlag() const { return nWords[1]; }
    int32_t BoutCount() const { return nWords[30]; }
    int32_t FixedBaseScore() const { return nWords[31]; }
    int32_t StaleCheck() const { return nWords[34]; }
};
static_assert(sizeof(TableRecord) == 244);

// The base game result (432 bytes); a game's result begins with it.
struct GameResult {
    int32_t nRelationMode;
    DWORD dwFlags;
    int32_t nChairCount;
    int32_t nBoutCount;
    int32_t nBankerChair;
    int32_t nTeam[TABLE_CHAIR_MAX];
    int32_t bBankerSide;
    int32_t nScoreUnits[TABLE_CHAIR_MAX];
    int32_t nBaseScore;
    int32_t nBaseDeposit;
    int32_t nOldScores[TABLE_CHAIR_MAX];
    int32_t nOldDeposits[TABLE_CHAIR_MAX];
    int32_t nScoreDiffs[TABLE_CHAIR_MAX];
    int32_t nDepositDiffs[TABLE_CHAIR_MAX];
    int32_t nFees[TABLE_CHAIR_MAX];
    int32_t nNewLevels[TABLE_CHAIR_MAX];
    char szLevelTitles[TABLE_CHAIR_MAX][16];
    int32_t nDepositUnit; // the base deposit of start argument 2
    DWORD dwAbsentMask;   // chairs that are empty or absent
    int32_t nReserved[2];
};
static_assert(sizeof(GameResult) == 432);
static_assert(offsetof(GameResult, nScoreUnits) == 14 * 4);
static_assert(offsetof(GameResult, nScoreDiffs) == 40 * 4);
static_assert(offsetof(GameResult, szLevelTitles) == 72 * 4);
static_assert(offsetof(GameResult, dwAbsentMask) == 105 * 4);

// One chair's line of an end or leave notice (116 bytes).
struct PlayerResult {
    int32_t nUserID;
    int32_t nRoomID;
    int32_t nTableNO;
    int32_t nChairNO;
    int32_t nExtra;
    int32_t nBaseScore;
    int32_t nBaseDeposit;
    int32_t nOldScore;
    int32_t nOldDeposit;
    int32_t nMinutes;
    int32_t nSeconds;
    int32_t nOne;
    int32_t nZero;
    int32_t bWin;
    int32_t bLoss;
    int32_t bDraw;
    int32_t nScoreDiff;
    int32_t nDepositDiff;
    int32_t nNewLevel;
    char szTitle[16];
    int32_t nFee;
    int32_t nReserved[5];
};
static_assert(sizeof(PlayerResult) == 116);

struct NoticeHeader {
    int32_t nRecordCount;
    int32_t nRoomID;
    int32_t nExtra;
    int32_t nZero1;
    DWORD dwFlags;
    int32_t nZero2;
    DWORD dwResetTick;
};
static_assert(sizeof(NoticeHeader) == 28);

// The base part of the table state (60 bytes).
struct TableStateBase {
    int32_t nRoomID;
    int32_t nTableNO;
    int32_t nChairCount;
    int32_t nBaseScore;
    int32_t nBaseDeposit;
    DWORD dwChairFlags[TABLE_CHAIR_MAX];
    int32_t nBoutCount;
    int32_t nKickTime;
};
static_assert(sizeof(TableStateBase) == 60);

// A leaving player's settlement.
struct LeaveRecord {
    int32_t nUserID;
    int32_t nChairNO;
    int32_t nBoutCount;
    int32_t nZero;
    int32_t nBaseScore;
    int32_t nBaseDeposit;
    int32_t nScore;
    int32_t nDeposit;
    int32_t nScoreDiff;
    int32_t nDepositDiff;
    int32_t nFee;
    int32_t nNewLevel;
    char szTitle[16];
};
static_assert(sizeof(LeaveRecord) == 64);
static_assert(offsetof(LeaveRecord, szTitle) == 48);

struct ReadyEntry {
    int32_t nUserID;
    int32_t nChairNO;
    int32_t nScore;
    int32_t nDeposit;
    int32_t nLevel;
    char szTitle[32];
};
static_assert(sizeof(ReadyEntry) == 52);

struct ReadyList {
    int32_t nChairCount;
    int32_t nReserved[4];
    ReadyEntry entries[TABLE_CHAIR_MAX];
};
static_assert(sizeof(ReadyList) == (5 + 13 * TABLE_CHAIR_MAX) * 4);

// One player's entry of a profile record (136 bytes).
struct ProfileEntry {
    int32_t nWord0;
    int32_t bFlag; // 1 with chance 10 in 100
    int32_t nWords2[2];
    int32_t nChairNO; // read
    int32_t nLookA;   // 0 or 1
    int32_t nLookB;   // 0..106
    int32_t nValue;   // 10..100
    int32_t nLookC;   // 0..186
    char szName[32];
    int32_t nZeroA[4]; // bytes 68..83
    int32_t nThousand;
    int32_t nLevel;
    int32_t nHundred;
    int32_t nZeroB[6]; // bytes 96..119
    int32_t nRest[4];
};
static_assert(sizeof(ProfileEntry) == 136);
static_assert(offsetof(ProfileEntry, szName) == 36);
static_assert(offsetof(ProfileEntry, nThousand) == 84);

struct ProfileRecord {
    int32_t nWords0[2];
    int32_t nEntryCount;
    int32_t bPresent[13];
    ProfileEntry entries[TABLE_CHAIR_MAX];
};
static_assert(offsetof(ProfileRecord, entries) == 64);
