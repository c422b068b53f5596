#pragma once
// Room and table records of the hall's start-up block and the game server's table messages.

#include <cstddef>
#include <cstdint>

#include "framework/protocol/PlayerRecords.h"

constexpr int TABLE_PLAYER_MAX = PLAYER_CHAIR_MAX;
constexpr int TABLE_WATCHER_MAX = 64;

// The room as the hall describes it (444 bytes).
struct RoomInfo {
    int32_t nRoomID;
    int32_t nReserved4[2];
    int32_t nNoticeWord; // in the notice file name
    uint32_t dwOptions;  // ROOM_OPTION_*
    char szRoomName[64];
    char szAdvertHost[64];
    char szNoticeHost[64];
    char szWelcomeName[80];
    uint32_t dwConfigs; // ROOM_CONFIG_*
    int32_t nConfigWord;
    int32_t nReserved300;
    int32_t nConfigWord3; // sent in the version, enter and login requests
    uint32_t dwHallFlags; // HALL_FLAG_*
    int32_t nReserved312[2];
    int32_t bHasHallStrings; // the start-up block's string list is read
    int32_t nReserved324;
    int32_t nRoomListCount; // room list entries in the start-up block
    int32_t nReserved332[28];
};
static_assert(sizeof(RoomInfo) == 444);
static_assert(offsetof(RoomInfo, nNoticeWord) == 12);
static_assert(offsetof(RoomInfo, dwOptions) == 16);
static_assert(offsetof(RoomInfo, szRoomName) == 20);
static_assert(offsetof(RoomInfo, szAdvertHost) == 84);
static_assert(offsetof(RoomInfo, szNoticeHost) == 148);
static_assert(offsetof(RoomInfo, szWelcomeName) == 212);
static_assert(offsetof(RoomInfo, dwConfigs) == 292);
static_assert(offsetof(RoomInfo, nConfigWord) == 296);
static_assert(offsetof(RoomInfo, nConfigWord3) == 304);
static_assert(offsetof(RoomInfo, dwHallFlags) == 308);
static_assert(offsetof(RoomInfo, bHasHallStrings) == 320);
static_assert(offsetof(RoomInfo, nRoomListCount) == 328);
// In a match room the last 4 bytes of the welcome name carry the notice period in seconds
// (the block's word 72).
constexpr size_t ROOM_INFO_NOTICE_SECONDS_OFFSET = 288;
static_assert(ROOM_INFO_NOTICE_SECONDS_OFFSET + 4 ==
              offsetof(RoomInfo, szWelcomeName) + sizeof(RoomInfo::szWelcomeName));

constexpr uint32_t ROOM_OPTION_SILVER = 0x4;
constexpr uint32_t ROOM_OPTION_KEEP_PLAYING = 0x4000;
constexpr uint32_t ROOM_CONFIG_BIT1 = 0x2;
constexpr uint32_t ROOM_CONFIG_RANDOM_TABLES = 0x8;
constexpr uint32_t ROOM_CONFIG_BIT6 = 0x40;
constexpr uint32_t ROOM_CONFIG_BIT7 = 0x80;
constexpr uint32_t ROOM_CONFIG_ENTER_WHILE_PLAYING = 0x1000; // seats change while a game runs
constexpr uint32_t ROOM_CONFIG_TRANSFER = 0x1000000;
constexpr uint32_t HALL_FLAG_RECORD_REPLAY = 0x20000;
constexpr uint32_t HALL_FLAG_40000 = 0x40000;

// The table as the hall describes it (176 bytes).
struct TableBlock {
    int32_t nTableNO;
    int32_t nReserved4;
    int32_t nPlayerCount;
    int32_t nWatcherCount;
    int32_t nReserved16[40];
};
static_assert(sizeof(TableBlock) == 176);
static_assert(offsetof(TableBlock, nPlayerCount) == 8);
static_assert(offsetof(TableBlock, nWatcherCount) == 12);

// The game server's table header (61 words); its seat records follow it in a block.
struct TableHeader {
    int32_t nRoomID;
    int32_t nTableWord;
    int32_t nTableNO;
    int32_t nSeatCount;
    int32_t nEliminationRound; // this system's choice of word: the round a match table plays
    int32_t nWords5[30];
    int32_t nTableOption;
    int32_t nWords36[25];
};
static_assert(sizeof(TableHeader) == 244);
static_assert(offsetof(TableHeader, nEliminationRound) == 4 * 4);
static_assert(offsetof(TableHeader, nTableOption) == 35 * 4);

// Head of the start-up block's room list (128 bytes).
struct RoomListHead {
    int32_t nReserved0[2];
    int32_t nCount; // must equal RoomInfo::nRoomListCount
    int32_t nMode;  // ROOM_LIST_MODE_*
    int32_t nReserved16[28];
};
static_assert(sizeof(RoomListHead) == 128);
static_assert(offsetof(RoomListHead, nCount) == 8);

constexpr int32_t ROOM_LIST_MODE_SCORE = 0;
constexpr int32_t ROOM_LIST_MODE_SILVER = 1;

// A neighbouring room (64 bytes). Score mode: a user with nLowScore < score <= nHighScore
// qualifies; silver mode: silver > nMinSilver and score <= nMaxScore.
struct RoomListEntry {
    int32_t nRoomID;
    int32_t nMinSilver;
    int32_t nMaxScore;
    int32_t nLowScore;
    int32_t nHighScore;
    int32_t nReserved20[11];
};
static_assert(sizeof(RoomListEntry) == 64);

constexpr int HALL_STRINGS_SIZE = 360;
constexpr int HALL_STRINGS_MAX = 60;

// The hall's start-up block of an ordinary room, in order: RoomInfo, TableBlock, the
// TableBlock's players and then its watchers (PlayerRecords), HALL_STRINGS_SIZE bytes of
// '|'-separated level names, and, when RoomInfo::nRoomListCount is above 0, a RoomListHead
// and that many RoomListEntries.
constexpr size_t STARTUP_BLOCK_MIN_SIZE = sizeof(RoomInfo) + sizeof(TableBlock) + HALL_STRINGS_SIZE;

// The hall's start-up block of a match room.
struct MatchStartupHead {
    RoomInfo room;
    uint8_t reserved[128];
    TableBlock table;
    PlayerRecord self;
};
static_assert(sizeof(MatchStartupHead) == 1068);
