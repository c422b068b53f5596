#include "framework/app/GameApp.h"

#include "framework/protocol/TextField.h"
#include "platform/inet/FtpPut.h"

namespace {

bool IsChair(int nChair) { return nChair >= 0 && nChair < PLAYER_CHAIR_MAX; }

std::string DisplayName(const PlayerRecord& record)
{
    const std::string name = FieldText(record.szUserName);
    const std::string nick = FieldText(record.szNickName);
    return nick.empty() ? name : name + "[" + nick + "]";
}

} // namespace

std::string CGameApp::GetRoomName() const { return FieldText(m_RoomInfo.szRoomName); }

std::string CGameApp::GetWelcomeName() const { return FieldText(m_RoomInfo.szWelcomeName); }

std::string CGameApp::GetNoticeHost() const
{
    const std::string host = FieldText(m_RoomInfo.szNoticeHost);
    return InetIsPlainHost(host.c_str()) ? host : std::string();
}

std::string CGameApp::GetMatchName() const { return FieldText(m_MatchTail.szMatchName); }

std::string CGameApp::GetMatchFormatName() const { return FieldText(m_MatchTail.szFormatName); }

std::string CGameApp::GetMatchFormatDesc() const { return FieldText(m_MatchTail.szFormatDesc); }

std::string CGameApp::GetAwardUrl() const { return FieldText(m_MatchTail.szAwardUrl); }

PlayerRecord* CGameApp::GetPlayer(int nChair) { return IsChair(nChair) ? &m_Players[nChair] : nullptr; }

PlayerRecord* CGameApp::GetWatcher(int nIndex)
{
    return nIndex >= 0 && nIndex < TABLE_WATCHER_MAX ? &m_Watchers[nIndex] : nullptr;
}

SeatRecord* CGameApp::GetSeat(int nIndex) { return IsChair(nIndex) ? &m_Seats[nIndex] : nullptr; }

PlayerRecord* CGameApp::FindUser(int nUserID)
{
    if (nUserID == 0)
        return nullptr;
    for (PlayerRecord& record : m_Players)
        if (record.nUserID == nUserID)
            return &record;
    for (PlayerRecord& record : m_Watchers)
        if (record.nUserID == nUserID)
            return &record;
    return nullptr;
}

SeatRecord* CGameApp::FindSeatInfo(int nUserID)
{
    if (nUserID == 0)
        return nullptr;
    for (SeatRecord& seat : m_Seats)
        if (seat.nUserID == nUserID)
            return &seat;
    return nullptr;
}

BOOL CGameApp::IsPlayer(int nUserID) const
{
    if (nUserID == 0)
        return FALSE;
    for (const PlayerRecord& record : m_Players)
        if (record.nUserID == nUserID)
            return TRUE;
    return FALSE;
}

BOOL CGameApp::IsWatcher(int nUserID) const
{
    if (nUserID == 0 || IsPlayer(nUserID))
        return FALSE;
    for (const PlayerRecord& record : m_Watchers)
        if (record.nUserID == nUserID)
            return TRUE;
    return FALSE;
}

BOOL CGameApp::HasChairPlayer(int nChair) const { return IsChair(nChair) && m_Players[nChair].nUserID != 0; }

int CGameApp::GetChairUserID(int nChair) const { return IsChair(nChair) ? m_Players[nChair].nUserID : 0; }

int CGameApp::GetUserChair(int nUserID)
{
    const PlayerRecord* pRecord = FindUser(nUserID);
    return pRecord ? pRecord->nChairNO : -1;
}

int CGameApp::GetChairDuan(int nChair) const
{
    if (!m_bMatch || !IsChair(nChair) || !m_Seats[nChair].bHasBadge)
        return -1;
    return m_Seats[nChair].nBadge;
}

std::string CGameApp::GetChairUserName(int nChair) const
{
    return IsChair(nChair) ? FieldText(m_Players[nChair].szUserName) : std::string();
}

std::string CGameApp::GetChairDisplayName(int nChair) const
{
    return IsChair(nChair) ? DisplayName(m_Players[nChair]) : std::string();
}

std::string CGameApp::GetUserName(int nUserID)
{
    const PlayerRecord* pRecord = FindUser(nUserID);
    return pRecord ? FieldText(pRecord->szUserName) : std::string();
}

std::string CGameApp::GetUserDisplayName(int nUserID)
{
    const PlayerRecord* pRecord = FindUser(nUserID);
    return pRecord ? DisplayName(*pRecord) : std::string();
}

BOOL CGameApp::IsUserFlag1(int nUserID)
{
    const PlayerRecord* pRecord = FindUser(nUserID);
    return pRecord && (pRecord->dwFlags & PLAYER_FLAG_MEMBER) != 0;
}

BOOL CGameApp::IsUserFlag1000(int nUserID)
{
    const PlayerRecord* pRecord = FindUser(nUserID);
    if (pRecord && IsPlayer(nUserID)) {
        for (const PlayerRecord& watcher : m_Watchers)
            if (watcher.nUserID == nUserID)
                pRecord = &watcher;
    }
    return pRecord && (pRecord->dwFlags & PLAYER_FLAG_UNTHROTTLED) != 0;
}

int CGameApp::GetUserField164(int nUserID)
{
    const PlayerRecord* pRecord = FindUser(nUserID);
    return pRecord ? pRecord->nField164 : 0;
}

std::string CGameApp::GetHallString(int nIndex) const
{
    const auto it = m_HallStrings.find(nIndex);
    return it == m_HallStrings.end() ? std::string() : it->second;
}
