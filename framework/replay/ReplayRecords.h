#pragma once
// Records of the ordinary replay file layout that the application's state is read back from.

#include <cstddef>
#include <cstdint>

#include "framework/protocol/PlayerRecords.h"

// The table record (216 bytes): the room and table as recording began.
struct ReplayTableRecord {
    int32_t nRoomID;
    int32_t nTableNO;
    int32_t nChairCount;
    int32_t nZero3;
    uint32_t dwRoomOptions;
    int32_t bSilverRoom;
    int32_t nZero6;
    int32_t nGameValues7[2];
    int32_t nZero9[5];
    int32_t nGameValues14[2];
    uint32_t dwRoomConfigs;
    int32_t nZero17[37];
};
static_assert(sizeof(ReplayTableRecord) == 216);
static_assert(offsetof(ReplayTableRecord, dwRoomOptions) == 4 * 4);
static_assert(offsetof(ReplayTableRecord, dwRoomConfigs) == 16 * 4);

// One chair (192 bytes); the first 128 bytes are read back into a PlayerRecord.
struct ReplayChairRecord {
    int32_t nUserID;
    uint32_t dwFlags;
    int32_t nStatus;
    int32_t nChairNO;
    int32_t nInfoWord68;
    int32_t nInfoWord72;
    int32_t nCharacterID;
    char szUserName[PLAYER_NAME_SIZE];
    char szNickName[PLAYER_NICK_SIZE];
    int32_t nSilver;
    int32_t nLevel;
    char szLevelName[LEVEL_NAME_SIZE];
    int32_t nScore;
    int32_t nBreakOff;
    int32_t nWins;
    int32_t nLosses;
    int32_t nDraws;
    int32_t nBouts;
    int32_t nOnlineSeconds;
    uint8_t zero[64];
};
static_assert(sizeof(ReplayChairRecord) == 192);
static_assert(offsetof(ReplayChairRecord, szUserName) == 28);
static_assert(offsetof(ReplayChairRecord, szLevelName) == 84);
static_assert(offsetof(ReplayChairRecord, nOnlineSeconds) == 124);
