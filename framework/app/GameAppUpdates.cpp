#include "framework/app/GameApp.h"
#include "framework/app/Saturated.h"

#include <algorithm>
#include <cstring>

#include "framework/app/PlayerFields.h"
#include "framework/protocol/TextField.h"
#include "framework/scene/GameFrame.h"

namespace {

bool IsChair(int nChair) { return nChair >= 0 && nChair < PLAYER_CHAIR_MAX; }

template <typename T> T ReadAt(const BYTE* pBlock, size_t nOffset)
{
    T value;
    std::memcpy(&value, pBlock + nOffset, sizeof value);
    return value;
}

// The number of records of nSize after nHead bytes that a block of nLen announcing nCount
// holds, at most nMax; -1 when the count is negative or the block is too short for it.
int CountInBlock(int nCount, int nMax, size_t nHead, size_t nSize, int nLen)
{
    if (nCount < 0 || nLen < 0 || static_cast<size_t>(nLen) < nHead)
        return -1;
    const int n = std::min(nCount, nMax);
    return static_cast<size_t>(n) <= (static_cast<size_t>(nLen) - nHead) / nSize ? n : -1;
}

// Applies a recharge notice about the user on a chair; false when it is about no one there.
template <typename Notice>
bool ApplyValueNotice(CGameApp& app, const Notice& notice, bool bMatch, PlayerRecord* pPlayer, SeatRecord* pSeat)
{
    if (!pPlayer || pPlayer->nUserID != notice.nUserID)
        return false;
    if (notice.nKind == VALUE_NOTICE_KIND_GAME && notice.nGameID == app.GetHallArg1()) {
        if (notice.nWhich == VALUE_NOTICE_SILVER)
            (bMatch ? pSeat->nPointsB : pPlayer->nSilver) = notice.nValue;
        else if (notice.nWhich == VALUE_NOTICE_SCORE)
            (bMatch ? pSeat->nPointsA : pPlayer->nScore) = notice.nValue;
        app.RefreshUserList();
    }
    return true;
}

} // namespace

void CGameApp::MakePlayerInfo(PlayerInfo& info, const PlayerRecord& record)
{
    info = PlayerInfo{};
    CopySharedPlayerFields(info, record);
    info.nTableNO = record.nTableNO;
    info.nInfoWord20 = record.nInfoWord68;
    info.nInfoWord24 = record.nInfoWord72;
    info.nNetSpeed = record.nNetSpeed;
}

void CGameApp::ApplyPlayerInfo(PlayerRecord& record, const PlayerInfo& info)
{
    CopySharedPlayerFields(record, info);
    record.nTableNO = info.nTableNO;
    record.nInfoWord68 = info.nInfoWord20;
    record.nInfoWord72 = info.nInfoWord24;
    record.nNetSpeed = info.nNetSpeed;
    SetFieldText(record.szLevelName, GetHallString(info.nLevel));
    record.nExperience = info.nOnlineSeconds / 60;
}

BOOL CGameApp::ApplyTablePlayers(const BYTE* pBlock, int nLen)
{
    if (!pBlock || nLen < static_cast<int>(sizeof(TablePlayersHead)))
        return FALSE;
    const auto head = ReadAt<TablePlayersHead>(pBlock, 0);
    const int n = CountInBlock(head.nCount, PLAYER_CHAIR_MAX, sizeof head, sizeof(PlayerInfo), nLen);
    if (n < 0)
        return FALSE;
    for (int c = 0; c < n; ++c)
        if (m_nUserID != 0 && head.nUserIDs[c] == m_nUserID)
            m_nChairNO = c;
    m_TableBlock.nTableNO = head.nTableNO;
    m_TableBlock.nPlayerCount = n;
    std::memset(m_Players, 0, sizeof m_Players);
    for (int c = 0; c < n; ++c)
        ApplyPlayerInfo(m_Players[c], ReadAt<PlayerInfo>(pBlock, sizeof head + c * sizeof(PlayerInfo)));
    return TRUE;
}

BOOL CGameApp::ApplyOtherPlayers(const BYTE* pBlock, int nLen)
{
    if (!pBlock || nLen < static_cast<int>(sizeof(OtherPlayersHead)))
        return FALSE;
    const auto head = ReadAt<OtherPlayersHead>(pBlock, 0);
    const int n = CountInBlock(head.nCount, PLAYER_CHAIR_MAX, sizeof head, sizeof(PlayerInfo), nLen);
    if (n < 0)
        return FALSE;
    for (int i = 0; i < n; ++i) {
        const auto info = ReadAt<PlayerInfo>(pBlock, sizeof head + i * sizeof(PlayerInfo));
        if (info.nChairNO != m_nChairNO)
            ApplyPlayerInfo(m_Players[i], info);
    }
    return TRUE;
}

BOOL CGameApp::ApplyTableSeats(const BYTE* pBlock, int nLen)
{
    if (!pBlock || nLen < static_cast<int>(sizeof(TableSeatsHead)))
        return FALSE;
    const auto head = ReadAt<TableSeatsHead>(pBlock, 0);
    const int n = CountInBlock(head.nCount, PLAYER_CHAIR_MAX, sizeof head, sizeof(PlayerInfo), nLen);
    if (n < 0)
        return FALSE;
    m_TableBlock.nTableNO = head.nTableNO;
    if (IsChair(head.nChairNO))
        m_nChairNO = head.nChairNO;
    std::memset(m_Players, 0, sizeof m_Players);
    for (int i = 0; i < n; ++i) {
        const auto info = ReadAt<PlayerInfo>(pBlock, sizeof head + i * sizeof(PlayerInfo));
        if (IsChair(info.nChairNO))
            ApplyPlayerInfo(m_Players[info.nChairNO], info);
    }
    return TRUE;
}

void CGameApp::SeatToPlayerRecord(PlayerRecord& record, const SeatRecord& seat, int nChair, int nTableNO)
{
    record.nUserID = seat.nUserID;
    record.dwFlags = seat.dwFlags;
    record.nInfoWord68 = seat.nInfoWord68;
    record.nInfoWord72 = seat.nInfoWord72;
    record.nCharacterID = seat.nCharacterID;
    std::memcpy(record.szUserName, seat.szUserName, sizeof record.szUserName);
    std::memcpy(record.szNickName, seat.szNickName, sizeof record.szNickName);
    record.nSilver = seat.nPointsB;
    record.nWins = seat.nWins;
    record.nLosses = seat.nLosses;
    record.nDraws = seat.nDraws;
    record.nBouts = seat.nBouts;
    record.nBreakOff = seat.nBreakOff;
    record.nOnlineSeconds = seat.nOnlineSeconds;
    record.nChairNO = nChair;
    record.nTableNO = nTableNO;
    const size_t nFrom = offsetof(PlayerRecord, nLookOn);
    std::memset(reinterpret_cast<BYTE*>(&record) + nFrom, 0, 172 - nFrom);
    if (seat.nUserID != 0 && seat.nUserID == m_nUserID) {
        m_nChairNO = nChair;
        m_nHallTableNO = nTableNO;
    }
}

BOOL CGameApp::SetTableHeader(const BYTE* pBlock, int nLen)
{
    if (!pBlock || nLen < static_cast<int>(sizeof(TableHeader)))
        return FALSE;
    const auto header = ReadAt<TableHeader>(pBlock, 0);
    // The server sends the header: a count past the table's 8 chairs takes the first 8.
    const int n = CountInBlock(header.nSeatCount, PLAYER_CHAIR_MAX, sizeof header, sizeof(SeatRecord), nLen);
    if (n < 0)
        return FALSE;
    m_TableHeader = header;
    for (int i = 0; i < n; ++i)
        m_Seats[i] = ReadAt<SeatRecord>(pBlock, sizeof header + i * sizeof(SeatRecord));
    m_RoomInfo.nRoomID = header.nRoomID;
    m_nTableWord = header.nTableWord;
    m_TableBlock.nTableNO = header.nTableNO;
    m_TableBlock.nPlayerCount = n;
    std::memset(m_Players, 0, sizeof m_Players);
    for (int i = 0; i < n; ++i)
        SeatToPlayerRecord(m_Players[i], m_Seats[i], i, header.nTableNO);
    return TRUE;
}

void CGameApp::OnMatchEntered(const BYTE* pBody, int nLen)
{
    FixOwnChair();
    if (!pBody || nLen < MATCH_LOGIN_REPLY_SIZE)
        return;
    std::memcpy(&m_Seats[0], pBody, MATCH_LOGIN_SEAT_PART);
    m_MatchInfo = ReadAt<MatchInfo>(pBody, MATCH_LOGIN_SEAT_PART);
    m_Seats[0].nWord264 = ReadAt<int32_t>(pBody, MATCH_LOGIN_WORD264_AT);
    SeatToPlayerRecord(m_Players[0], m_Seats[0], 0, m_nHallTableNO);
    if (CGameFrame* pScene = GetFrameScene())
        pScene->OnMatchEntered();
}

void CGameApp::OnRoundResult(const GameResult& result)
{
    m_RoundResult = result;
    if (m_bMatch) {
        const int n = std::clamp(result.nChairCount, 0, PLAYER_CHAIR_MAX);
        for (int i = 0; i < n; ++i) {
            m_Seats[i].nPointsA = SaturatedAdd(result.nOldScores[i], result.nScoreDiffs[i]);
            m_Seats[i].nPointsB = SaturatedAdd(result.nOldDeposits[i], result.nDepositDiffs[i]);
        }
    } else {
        const int n = std::clamp(GetChairCount(), 0, PLAYER_CHAIR_MAX);
        for (int c = 0; c < n; ++c) {
            if (!HasChairPlayer(c) || (result.dwAbsentMask & (1u << c)))
                continue;
            PlayerRecord& player = m_Players[c];
            player.nLevel = result.nNewLevels[c];
            SetFieldText(player.szLevelName, FieldText(result.szLevelTitles[c]));
            player.nScore = SaturatedAdd(result.nOldScores[c], result.nScoreDiffs[c]);
            player.nSilver = SaturatedAdd(result.nOldDeposits[c], result.nDepositDiffs[c]);
            CountOne(player.nBouts);
            const int32_t nChange = IsSilverRoom() ? result.nDepositDiffs[c] : result.nScoreDiffs[c];
            CountOne(nChange > 0 ? player.nWins : nChange < 0 ? player.nLosses : player.nDraws);
        }
    }
    RecordRoundScores(IsSilverRoom() ? result.nDepositDiffs : result.nScoreDiffs);
    NotifyAdvertBar();
    RefreshUserList();
    RefreshUserListBlock();
    if (CGameFrame* pScene = GetFrameScene())
        pScene->RefreshPlayerDetail();
}

void CGameApp::SetRoomInfo(const ReplayTableRecord& record)
{
    m_RoomInfo.nRoomID = record.nRoomID;
    m_TableBlock.nTableNO = record.nTableNO;
    m_TableBlock.nPlayerCount = std::clamp(record.nChairCount, 0, PLAYER_CHAIR_MAX);
    m_RoomInfo.dwOptions = record.dwRoomOptions;
    m_RoomInfo.dwConfigs = record.dwRoomConfigs;
}

void CGameApp::SetReplayUser(int nUserID, int nChairNO)
{
    m_nUserID = nUserID;
    m_nChairNO = nChairNO;
}

void CGameApp::SetReplayTableHeader(const TableHeader& header)
{
    m_TableHeader = header;
    m_RoomInfo.nRoomID = header.nRoomID;
    m_nTableWord = header.nTableWord;
    m_TableBlock.nTableNO = header.nTableNO;
    m_TableBlock.nPlayerCount = std::clamp(header.nSeatCount, 0, PLAYER_CHAIR_MAX);
}

void CGameApp::ApplyReplayPlayer(PlayerRecord& record, const ReplayChairRecord& chair)
{
    record = PlayerRecord{};
    CopySharedPlayerFields(record, chair);
    record.nInfoWord68 = chair.nInfoWord68;
    record.nInfoWord72 = chair.nInfoWord72;
    std::memcpy(record.szLevelName, chair.szLevelName, sizeof record.szLevelName);
}

void CGameApp::OnPlayerResult(const LeaveRecord& notice)
{
    if (!IsChair(notice.nChairNO))
        return;
    PlayerRecord& player = m_Players[notice.nChairNO];
    player.nLevel = notice.nNewLevel;
    SetFieldText(player.szLevelName, FieldText(notice.szTitle));
    player.nScore = SaturatedAdd(notice.nScore, notice.nScoreDiff);
    player.nSilver = SaturatedAdd(notice.nDeposit, notice.nDepositDiff);
    // Every result counts as a loss here; the server's own record keeps the outcome.
    CountOne(player.nLosses);
    CountOne(player.nBouts);
    RefreshUserList();
    if (CGameFrame* pScene = GetFrameScene())
        pScene->RefreshPlayerDetail();
}

void CGameApp::SetChairSilver(const ChairValueNotice& notice)
{
    if (notice.nFlag == 0 || !HasChairPlayer(notice.nChairNO))
        return;
    if (m_bMatch)
        m_Seats[notice.nChairNO].nPointsB = notice.nValue;
    else
        m_Players[notice.nChairNO].nSilver = notice.nValue;
    RefreshUserList();
    if (CGameFrame* pScene = GetFrameScene()) {
        pScene->RefreshPlayerDetail();
        pScene->OnSilverNotice(reinterpret_cast<const BYTE*>(&notice), sizeof notice);
    }
}

void CGameApp::SetChairScore(const ChairValueNotice& notice)
{
    if (notice.nFlag < 0 || !HasChairPlayer(notice.nChairNO))
        return;
    if (m_bMatch)
        m_Seats[notice.nChairNO].nPointsA = notice.nValue;
    else
        m_Players[notice.nChairNO].nScore = notice.nValue;
    RefreshUserList();
    if (CGameFrame* pScene = GetFrameScene())
        pScene->RefreshPlayerDetail();
}

void CGameApp::OnScoreNotice(const ScoreNotice& notice)
{
    if (!ApplyValueNotice(*this, notice, m_bMatch, GetPlayer(notice.nChairNO), GetSeat(notice.nChairNO)))
        return;
    if (CGameFrame* pScene = GetFrameScene())
        pScene->OnRechargeNotice(reinterpret_cast<const BYTE*>(&notice), sizeof notice);
}

void CGameApp::OnSilverNotice2(const SilverNotice& notice)
{
    if (ApplyValueNotice(*this, notice, m_bMatch, GetPlayer(notice.nChairNO), GetSeat(notice.nChairNO)))
        OnSilverNoticeHook(notice);
}

void CGameApp::SetPlayerNames(const PlayerNamesNotice& names)
{
    const int n = std::clamp(GetChairCount(), 0, PLAYER_CHAIR_MAX);
    for (int c = 0; c < n; ++c)
        if (HasChairPlayer(c))
            SetFieldText(m_Players[c].szUserName, FieldText(names.szNames[c]));
    if (CGameFrame* pScene = GetFrameScene())
        pScene->OnBroadcastEvent(reinterpret_cast<const BYTE*>(&names), sizeof names);
}

BOOL CGameApp::SetPlayerCharacter(const CharacterNotice& notice)
{
    if (!IsChair(notice.nChairNO) || notice.nCharacterID < 0)
        return FALSE;
    PlayerRecord* pRecord = FindUser(notice.nUserID);
    if (!pRecord || pRecord->nChairNO != notice.nChairNO || pRecord->nCharacterID == notice.nCharacterID)
        return FALSE;
    if (IsRoomConfigBit3() && !m_bLookOn && notice.nUserID != m_nUserID)
        return FALSE;
    pRecord->nCharacterID = notice.nCharacterID;
    RefreshUserList();
    if (pRecord->nLookOn)
        return FALSE;
    CGameFrame* pScene = GetFrameScene();
    if (pScene && pScene->GetDetailUserId() == notice.nUserID)
        pScene->RefreshPlayerDetail();
    return TRUE;
}

BOOL CGameApp::SetPlayerFlag1(const PlayerFlagNotice& notice)
{
    PlayerRecord* pPlayer = GetPlayer(notice.nChairNO);
    if (!pPlayer || pPlayer->nUserID == 0 || pPlayer->nUserID != notice.nUserID)
        return FALSE;
    const DWORD dwBefore = pPlayer->dwFlags;
    if (notice.bOn)
        pPlayer->dwFlags |= PLAYER_FLAG_MEMBER;
    else
        pPlayer->dwFlags &= ~PLAYER_FLAG_MEMBER;
    return pPlayer->dwFlags != dwBefore;
}
