#pragma once
// A player as the table model sees it. The table owns the objects it holds
// and destroys them through the virtual destructor.

#include <cstdint>

#include "platform/win/Types.h"

constexpr DWORD PLAYER_FLAG_ROBOT = 0x1;

class CGamePlayer {
public:
    CGamePlayer() = default;
    CGamePlayer(const CGamePlayer&) = delete;
    CGamePlayer& operator=(const CGamePlayer&) = delete;
    virtual ~CGamePlayer() = default;

    // Whether the player takes part (counted by CountActivePlayers).
    virtual BOOL IsActive() const { return TRUE; }

    int32_t nUserID = 0;
    DWORD dwFlags = 0; // PLAYER_FLAG_ROBOT
    int32_t nChairNO = -1;
    int32_t bWatcher = 0; // non-zero: watching, not seated
    int32_t bAbsent = 0;
    int32_t nScore = 0;
    int32_t nDeposit = 0;
    int32_t nLevel = 0;
    int32_t nMinutes = 0;
    int32_t nBouts = 0; // bouts played at this table
    int32_t nWord11 = 0;
    int32_t nSeedA = 0; // word 12
    int32_t nSeedB = 0; // word 13
    int32_t bFollow = 0;
    int32_t nFollowUserID = 0; // the host this player follows
};
