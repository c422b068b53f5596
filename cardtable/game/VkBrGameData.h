#pragma once
// CVkBrGameData: the records the server sends about the table, copied as they arrive: the
// enter-game reply (with the chairs' ready bits), the table info and the game result.

#include "framework/scene/GameData.h"
#include "rules/GameTable.h"
#include "rules/TableInfo.h"

// The chair's ready bit is the server's agreement to start.
constexpr DWORD CHAIR_STATUS_READY = CF_AGREED;

class CVkBrGameData : public CGameData {
public:
    CVkBrGameData();

    BOOL IsTablePlaying() override;
    int GetWord12() override;
    BOOL IsChairReady(int nChair) override;
    DWORD GetTableStatus() override;
    void SetTableStatus(DWORD dwStatus) override;
    int GetBoutNO() override;
    int GetBaseDeposit() override;
    int GetBaseScore() override;
    int GetCurrentChair() override;
    int GetFirstChair() override;
    void ResetTableInfo() override;
    void SetCurrentChair(int nChair) override;
    void SetChairReady(const BYTE* pBody, int nLen) override;
    // The slot the framework calls Reset: the ready marks go with its own counts.
    void Reset() override;

    virtual VkBrGameResult* GetGameDataBlock();
    virtual TableInfo* GetTableInfo();
    virtual TableInfo* GetViewTableInfo();
    virtual int GetWord17();
    virtual int GetWord18();
    virtual int GetLevelRank();
    virtual int GetThrowWait();
    virtual void ClearChairReady(int nChair);
    // The start record replaces the first 424 bytes of the table info; the result is cleared.
    virtual void SetGameStart(const GameStartRecord& record);
    // The game ended: the status is cleared and the result kept.
    virtual void SetGameData(const VkBrGameResult& result);

    // The area the framework copies the enter-game reply into.
    VkBrTableState* GetEnterReply() { return &EnterReply; }

private:
    void ClearAllReady();
    // The chair's status word, or null outside 0 to 7.
    DWORD* ChairStatus(int nChair);

    VkBrTableState EnterReply{};
    TableInfo m_TableInfo{};
    VkBrGameResult m_GameDataBlock{};
};
