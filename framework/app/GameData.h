#pragma once
// CGameData: the game's table state as the framework and the game's layers reach it
// (CGameApp::GetGameData). The game's data holder implements it.

#include "platform/win/Types.h"

class CGameData {
public:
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
    virtual void ClearAllReady() = 0;
};
