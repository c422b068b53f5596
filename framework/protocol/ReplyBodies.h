#pragma once
// The reply bodies of the framework's game-server requests that the framework reads. A reply
// body comes from outside: it is read only through ReadReply, which refuses a body too short
// for the record.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

// Copies the record from the front of a reply body; false, and out untouched, when the body
// is missing or shorter than the record.
template <class T> bool ReadReply(const uint8_t* pBody, uint32_t nLength, T& out)
{
    static_assert(std::is_trivially_copyable_v<T>);
    if (!pBody || nLength < sizeof(T))
        return false;
    std::memcpy(&out, pBody, sizeof(T));
    return true;
}

// The version check (201001): seven words, of which the client reads two.
struct VersionReply {
    int32_t nMajor;
    int32_t nMinor;
    int32_t nReserved[5];
};
static_assert(sizeof(VersionReply) == 28);

// Replies read for their first word: the room options (201130), the seconds to wait before a
// random table may be left (210085), a room's silver limit (229603, 229604), the games or
// minutes to play (60070, 60071), the allowance paid (214000, 214001).
struct ReplyValue {
    int32_t nValue;
};
static_assert(sizeof(ReplyValue) == 4);

// Replies read for two words: the silver that may be moved out and the silver to keep (60092),
// the silver moved in today and the daily limit (60086).
struct ReplyValuePair {
    int32_t nFirst;
    int32_t nSecond;
};
static_assert(sizeof(ReplyValuePair) == 8);

// The monthly transfer limit (60095): silver moved in this month and the limit.
struct MonthlyLimitReply {
    int64_t nUsed;
    int64_t nLimit;
};
static_assert(sizeof(MonthlyLimitReply) == 16 && offsetof(MonthlyLimitReply, nLimit) == 8);

// The safe box (200040).
struct SafeBoxRecord {
    int32_t nWord0;
    int32_t nBalance;
    int32_t nWord2;
    int32_t nReserved[5];
};
static_assert(sizeof(SafeBoxRecord) == 32 && offsetof(SafeBoxRecord, nBalance) == 4);

// The protection query (200043): the mix number of the protection keypad.
struct ProtectionRecord {
    int32_t nUserId;
    int32_t nMixNumber;
    int32_t nReserved[4];
};
static_assert(sizeof(ProtectionRecord) == 24);

// The allowance configuration (214010), read by the game view.
struct AllowanceRecord {
    int32_t nWords[31];
};
static_assert(sizeof(AllowanceRecord) == 124);
