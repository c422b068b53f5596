#pragma once
// CGameData: the game's data object as the framework reaches it (CGameApp::GetGameData). The
// game defines the thirteen operations of its own data; a replay's table record keeps four of
// them (bout, base deposit, base score, first chair). The framework's part counts the
// forced-exit requests made at this table (below two the forced-exit box is still offered) and
// keeps the tick of the last exit request (a close within 30 s of it only says how long to
// wait). UI thread only.

#include <cstdint>

#include "platform/win/Types.h"

// Forced-exit requests allowed at one table.
constexpr int32_t FORCE_QUIT_REQUESTS_MAX = 2;

class CGameData {
public:
    CGameData() = default;
    virtual ~CGameData() = default;

    virtual BOOL IsTablePlaying() = 0;
    virtual int GetWord12() = 0;
    // FALSE for a chair outside 0 to 7.
    virtual BOOL IsChairReady(int nChair) = 0;
    virtual DWORD GetTableStatus() = 0;
    virtual void SetTableStatus(DWORD dwStatus) = 0;
    virtual int GetBoutNO() = 0;
    virtual int GetBaseDeposit() = 0;
    virtual int GetBaseScore() = 0;
    virtual int GetCurrentChair() = 0;
    virtual int GetFirstChair() = 0;
    virtual void ResetTableInfo() = 0;
    virtual void SetCurrentChair(int nChair) = 0;
    // Marks ready the chair in word 3 of a notification body; a short body or a chair
    // outside 0 to 7 is ignored.
    virtual void SetChairReady(const BYTE* pBody, int nLen) = 0;

    // Zeroes the request count and the exit-request tick (the game also clears its ready marks).
    virtual void Reset();

    // One more forced-exit request, made at dwTick (sent or not: the limit counts requests).
    void CountForceQuitRequest(DWORD dwTick);
    int32_t GetForceQuitCount() const { return m_nForceQuitCount; }
    // 0 while no exit request was made.
    DWORD GetExitRequestTick() const { return m_dwExitRequestTick; }
    // A refused request: the player may ask again at once.
    void ClearExitRequestTick() { m_dwExitRequestTick = 0; }

private:
    int32_t m_nForceQuitCount = 0;
    DWORD m_dwExitRequestTick = 0;
};
