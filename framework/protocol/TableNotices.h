#pragma once
// Bodies of the game server's table and player notifications that change the room, table
// and player state. A receiver checks the body's length against these sizes before use.

#include <cstddef>
#include <cstdint>

#include "framework/protocol/PlayerRecords.h"

// A notice of the server (NOTIFY_SERVER_NOTICE, 60031), which the client writes as a system
// line of its chat box: a plain text, never markup.
struct ServerNoticeRecord {
    int32_t nReserved0[4];
    char szText[240]; // GBK, with its terminator
};
static_assert(sizeof(ServerNoticeRecord) == 256);
static_assert(offsetof(ServerNoticeRecord, szText) == 16);

// Players of a new random table (211028): PlayerInfos from byte 64, then the game's data.
constexpr uint32_t NOTIFY_RANDOM_TABLE = 211028;
struct TablePlayersHead {
    int32_t nReserved0;
    int32_t nTableNO;
    int32_t nCount;
    int32_t nUserIDs[13]; // one per chair
};
static_assert(sizeof(TablePlayersHead) == 64);

// A rearranged table (211700): PlayerInfos from byte 68, each placed by its own chair.
struct TableSeatsHead {
    int32_t nReserved0[2];
    int32_t nTableNO;
    int32_t nChairNO; // the own chair
    int32_t nCount;
    int32_t nReserved20[12];
};
static_assert(sizeof(TableSeatsHead) == 68);

// The other players of a table: PlayerInfos from byte 60.
struct OtherPlayersHead {
    int32_t nReserved0[2];
    int32_t nCount;
    int32_t nReserved12[12];
};
static_assert(sizeof(OtherPlayersHead) == 60);

// A chair's new silver (211600) or score (211601). The game server's safe box sends 211600
// after a transfer with the kind in nFlag, the amount moved and the silver before it.
constexpr int32_t SILVER_NOTICE_TAKEN = 1;
constexpr int32_t SILVER_NOTICE_SAVED = 2;
struct ChairValueNotice {
    int32_t nUserID;
    int32_t nChairNO;
    int32_t nFlag;       // silver: non-zero applies (SILVER_NOTICE_*); score: 0 or more applies
    int32_t nAmount;     // silver moved by a safe-box transfer
    int32_t nValue;      // the chair's silver or score now
    int32_t nBaseSilver; // after a safe-box transfer: the base silver the next round plays for
    int32_t nReserved24[2];
};
static_assert(sizeof(ChairValueNotice) == 32);
static_assert(offsetof(ChairValueNotice, nFlag) == 8 && offsetof(ChairValueNotice, nAmount) == 12);
static_assert(offsetof(ChairValueNotice, nValue) == 16 && offsetof(ChairValueNotice, nBaseSilver) == 20);

constexpr int32_t VALUE_NOTICE_KIND_GAME = 2;
constexpr int32_t VALUE_NOTICE_SILVER = 0;
constexpr int32_t VALUE_NOTICE_SCORE = 1;

// A recharge notice (211930): the chair at byte 112.
struct ScoreNotice {
    int32_t nUserID;
    int32_t nKind;  // VALUE_NOTICE_KIND_GAME: for a game
    int32_t nWhich; // VALUE_NOTICE_SILVER or VALUE_NOTICE_SCORE
    int32_t nGameID;
    int32_t nReserved16[2];
    int32_t nValue;
    int32_t nReserved28[21];
    int32_t nChairNO;
};
static_assert(sizeof(ScoreNotice) == 116);
static_assert(offsetof(ScoreNotice, nValue) == 24);
static_assert(offsetof(ScoreNotice, nChairNO) == 112);

// The same notice in its longer form (211931): the chair at byte 152.
struct SilverNotice {
    int32_t nUserID;
    int32_t nKind;
    int32_t nWhich;
    int32_t nGameID;
    int32_t nReserved16[2];
    int32_t nValue;
    int32_t nReserved28[31];
    int32_t nChairNO;
};
static_assert(sizeof(SilverNotice) == 156);
static_assert(offsetof(SilverNotice, nValue) == 24);
static_assert(offsetof(SilverNotice, nChairNO) == 152);

// One 52-byte name per chair (211910).
constexpr int PLAYER_NAMES_ENTRY_SIZE = 52;
struct PlayerNamesNotice {
    char szNames[PLAYER_CHAIR_MAX][PLAYER_NAMES_ENTRY_SIZE];
};
static_assert(sizeof(PlayerNamesNotice) == 8 * 52);

// A player's new character (211430).
struct CharacterNotice {
    int32_t nUserID;
    int32_t nChairNO;
    int32_t nCharacterID;
};
static_assert(sizeof(CharacterNotice) == 12);

// A player's flag bit 0 switched on or off (211440).
struct PlayerFlagNotice {
    int32_t nUserID;
    int32_t nChairNO;
    int32_t bOn;
};
static_assert(sizeof(PlayerFlagNotice) == 12);

// 211200: a table message; kind 8 is a seated player's chat line ("text\r\n").
struct PlayerStatusNotice {
    int32_t nUserID;
    int32_t nChairNO;
    int32_t nKind;
    int32_t nReserved[6];
    char szText[92];
};
static_assert(sizeof(PlayerStatusNotice) == 128 && offsetof(PlayerStatusNotice, szText) == 36);

// The head of 211030: the count of the UserScoreEntries after it.
struct UserScoresHead {
    int32_t nCount;
};
static_assert(sizeof(UserScoresHead) == 4);

// One user's new score and silver (211030, entries of 52 bytes after the count word).
struct UserScoreEntry {
    int32_t nReserved0[4];
    int32_t nUserID;
    int32_t nReserved20;
    int32_t nScore;
    int32_t nSilver;
    int32_t nLevel;
    char szLevelName[LEVEL_NAME_SIZE];
};
static_assert(sizeof(UserScoreEntry) == 52);
static_assert(offsetof(UserScoreEntry, nUserID) == 16);
static_assert(offsetof(UserScoreEntry, szLevelName) == 36);
