#pragma once
// CGameData: the framework's part of the game's data object, which the application hands
// out. It counts the forced-exit requests made at this table (below two the forced-exit box
// is still offered) and keeps the tick of the last exit request (a close within 30 s of it
// only says how long to wait). The game derives its own data from it. UI thread only.

#include <cstdint>

#include "platform/win/Types.h"

// Forced-exit requests allowed at one table.
constexpr int32_t FORCE_QUIT_REQUESTS_MAX = 2;

class CGameData {
public:
    CGameData() = default;
    virtual ~CGameData() = default;

    // Zeroes the request count and the exit-request tick.
    virtual void Reset();

    // One more forced-exit request, made at dwTick (sent or not: the limit counts requests).
    void CountForceQuitRequest(DWORD dwTick);
    int32_t GetForceQuitCount() const { return m_nForceQuitCount; }
    // 0 while no exit request was made.
    DWORD GetExitRequestTick() const { return m_dwExitRequestTick; }

private:
    int32_t m_nForceQuitCount = 0;
    DWORD m_dwExitRequestTick = 0;
};
