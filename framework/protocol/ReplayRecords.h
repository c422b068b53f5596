#pragma once
// Records of the replay files, ordinary and match layout. A file is its header as it stands,
// then one zlib stream of the rest of the image: the table record, one chair record per
// chair and the event records (with at most one marked record among them). Little-endian
// words; texts are GBK, zero-terminated within their fields.

#include <cstddef>
#include <cstdint>

#include "framework/protocol/NotifyIds.h" // NOTIFY_GAME_START: a replay's marked record comes after it
#include "framework/protocol/PlayerRecords.h"

constexpr char REPLAY_MAGIC[] = "LxRep";
constexpr int REPLAY_MAGIC_SIZE = 5;
// Most chairs a replay's table may have.
constexpr int REPLAY_CHAIR_MAX = PLAYER_CHAIR_MAX;
// Most events a replay counts, read or recorded. The longest round: 216 cards, each throw at
// least one of them and at most four passes after it, so at most 1,080 turns; a turn brings a
// few notifications (the throw or pass, the turn passing over a chair that is out, trustee and
// presence notices) and the round's other steps (the deal, calls and yields, buying three,
// tributes, the result) a few dozen, some 4,500 in all. 65,536 leaves over ten times that for
// chat and watchers. A file's count is checked before its body is inflated.
constexpr int32_t REPLAY_EVENT_MAX = 1 << 16;
// Largest image body (everything after the header) that is read or recorded: the table, its
// chairs and REPLAY_EVENT_MAX events of 512 bytes on average (most are throws of 332 bytes and
// passes; the deal, the result or a table shown again come once a round): 32 MiB.
constexpr int32_t REPLAY_BODY_MAX = REPLAY_EVENT_MAX * 512;
// Largest file that is read: a header and the largest body deflated, however badly it packs.
constexpr uint32_t REPLAY_FILE_MAX = REPLAY_BODY_MAX + (REPLAY_BODY_MAX >> 10) + (1 << 16);
// No marked record.
constexpr int32_t REPLAY_NO_MARK = -1;
// Header of the ordinary layout (108 bytes).
struct ReplayHeader {
    char szMagic[REPLAY_MAGIC_SIZE + 1]; // "LxRep" and its terminator
    char szCodeName[10];
    int32_t nHallGameID;
    int32_t nMajorVersion;
    int32_t nMinorVersion;
    int32_t nZero28[6];
    int32_t nEventCount; // counted event records
    int32_t nLastTime;   // ms since recording began of the last counted event
    int32_t nMarkOffset; // image offset of the marked record, or REPLAY_NO_MARK
    int32_t nBodyLength; // image length - header length
    int32_t nUserID;
    int32_t nChairNO;
    int32_t nStartDate; // year * 10000 + month * 100 + day, local
    int32_t nStartTime; // hour * 10000 + minute * 100 + second, local
    int32_t nEndDate;
    int32_t nEndTime;
    int32_t nZero92[4];
};
static_assert(sizeof(ReplayHeader) == 108);
static_assert(offsetof(ReplayHeader, szCodeName) == 6);
static_assert(offsetof(ReplayHeader, nHallGameID) == 16);
static_assert(offsetof(ReplayHeader, nMajorVersion) == 20);
static_assert(offsetof(ReplayHeader, nEventCount) == 52);
static_assert(offsetof(ReplayHeader, nMarkOffset) == 60);
static_assert(offsetof(ReplayHeader, nUserID) == 68);
static_assert(offsetof(ReplayHeader, nStartDate) == 76);
static_assert(offsetof(ReplayHeader, nEndTime) == 88);

// Header of the match layout (172 bytes): no hall game id, and the code name one byte
// earlier, so that neither layout's file passes the other's code-name check.
struct MatchReplayHeader {
    char szMagic[REPLAY_MAGIC_SIZE]; // no terminator
    char szCodeName[11];
    int32_t nMajorVersion;
    int32_t nMinorVersion;
    int32_t nZero24[6];
    int32_t nEventCount;
    int32_t nLastTime;
    int32_t nMarkOffset;
    int32_t nBodyLength;
    int32_t nUserID;
    int32_t nChairNO;
    char szMatchName[64];
    int32_t nStartDate;
    int32_t nStartTime;
    int32_t nEndDate;
    int32_t nEndTime;
    int32_t nTableWord; // the word after the table header
    int32_t nZero156[4];
};
static_assert(sizeof(MatchReplayHeader) == 172);
static_assert(offsetof(MatchReplayHeader, szCodeName) == 5);
static_assert(offsetof(MatchReplayHeader, nMajorVersion) == 16);
static_assert(offsetof(MatchReplayHeader, nEventCount) == 48);
static_assert(offsetof(MatchReplayHeader, nBodyLength) == 60);
static_assert(offsetof(MatchReplayHeader, nChairNO) == 68);
static_assert(offsetof(MatchReplayHeader, szMatchName) == 72);
static_assert(offsetof(MatchReplayHeader, nStartDate) == 136);
static_assert(offsetof(MatchReplayHeader, nTableWord) == 152);

// The table record of the ordinary layout (216 bytes): the room and table as recording began.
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
static_assert(offsetof(ReplayTableRecord, nChairCount) == 2 * 4);
static_assert(offsetof(ReplayTableRecord, dwRoomOptions) == 4 * 4);
static_assert(offsetof(ReplayTableRecord, nGameValues7) == 7 * 4);
static_assert(offsetof(ReplayTableRecord, nGameValues14) == 14 * 4);
static_assert(offsetof(ReplayTableRecord, dwRoomConfigs) == 16 * 4);

// One chair of the ordinary layout (192 bytes); the first 128 bytes are read back into a PlayerRecord.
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

// Where the two texts of the match table record come from in the table header.
constexpr size_t TABLE_HEADER_TEXT144_AT = 144;
constexpr size_t TABLE_HEADER_TEXT160_AT = 160;

// The table record of the match layout (252 bytes), from the table header.
struct MatchReplayTableRecord {
    int32_t nRoomID;
    int32_t nTableWord;
    int32_t nTableNO;
    int32_t nSeatCount;
    int32_t nHeaderWords29[7]; // table header words 29 to 35 (35: the table option)
    char szText144[16];
    char szText160[192];
};
static_assert(sizeof(MatchReplayTableRecord) == 252);
static_assert(offsetof(MatchReplayTableRecord, nSeatCount) == 12);
static_assert(offsetof(MatchReplayTableRecord, szText144) == 44);
static_assert(offsetof(MatchReplayTableRecord, szText160) == 60);

// One seat of the match layout (180 bytes), from and back to a SeatRecord.
struct MatchReplayChairRecord {
    int32_t nUserID;
    uint32_t dwFlags;
    int32_t nInfoWord68;
    int32_t nInfoWord72;
    int32_t nCharacterID;
    char szUserName[PLAYER_NAME_SIZE];
    char szNickName[PLAYER_NICK_SIZE];
    int32_t nBadge;
    int32_t nRankPoints;
    int32_t nWord264;
    int32_t nZero80;
    int32_t nRankKey;
    int32_t nPointsA;
    int32_t nPointsB;
    int32_t nWins;
    int32_t nLosses;
    int32_t nDraws;
    int32_t nBouts;
    int32_t nBreakOff;
    uint8_t zero[64];
};
static_assert(sizeof(MatchReplayChairRecord) == 180);
static_assert(offsetof(MatchReplayChairRecord, szUserName) == 20);
static_assert(offsetof(MatchReplayChairRecord, nBadge) == 68);
static_assert(offsetof(MatchReplayChairRecord, nRankKey) == 84);
static_assert(offsetof(MatchReplayChairRecord, nBreakOff) == 112);

// The head of an event record (12 bytes); the notification body follows.
struct ReplayEventHead {
    uint32_t dwTime; // ms since recording began
    uint32_t dwNotifyId;
    int32_t nLength; // body bytes that follow
};
static_assert(sizeof(ReplayEventHead) == 12);
