#pragma once
// CGameData: the framework's interface of the game's data object (the application hands it
// out). The game defines the table operations; the framework reads four values of them when
// a replay recorder writes its table record. Its own two words are the forced-exit request
// count and the tick of the player's last exit request.

#include <cstdint>

#include "platform/win/Types.h"

class CGameData {
public:
    CGameData() = default;
    virtual ~CGameData() = default;
    CGameData(const CGameData&) = delete;
    CGameData& operator=(const CGameData&) = delete;

    //---- The game's operations, in slot order ----

    virtual BOOL IsTablePlaying() = 0;
    virtual int32_t GetWord12() = 0;
    virtual BOOL IsChairReady(int nChair) = 0;
    virtual DWORD GetTableStatus() = 0;
    virtual void SetTableStatus(DWORD dwStatus) = 0;
    virtual int32_t GetBoutNO() = 0;
    virtual int32_t GetBaseDeposit() = 0;
    virtual int32_t GetBaseScore() = 0;
    virtual int GetCurrentChair() = 0;
    virtual int GetFirstChair() = 0;
    virtual void ResetTableInfo() = 0;
    virtual void SetCurrentChair(int nChair) = 0;
    virtual void SetChairReady(const void* pBody) = 0;
    // Zeroes the forced-exit request count and the exit-request tick.
    virtual void Reset()
    {
        m_nForcedExitRequests = 0;
        m_dwExitRequestTick = 0;
    }

    int32_t m_nForcedExitRequests = 0;
    DWORD m_dwExitRequestTick = 0;
};
