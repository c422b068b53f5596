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

// The match result notification (224 bytes).
constexpr int MATCH_AWARD_NAME_SIZE = 136;
struct MatchResultRecord {
    int32_t nReserved0[3];
    int32_t nUserID;
    int32_t nMatchState; // the own ranking entry's status
    int32_t nPlace;
    int32_t nRankPoints;
    int32_t nTickets;
    int32_t nSilver;
    int32_t nAwardID; // positive: an award was won
    int32_t nReserved40;
    char szAwardName[MATCH_AWARD_NAME_SIZE]; // may fill its field without a terminator
    int32_t nSeatBadge;                      // into the seat record's rank badge
    int32_t nSeatRankPoints;                 // its rank points
    int32_t nSeatWord264;
    int32_t nReserved192[8];
};
static_assert(sizeof(MatchResultRecord) == 224);
static_assert(offsetof(MatchResultRecord, nUserID) == 12);
static_assert(offsetof(MatchResultRecord, nAwardID) == 36);
static_assert(offsetof(MatchResultRecord, szAwardName) == 44);
static_assert(offsetof(MatchResultRecord, nSeatBadge) == 180);

// The promotion notification (28 bytes and its text). The text's field size is this
// system's choice: the server fills no more.
constexpr int MATCH_PROMOTION_TEXT_SIZE = 128;
struct MatchPromotionRecord {
    int32_t nReserved0[4];
    int32_t bPicture; // the text names a skin image
    int32_t nTablesLeft;
    int32_t nPromotedPlaces;
    char szText[MATCH_PROMOTION_TEXT_SIZE];
};
static_assert(sizeof(MatchPromotionRecord) == 156);
static_assert(offsetof(MatchPromotionRecord, bPicture) == 16);
static_assert(offsetof(MatchPromotionRecord, szText) == 28);

// One player's match details (160 bytes): the body of 211241, and what the scene builds
// from a seat record.
struct MatchDetailRecord {
    int32_t nUserID;
    int32_t nSeatWords4[3];
    int32_t nCharacterID;
    char szUserName[PLAYER_NAME_SIZE];
    char szNickName[PLAYER_NICK_SIZE];
    int32_t nBadge;
    int32_t nRankPoints;
    int32_t nNextBadgePoints;
    int32_t nWins;
    int32_t nLosses;
    int32_t nDraws;
    int32_t nCounters92[2];
    int32_t nZero100;
    int32_t nCounters104[3];
    int32_t nMatchWins;
    int32_t nMatchLosses;
    int32_t nMatchDraws;
    int32_t nCounters128[2];
    int32_t nZero136[6];
};
static_assert(sizeof(MatchDetailRecord) == 160);
static_assert(offsetof(MatchDetailRecord, szUserName) == 20);
static_assert(offsetof(MatchDetailRecord, nBadge) == 68);
static_assert(offsetof(MatchDetailRecord, nWins) == 80);
static_assert(offsetof(MatchDetailRecord, nMatchWins) == 116);

// The match login reply 210500: the seat record's first 260 bytes, then the match state.
constexpr int MATCH_LOGIN_SEAT_PART = 260;
constexpr int MATCH_LOGIN_WORD264_AT = 296;
constexpr int MATCH_LOGIN_REPLY_SIZE = 328;

// A number at byte 8: the promoted places (211210), the sign-ups (211242).
struct MatchValueNotice {
    int32_t nReserved0[2];
    int32_t nValue;
};
static_assert(sizeof(MatchValueNotice) == 12 && offsetof(MatchValueNotice, nValue) == 8);

// A text after a head: a failed sign-up or give-up (211205, 211206), a notice (211243), the
// match's end (211410, "message|address"). A receiver reads the text to its terminator or the
// body's end; the field sizes are what the stand-in server sends.
struct MatchFailedNotice {
    int32_t nReserved0[4];
    char szText[64];
};
static_assert(offsetof(MatchFailedNotice, szText) == 16);
struct MatchNoticeText {
    int32_t nReserved0[6];
    char szText[64];
};
static_assert(offsetof(MatchNoticeText, szText) == 24);
struct MatchOverNotice {
    int32_t nReserved0[8];
    char szText[200];
};
static_assert(offsetof(MatchOverNotice, szText) == 32);

// The match notifications.
constexpr uint32_t NOTIFY_ELIMINATION_ROUND = 211150; // the table assignment: header and seats
constexpr uint32_t NOTIFY_MATCH_TABLE = 211170;       // MatchRankHead and its entries
constexpr uint32_t NOTIFY_MATCH_RANKING = 211190;     // 40 bytes
constexpr uint32_t NOTIFY_MATCH_RESULT = 211191;      // MatchResultRecord
constexpr uint32_t NOTIFY_MATCH_BEGIN = 211199;
constexpr uint32_t NOTIFY_MATCH_CANCEL = 211201;
constexpr uint32_t NOTIFY_SIGN_UP_DONE = 211203;
constexpr uint32_t NOTIFY_GIVE_UP_DONE = 211204;
constexpr uint32_t NOTIFY_SIGN_UP_FAILED = 211205; // a MatchFailedNotice
constexpr uint32_t NOTIFY_GIVE_UP_FAILED = 211206; // a MatchFailedNotice
constexpr uint32_t NOTIFY_OUT_QUOTA_FULL = 211210; // a MatchValueNotice: the promoted places
constexpr uint32_t NOTIFY_PROMOTION = 211220;      // MatchPromotionRecord
constexpr uint32_t NOTIFY_GAME_TIMEOUT = 211230;
constexpr uint32_t NOTIFY_PINNED_DETAIL = 211241; // MatchDetailRecord
constexpr uint32_t NOTIFY_SIGN_UP_COUNT = 211242; // a MatchValueNotice: the sign-ups
constexpr uint32_t NOTIFY_MATCH_NOTICE = 211243;  // a MatchNoticeText
constexpr uint32_t NOTIFY_MATCH_OVER = 211410;    // a MatchOverNotice
constexpr int MATCH_RANKING_SIZE = 40;

// The match login's other answers.
constexpr uint32_t REPLY_MATCH_SIGN_UP = 210521;
constexpr uint32_t REPLY_MATCH_CLOSE = 210530;
constexpr uint32_t REPLY_MATCH_WASHOUT = 210531;
constexpr uint32_t REPLY_MATCH_STARTED = 210533;
constexpr uint32_t REPLY_MATCH_ENDED = 210534;
constexpr uint32_t REPLY_MATCH_SYSTEM_CANCEL = 210536;
constexpr uint32_t REPLY_MATCH_SELF_CANCEL = 210537;
constexpr uint32_t REPLY_MATCH_WAIT_CHECK = 210538;
constexpr uint32_t REPLY_MATCH_REJECTED = 210539;
constexpr uint32_t REPLY_MATCH_LATE = 210540;
