#pragma once
// Records of match (tournament) rooms.

#include <cstddef>
#include <cstdint>

#include "framework/protocol/RoomRecords.h"

// The end of the match start-up block (1480 bytes). The fee words are this system's
// choice: the hall fills them.
struct MatchTail {
    int32_t nFeeKind; // MATCH_FEE_*; any other value: no fee text
    int32_t nFeeAmount;
    int32_t nReserved8[16];
    char szMatchName[128];
    char szAwardUrl[256]; // base of the award addresses
    // The match format's name and description, shown in the table's match box; this
    // system's choice of free bytes: the hall fills them.
    char szFormatName[32];
    char szFormatDesc[256];
    int32_t nReserved744[184];
};
static_assert(sizeof(MatchTail) == 1480);
static_assert(offsetof(MatchTail, szMatchName) == 72);
static_assert(offsetof(MatchTail, szAwardUrl) == 200);
static_assert(offsetof(MatchTail, szFormatName) == 456 && offsetof(MatchTail, szFormatDesc) == 488);

constexpr int32_t MATCH_FEE_SILVER = 1;
constexpr int32_t MATCH_FEE_TONGBAO = 2;

struct MatchStartupBlock {
    MatchStartupHead head;
    MatchTail tail;
};
static_assert(sizeof(MatchStartupBlock) == 2548);

// The match state of the match login reply (68 bytes).
struct MatchInfo {
    int32_t nReserved0[2];
    int32_t nRoomKind; // below 500 before the match, 500 on, 600 once ranking began
    int32_t nReserved12[5];
    int32_t nSecondsToStart;
    int32_t nNextBadgePoints;
    int32_t nReserved40;
    int32_t nSignUpCount;
    int32_t nReserved48[5];
};
static_assert(sizeof(MatchInfo) == 68);
static_assert(offsetof(MatchInfo, nRoomKind) == 8);
static_assert(offsetof(MatchInfo, nSecondsToStart) == 32);
static_assert(offsetof(MatchInfo, nSignUpCount) == 44);

constexpr int32_t MATCH_ROOM_KIND_PLAYING = 500;
constexpr int32_t MATCH_ROOM_KIND_RANKING = 600;

// Head of the match ranking (24 bytes). Players left and the match clock are this system's
// choice of free words: the server fills them.
struct MatchRankHead {
    int32_t nReserved0;
    int32_t nEntryCount;
    int32_t nLeadingCount; // the first entries of the zone
    int32_t nPlayersLeft;
    int32_t nMatchClock; // negative while a match runs: minus the seconds played
    int32_t bLeadingFlag;
};
static_assert(sizeof(MatchRankHead) == 24);
static_assert(offsetof(MatchRankHead, nEntryCount) == 4);
static_assert(offsetof(MatchRankHead, bLeadingFlag) == 20);

// One ranked player (64 bytes).
struct MatchRankEntry {
    int32_t nUserID;
    int32_t nPointsA; // score
    int32_t nPointsB;
    int32_t nRankKey; // rank
    int32_t nStatus;
    int32_t bEliminated;
    int32_t nReserved24[2];
    char szUserName[PLAYER_NAME_SIZE];
};
static_assert(sizeof(MatchRankEntry) == 64);
static_assert(offsetof(MatchRankEntry, szUserName) == 32);

constexpr int MATCH_RANK_MAX = 100;
