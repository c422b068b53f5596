#include "cardtable/game/VkBrGameData.h"
#include "rules/GameTable.h"

#include <cstring>

CVkBrGameData::CVkBrGameData() { ::ResetTableInfo(&m_TableInfo); }

BOOL CVkBrGameData::IsTablePlaying() { return (m_TableInfo.Start.dwStatus & TS_PLAYING) != 0; }

int CVkBrGameData::GetWord12() { return m_TableInfo.Start.nWord12; }

DWORD* CVkBrGameData::ChairStatus(int nChair)
{
    if (nChair < 0 || nChair >= TABLE_CHAIR_MAX)
        return nullptr;
    return &EnterReply.Base.dwChairFlags[nChair];
}

BOOL CVkBrGameData::IsChairReady(int nChair)
{
    const DWORD* pStatus = ChairStatus(nChair);
    return pStatus && (*pStatus & CHAIR_STATUS_READY) != 0;
}

DWORD CVkBrGameData::GetTableStatus() { return m_TableInfo.Start.dwStatus; }

void CVkBrGameData::SetTableStatus(DWORD dwStatus) { m_TableInfo.Start.dwStatus = dwStatus; }

int CVkBrGameData::GetBoutNO() { return m_TableInfo.Start.nBoutNO; }

int CVkBrGameData::GetBaseDeposit() { return m_TableInfo.Start.nBaseDeposit; }

int CVkBrGameData::GetBaseScore() { return m_TableInfo.Start.nBaseScore; }

int CVkBrGameData::GetCurrentChair() { return m_TableInfo.Start.nCurrentChair; }

int CVkBrGameData::GetFirstChair() { return m_TableInfo.Start.nFirstChair; }

void CVkBrGameData::ResetTableInfo() { ::ResetTableInfo(&m_TableInfo); }

void CVkBrGameData::SetCurrentChair(int nChair) { m_TableInfo.Start.nCurrentChair = nChair; }

void CVkBrGameData::SetChairReady(const BYTE* pBody, int nLen)
{
    if (!pBody || nLen < 16)
        return;
    int32_t nChair = 0;
    std::memcpy(&nChair, pBody + 12, sizeof(nChair));
    if (DWORD* pStatus = ChairStatus(nChair))
        *pStatus |= CHAIR_STATUS_READY;
}

void CVkBrGameData::Reset()
{
    ClearAllReady();
    CGameData::Reset();
}

void CVkBrGameData::ClearAllReady()
{
    for (DWORD& dwStatus : EnterReply.Base.dwChairFlags)
        dwStatus &= ~CHAIR_STATUS_READY;
}

VkBrGameResult* CVkBrGameData::GetGameDataBlock() { return &m_GameDataBlock; }

TableInfo* CVkBrGameData::GetTableInfo() { return &m_TableInfo; }

TableInfo* CVkBrGameData::GetViewTableInfo() { return &m_TableInfo; }

int CVkBrGameData::GetWord17() { return m_TableInfo.Start.nWord17; }

int CVkBrGameData::GetWord18() { return m_TableInfo.Start.nWord18; }

int CVkBrGameData::GetLevelRank() { return 1; }

int CVkBrGameData::GetThrowWait() { return m_TableInfo.Start.nThrowWait; }

void CVkBrGameData::ClearChairReady(int nChair)
{
    if (DWORD* pStatus = ChairStatus(nChair))
        *pStatus &= ~CHAIR_STATUS_READY;
}

void CVkBrGameData::SetGameStart(const GameStartRecord& record)
{
    ClearAllReady();
    m_TableInfo.Start = record;
    m_GameDataBlock = VkBrGameResult{};
}

void CVkBrGameData::SetGameData(const VkBrGameResult& result)
{
    m_TableInfo.Start.dwStatus = 0;
    m_GameDataBlock = result;
}
