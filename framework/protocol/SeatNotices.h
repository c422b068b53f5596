#pragma once
// Bodies of the game server's notifications about seats, watchers, scores and leave
// answers, and the ids of the notifications that the game server sends for the framework's
// requests (their reply codes are in ReplyCodes.h). The client and the stand-in game server
// read the same structs.

#include <cstddef>
#include <cstdint>

#include "framework/protocol/PlayerRecords.h"
#include "framework/protocol/ReplyCodes.h"
#include "framework/protocol/TableNotices.h" // UserScoreEntry, the 211030 entries

// Notifications.
constexpr uint32_t NOTIFY_CALL_PLAYER = 201200;
constexpr uint32_t NOTIFY_CHAT = 201210;
constexpr uint32_t NOTIFY_LEAVE_REQUEST = 201212;
constexpr uint32_t NOTIFY_LEAVE_ANSWER = 201213;
constexpr uint32_t NOTIFY_PLAYER_EXIT = 211010;
constexpr uint32_t NOTIFY_PLAYER_ENTER = 211011;
constexpr uint32_t NOTIFY_WATCHER_LEAVE = 211020;
constexpr uint32_t NOTIFY_USER_SCORES = 211030;
constexpr uint32_t NOTIFY_SILVER_CHANGED = 211600;

// A player stood up (211010).
struct PlayerExitNotice {
    int32_t nUserID;
    int32_t nChairNO;
    int32_t nReserved8[5];
    int32_t nTableNO;
    int32_t bConsent; // the others agreed to the player's leave request
    int32_t nReserved36[3];
};
static_assert(sizeof(PlayerExitNotice) == 48);
static_assert(offsetof(PlayerExitNotice, nTableNO) == 28 && offsetof(PlayerExitNotice, bConsent) == 32);

// A watcher left (211020).
struct WatcherLeaveNotice {
    int32_t nUserID;
    int32_t nReserved4[3];
};
static_assert(sizeof(WatcherLeaveNotice) == 16);

// A player answered another's leave request (201213).
struct LeaveAnswerNotice {
    int32_t nUserID; // the player who answered
    int32_t nReserved4[3];
    int32_t nAskerUserID;
    int32_t bAgree;
    int32_t nReserved24[4];
};
static_assert(sizeof(LeaveAnswerNotice) == 40);
static_assert(offsetof(LeaveAnswerNotice, nAskerUserID) == 16 && offsetof(LeaveAnswerNotice, bAgree) == 20);
