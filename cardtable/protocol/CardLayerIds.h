#pragma once
// Ids of the card layer's requests and notifications, of the framework's notifications the card
// table handles itself, and of the card layer's relayed notices (the inner ids of 229500/229510).
// The framework's own notifications that the card table handles too are in NotifyIds.h.

#include <cstdint>

#include "framework/protocol/NotifyIds.h"
#include "framework/protocol/RequestIds.h" // REQ_WATCH_PERMISSION answers 229550

//---- Requests ----
constexpr uint32_t REQ_THROW_CARDS = 221080;
constexpr uint32_t REQ_PASS_CARDS = 223000;
constexpr uint32_t REQ_GAME_RELAY = 229510; // a RelayHead, then the inner body
constexpr uint32_t REQ_SEE_CARDS = 229550;

//---- Notifications ----
constexpr uint32_t NOTIFY_PLAYER_STARTED = 201160;   // the RequestHead of the player who is ready
constexpr uint32_t NOTIFY_GAME_DATA = 211080;        // a VkBrGameResult
constexpr uint32_t NOTIFY_TABLE_INFO = 211160;       // a TableInfo
constexpr uint32_t NOTIFY_PLAYER_OFFLINE = 211240;   // a PlayerOfflineNotice
constexpr uint32_t NOTIFY_TABLE_IDLE = 211300;       // the table is being arranged; no body
constexpr uint32_t NOTIFY_TURN_AFTER_CHAIR = 221165; // a TurnAfterChairNotice
constexpr uint32_t NOTIFY_THROWING_STARTED = 221168;
constexpr uint32_t NOTIFY_CARDS_THROWN = 221170;       // a CardsThrow, at most 320 bytes
constexpr uint32_t NOTIFY_PLAYER_PASSED = 223100;      // a CardsPass
constexpr uint32_t NOTIFY_RELAYED = 229500;            // a RelayHead, then the inner body
constexpr uint32_t NOTIFY_SEE_CARDS_ASKED = 229550;    // a SeeCardsAsk
constexpr uint32_t NOTIFY_SEE_CARDS_ANSWERED = 229570; // a SeeCardsAnswer
constexpr uint32_t NOTIFY_WATCHED_CARDS = 229580;      // a WatchedCardsNotice

//---- Relayed card-layer notices ----
constexpr uint32_t CARD_NOTE_BACK = 19840324;        // {chair}: the player is back at the table
constexpr uint32_t CARD_NOTE_TABLE_SHOWN = 19840325; // request: the client shows the table anew
constexpr uint32_t CARD_NOTE_27 = 19840327;          // request, not used by the stand-in
constexpr uint32_t CARD_NOTE_TRUSTEE = 19840329;     // {chair}: the server plays the chair
constexpr uint32_t CARD_NOTE_TRUSTEE_OFF = 19840330; // {chair}: the chair's player acts again
constexpr uint32_t CARD_NOTE_31 = 19840331;          // request, not used by the stand-in
constexpr uint32_t CARD_NOTE_LAST = 19840332;        // the last of the player notices
constexpr uint32_t CARD_WATCH_NOTE_FIRST = 19840335; // the watcher notices, to the cards
constexpr uint32_t CARD_WATCH_NOTE_CARDS = 19840337; // a WatchedCardsNotice

// 211240: a player's connection dropped; the server plays his chair.
struct PlayerOfflineNotice {
    int32_t nUserID;
};
static_assert(sizeof(PlayerOfflineNotice) == 4);

// 229550: a watcher asks to see the cards of the chair the notice goes to.
struct SeeCardsAsk {
    int32_t nWatcherID;
    int32_t nRoomID;
    int32_t nTableNO;
    int32_t nChairNO; // the watcher's chair
    int32_t nReserved16[4];
};
static_assert(sizeof(SeeCardsAsk) == 32);

// 221165: the turn passes on after nChair, to the chair before it in seat numbers (the next in
// play order).
struct TurnAfterChairNotice {
    int32_t nReserved;
    int32_t nChair;
};
static_assert(sizeof(TurnAfterChairNotice) == 8);
