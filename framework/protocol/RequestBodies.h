#pragma once
// The bodies of the game-server requests that the framework sends. Every field is a
// little-endian 32-bit word unless it is a text; texts are zero-terminated GBK in fixed
// fields; the sender zeroes a body before it fills it. The game server reads the same structs.

#include "framework/protocol/PlayerRecords.h"

#include <cstddef>
#include <cstdint>

constexpr size_t MACHINE_ID_SIZE = 32;

// User, room, table and chair of the sender.
struct RequestHead {
    int32_t nUserId;
    int32_t nRoomId;
    int32_t nTableNo;
    int32_t nChairNo;
};
static_assert(sizeof(RequestHead) == 16);

// The head alone (201130, 201140, 201160, 201161, 201165, 201300, 201302).
struct HeadBody {
    RequestHead head;
    int32_t nReserved[4];
};
static_assert(sizeof(HeadBody) == 32);

// The head of the enter request (200110).
struct EnterHead {
    int32_t nUserId;
    uint32_t dwUserFlags;
    int32_t nHallArg1;
    int32_t nRoomId;
    int32_t nTableNo;
    int32_t nChairNo;
    char szMachineId[MACHINE_ID_SIZE];
    int32_t bLookOn;
    int32_t nReserved60[3];
    uint32_t dwExtraObject;
    int32_t nReserved76[3];
    uint32_t dwRoomConfigWord3;
    int32_t nReserved92[4];
};
static_assert(sizeof(EnterHead) == 108);
static_assert(offsetof(EnterHead, szMachineId) == 24 && offsetof(EnterHead, bLookOn) == 56);
static_assert(offsetof(EnterHead, dwExtraObject) == 72 && offsetof(EnterHead, dwRoomConfigWord3) == 88);

// 200110 in rooms with configuration bit 0x40: the enter head and the own player info.
struct EnterGameBody {
    EnterHead head;
    PlayerInfo info;
};
static_assert(sizeof(EnterGameBody) == 244 && offsetof(EnterGameBody, info) == 108);

// The match login (201220).
struct LoginHead {
    int32_t nUserId;
    uint32_t dwUserFlags;
    int32_t nHallArg1;
    int32_t nTableWord;
    int32_t nRoomId;
    int32_t nTableNo;
    int32_t nChairNo;
    char szMachineId[MACHINE_ID_SIZE];
    int32_t bLookOn;
    uint32_t dwRoomConfigWord;
    uint32_t dwRoomConfigWord3;
    int32_t nReserved[26];
};
static_assert(sizeof(LoginHead) == 176);
static_assert(offsetof(LoginHead, szMachineId) == 28 && offsetof(LoginHead, bLookOn) == 60);
static_assert(offsetof(LoginHead, dwRoomConfigWord) == 64 && offsetof(LoginHead, dwRoomConfigWord3) == 68);

// Leaving the table (201120 without a reply, 201125 with one).
struct LeaveBody {
    int32_t nUserId;
    int32_t nRoomId;
    int32_t nTableNo;
    int32_t nChairNo;
    int32_t bOtherUser; // the user leaving is not the sender
    int32_t nOwnTableNo;
    int32_t nOwnChairNo;
    int32_t nOwnUserId;
    char szMachineId[MACHINE_ID_SIZE];
    int32_t nReserved[8];
};
static_assert(sizeof(LeaveBody) == 96);
static_assert(offsetof(LeaveBody, bOtherUser) == 16 && offsetof(LeaveBody, nOwnUserId) == 28);
static_assert(offsetof(LeaveBody, szMachineId) == 32);

// A chat line (201211, 201210); notification 201210 carries the same layout.
constexpr size_t CHAT_TEXT_MAX = 61; // bytes of text before the terminator
struct ChatBody {
    RequestHead head;
    char szMachineId[MACHINE_ID_SIZE];
    char szText[80];
};
static_assert(sizeof(ChatBody) == 128 && offsetof(ChatBody, szText) == 48);

// Calling a player (201200); the caller's own call line shows the same record.
struct CallPlayerBody {
    RequestHead head;
    int32_t nCalledUserId;
    int32_t nCalledChairNo;
    int32_t nReserved[4];
};
static_assert(sizeof(CallPlayerBody) == 40 && offsetof(CallPlayerBody, nCalledChairNo) == 20);

// 201180: the head and one value.
struct ValueBody {
    RequestHead head;
    int32_t nValue;
    int32_t nReserved[4];
};
static_assert(sizeof(ValueBody) == 36 && offsetof(ValueBody, nValue) == 16);

// The match-begin report (201221).
struct MatchBeginBody {
    int32_t nUserId;
    int32_t nTableWord;
    int32_t nRoomId;
    uint32_t dwRoomConfigWord3;
    int32_t nReserved[4];
};
static_assert(sizeof(MatchBeginBody) == 32 && offsetof(MatchBeginBody, dwRoomConfigWord3) == 12);

// The notification that arrived last before the one whose handler failed.
struct LastNotifyRecord {
    uint32_t dwNotifyId;
    uint32_t dwZero;
    uint32_t dwLength;
    uint32_t dwTick;
};
static_assert(sizeof(LastNotifyRecord) == 16);

// A notification handler failed (201162).
struct NotifyFailureBody {
    int32_t nUserId;
    int32_t nRoomId;
    int32_t nTableNo;
    int32_t nTableNo2;
    int32_t bLookOn;
    uint32_t dwNotifyId;
    uint32_t dwZero;
    uint32_t dwLength;
    uint32_t dwTick;
    LastNotifyRecord last;
    int32_t nReserved[19];
};
static_assert(sizeof(NotifyFailureBody) == 128);
static_assert(offsetof(NotifyFailureBody, dwNotifyId) == 20 && offsetof(NotifyFailureBody, dwTick) == 32);
static_assert(offsetof(NotifyFailureBody, last) == 36);

// A player's details wanted (201230).
struct UserDetailBody {
    int32_t nRoomId;
    int32_t nOwnUserId;
    int32_t nUserId;
    int32_t nReserved[5];
};
static_assert(sizeof(UserDetailBody) == 32);

// Match sign-up and give-up (201231, 201232).
struct MatchSignUpBody {
    int32_t nUserId;
    int32_t nHallArg1;
    int32_t nRoomId;
    int32_t nReserved[11];
};
static_assert(sizeof(MatchSignUpBody) == 56);

// Leaving with a reason (201212); the other players receive notification 201212.
struct LeaveReasonBody {
    RequestHead head;
    int32_t nZero;
    char szReason[64];
};
static_assert(sizeof(LeaveReasonBody) == 84 && offsetof(LeaveReasonBody, szReason) == 20);

// The answer to another player's leave request (201213).
struct LeaveAnswerBody {
    RequestHead head;
    int32_t nAskerUserId;
    int32_t bAgree;
    int32_t nReserved[4];
};
static_assert(sizeof(LeaveAnswerBody) == 40 && offsetof(LeaveAnswerBody, bAgree) == 20);

// Whether a watcher may see this player's cards (229560).
struct WatchPermissionBody {
    RequestHead head;
    int32_t nWatcherUserId;
    int32_t bAllow;
    int32_t nReserved[4];
};
static_assert(sizeof(WatchPermissionBody) == 40 && offsetof(WatchPermissionBody, bAllow) == 20);

// 214102 and 214104: the head, the own name and the machine id.
struct NamedBody {
    RequestHead head;
    int32_t nReserved16[3];
    char szUserName[32];
    char szMachineId[MACHINE_ID_SIZE];
    int32_t nReserved92[84];
};
static_assert(sizeof(NamedBody) == 428);
static_assert(offsetof(NamedBody, szUserName) == 28 && offsetof(NamedBody, szMachineId) == 60);

// A task award claimed (214110).
struct TaskAwardBody {
    RequestHead head;
    char szUserName[36];
    int32_t nValue;
    int32_t nReserved[81];
};
static_assert(sizeof(TaskAwardBody) == 380 && offsetof(TaskAwardBody, nValue) == 52);

// The response-time report (201020).
struct ResponseTimesBody {
    int32_t nUserId;
    uint32_t dwAverageMs;
    uint32_t dwLongestMs;
    uint32_t dwZero;
};
static_assert(sizeof(ResponseTimesBody) == 16);

//---- Silver, safe box and allowance ----

constexpr int32_t TRANSFER_TO_SAFEBOX = 1;
constexpr int32_t TRANSFER_TO_GAME = 2;

// Moving silver between the game and the safe box (200041, 200042).
struct TransferBody {
    int32_t nUserId;
    int32_t nHallArg1;
    int32_t nRoomId;
    int32_t nTableNo;
    int32_t nChairNo;
    int32_t nAmount;
    int32_t nProtectionAnswer;
    int32_t nReserved28[5];
    char szMachineId[MACHINE_ID_SIZE];
    int32_t nGameSilver; // the silver in the game before the transfer
    int32_t nDirection;
    int32_t nReserved88[6];
};
static_assert(sizeof(TransferBody) == 112);
static_assert(offsetof(TransferBody, nProtectionAnswer) == 24 && offsetof(TransferBody, szMachineId) == 48);
static_assert(offsetof(TransferBody, nGameSilver) == 80 && offsetof(TransferBody, nDirection) == 84);

// The safe-box and protection queries (200040, 200043).
struct SafeBoxQueryBody {
    int32_t nUserId;
    int32_t nHallArg1;
    int32_t nReserved8;
    char szMachineId[MACHINE_ID_SIZE];
    int32_t nReserved44[8];
};
static_assert(sizeof(SafeBoxQueryBody) == 76 && offsetof(SafeBoxQueryBody, szMachineId) == 12);

// A silver reward claimed (201303).
struct SilverRewardBody {
    int32_t nUserId;
    int32_t nHallArg1;
    int32_t nRoomId;
    int32_t nTableNo;
    int32_t nChairNo;
    int32_t nAmount;
    int32_t nReserved24;
    char szMachineId[MACHINE_ID_SIZE];
    int32_t nReserved60[33];
};
static_assert(sizeof(SilverRewardBody) == 192);
static_assert(offsetof(SilverRewardBody, nAmount) == 20 && offsetof(SilverRewardBody, szMachineId) == 28);

// The allowance configuration wanted (214010).
struct AllowanceQueryBody {
    RequestHead head;
    int32_t nReserved16;
    int32_t nValue;
    int32_t nReserved24[74];
};
static_assert(sizeof(AllowanceQueryBody) == 320 && offsetof(AllowanceQueryBody, nValue) == 20);

// The allowance claimed (214000).
struct AllowanceClaimBody {
    RequestHead head;
    char szUserName[36];
    int32_t nValue;
    int32_t nKind;
    int32_t nReserved60[11];
};
static_assert(sizeof(AllowanceClaimBody) == 104);
static_assert(offsetof(AllowanceClaimBody, nValue) == 52 && offsetof(AllowanceClaimBody, nKind) == 56);

// The allowance claimed with the machine id (214001).
struct AllowanceClaimExBody {
    RequestHead head;
    char szUserName[36];
    int32_t nValue;
    int32_t nKind;
    int32_t nReserved60[3];
    char szMachineId[MACHINE_ID_SIZE];
    int32_t nReserved104[8];
};
static_assert(sizeof(AllowanceClaimExBody) == 136);
static_assert(offsetof(AllowanceClaimExBody, nKind) == 56 && offsetof(AllowanceClaimExBody, szMachineId) == 72);
