#pragma once
// The game's own messages 19930425 to 19930435 and the card layer's relay, see-cards and
// player-status records: fixed layouts of little-endian 32-bit words, shared by the client
// and the stand-in server.

#include <cstddef>
#include <cstdint>

#include "framework/protocol/TableNotices.h" // PlayerStatusNotice
#include "rules/TableInfo.h"

constexpr uint32_t GR_READY_TIMEOUT = 19930425;
constexpr uint32_t GR_BUY_THREE = 19930426;
constexpr uint32_t GR_BUY_THREE_DONE = 19930427;
constexpr uint32_t GR_CALL_PASS = 19930429;
constexpr uint32_t GR_OPEN_PLAY = 19930430;
constexpr uint32_t GR_TRIBUTE_NOTICE = 19930431;
constexpr uint32_t GR_TRIBUTE = 19930432;
constexpr uint32_t GR_VOICE_PHRASE = 19930434;
constexpr uint32_t GR_CHECK_CARDS = 19930435;

// Head of the relay request 229510 and of the relayed notification 229500.
struct RelayHead {
    int32_t nRoomID;
    int32_t nUserID;
    int32_t nInnerID;
    int32_t nZero;
    int32_t nInnerLength; // bytes of the inner body that follows
};
static_assert(sizeof(RelayHead) == 20 && offsetof(RelayHead, nInnerLength) == 16);

// GR_READY_TIMEOUT: not the common head's order.
struct ReadyTimeoutRecord {
    int32_t nRoomID;
    int32_t nTableNO;
    int32_t nUserID;
    int32_t nChairNO;
};
static_assert(sizeof(ReadyTimeoutRecord) == 16 && offsetof(ReadyTimeoutRecord, nChairNO) == 12);

struct BuyThreeRecord {
    int32_t bUsed;
    int32_t nBuyerChair;
    int32_t nSellerChair;
    int32_t nSellerCard; // the card the seller hands to the buyer
    int32_t nBuyerCard;  // the card the buyer hands back, -1 none
};
static_assert(sizeof(BuyThreeRecord) == 20 && offsetof(BuyThreeRecord, nBuyerCard) == 16);

struct BuyThreeNotice {
    BuyThreeRecord records[VKBR_CHAIRS];
};
static_assert(sizeof(BuyThreeNotice) == 100);

// Card 215, the fourth deck's big joker: its holder calls first, a yield hands it on, and the
// view draws it with its own mark.
constexpr int32_t VKBR_TOP_CARD = 215;

constexpr int32_t CALL_ASK = 0;
constexpr int32_t CALL_YIELD = 1;
constexpr int32_t CALL_ALLY = 2;
constexpr int32_t CALL_PASS = 3;
constexpr int32_t CALL_HANDED_MAX = 16;
constexpr int32_t CALL_SHOWN_MAX = 4;

struct CallRecord {
    int32_t nUnused;
    int32_t nChair;      // the acting chair (see the type)
    int32_t nOtherChair; // type 1: the yielder; type 2: the ally
    int32_t nHandedLast; // type 1: the number of listed cards minus one
    int32_t nHanded[CALL_HANDED_MAX];
    int32_t nType; // CALL_*
    int32_t nShown[CALL_SHOWN_MAX];
    int32_t nShownCount; // type 2 request
    int32_t nCalledCard; // type 2 notification
    int32_t nYieldArg;   // type 1 request
    int32_t nReserved[3];
};
static_assert(sizeof(CallRecord) == 124);
static_assert(offsetof(CallRecord, nHanded) == 16 && offsetof(CallRecord, nType) == 80);
static_assert(offsetof(CallRecord, nShown) == 84 && offsetof(CallRecord, nShownCount) == 100);
static_assert(offsetof(CallRecord, nCalledCard) == 104 && offsetof(CallRecord, nYieldArg) == 108);

constexpr int32_t PLAY_OPEN = 1;
constexpr int32_t PLAY_DARK = 2;

struct OpenPlayRecord {
    int32_t nChoice; // PLAY_OPEN, or dark
    int32_t nChair;
    int32_t nReserved[4];
};
static_assert(sizeof(OpenPlayRecord) == 24);

constexpr int32_t TRIBUTE_CARDS_MAX = 8;

// What chair i gives: record i of the notification.
struct TributeRecord {
    int32_t bUsed;
    int32_t nReceiver[TRIBUTE_CARDS_MAX];
    int32_t nCards[TRIBUTE_CARDS_MAX]; // ends at the first -1
};
static_assert(sizeof(TributeRecord) == 68 && offsetof(TributeRecord, nCards) == 36);

struct TributeNotice {
    TributeRecord records[VKBR_CHAIRS];
};
static_assert(sizeof(TributeNotice) == 340);

// GR_TRIBUTE_NOTICE and GR_TRIBUTE requests.
struct TributeAck {
    int32_t nChair;
};
static_assert(sizeof(TributeAck) == 4);

constexpr int32_t VOICE_PHRASES = 12;

struct VoiceRecord {
    int32_t nChair;
    int32_t nPhrase; // 0 .. VOICE_PHRASES - 1
};
static_assert(sizeof(VoiceRecord) == 8);

struct CardCheckRecord {
    int32_t nCardID; // -1 for a card the receiver may not see
    int32_t nZero;
    int32_t nChairNO;
};
static_assert(sizeof(CardCheckRecord) == 12);

struct CardCheckNotice {
    CardCheckRecord cards[VKBR_CARDS];
};
static_assert(sizeof(CardCheckNotice) == 2592);

// 229560 request: the head, the watcher and the answer.
struct SeeCardsAnswerBody {
    int32_t nUserID;
    int32_t nRoomID;
    int32_t nTableNO;
    int32_t nChairNO;
    int32_t nWatcherID;
    int32_t bAllow;
    int32_t nReserved[4];
};
static_assert(sizeof(SeeCardsAnswerBody) == 40 && offsetof(SeeCardsAnswerBody, bAllow) == 20);

// 229570: the same words, sent to the table.
using SeeCardsAnswer = SeeCardsAnswerBody;

// 229580: a player's cards shown to one watcher.
struct WatchedCardsNotice {
    int32_t nUserID;
    int32_t nChairNO;
    int32_t nCount;
    int32_t nCards[UNITE_CARD_MAX];
};
static_assert(sizeof(WatchedCardsNotice) == 268 && offsetof(WatchedCardsNotice, nCards) == 12);

constexpr int32_t PLAYER_STATUS_CHAT = 8;

// 211000: a seated player left a running round, which ends for the table.
struct PlayerLeftGameNotice {
    int32_t nUserID;
    int32_t nChairNO;
    int32_t bForced; // he left without the others' consent: the penalty below is his
    int32_t nReserved[2];
    int32_t nScoreDiff;  // his score change (0 or less)
    int32_t nSilverDiff; // his silver change (0 or less)
};
static_assert(sizeof(PlayerLeftGameNotice) == 28 && offsetof(PlayerLeftGameNotice, nSilverDiff) == 24);
