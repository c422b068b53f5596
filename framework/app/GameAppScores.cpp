#include "framework/app/GameApp.h"
#include "framework/app/Saturated.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/objects/GameObject.h"

void CGameApp::ClearScoreHistory()
{
    std::memset(m_nScoreRing, 0, sizeof m_nScoreRing);
    std::memset(m_nScoreTotals, 0, sizeof m_nScoreTotals);
    m_nScoreRound = 0;
}

void CGameApp::RecordRoundScores(const int32_t (&nScores)[PLAYER_CHAIR_MAX])
{
    const int nSlot = m_nScoreRound % SCORE_RING_SIZE;
    const int n = std::clamp(GetChairCount(), 0, PLAYER_CHAIR_MAX);
    for (int c = 0; c < n; ++c) {
        m_nScoreRing[c][nSlot] = nScores[c];
        m_nScoreTotals[c] = SaturatedAdd(m_nScoreTotals[c], nScores[c]);
    }
    ++m_nScoreRound;
}

int CGameApp::GetHistoryScore(int nChair, int nSlot) const
{
    if (nChair < 0 || nChair >= PLAYER_CHAIR_MAX || nSlot < 0 || nSlot >= SCORE_RING_SIZE)
        return 0;
    return m_nScoreRing[nChair][nSlot];
}

int CGameApp::GetScoreTotal(int nChair) const
{
    return nChair >= 0 && nChair < PLAYER_CHAIR_MAX ? m_nScoreTotals[nChair] : 0;
}

void CGameApp::SortMatchRanking()
{
    const int n = std::clamp(m_MatchRankHead.nEntryCount, 0, MATCH_RANK_MAX);
    int64_t keys[MATCH_RANK_MAX];
    for (int k = 0; k < n; ++k) {
        keys[k] = m_MatchRank[k].nRankKey;
        if (m_MatchRank[k].nUserID == m_nUserID)
            keys[k] -= 10000000;
        else if (m_MatchRankHead.bLeadingFlag && k < m_MatchRankHead.nLeadingCount)
            keys[k] -= 1000000;
    }
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            if (keys[i] > keys[j]) {
                std::swap(keys[i], keys[j]);
                std::swap(m_MatchRank[i], m_MatchRank[j]);
            }
        }
    }
    const ObjectEvent event{0, EVENT_SIDE_MATCH_LIST, 0, 0};
    if (GameObject* pSubSystem = GetSubSystem())
        pSubSystem->OnEvent(event);
    if (GameObject* pView = GetGameView())
        pView->OnEvent(event);
}

void CGameApp::ClearRoomList(int nMode)
{
    m_nRoomListMode = nMode;
    m_RoomList.clear();
}

int CGameApp::FindAdjacentRoom(BOOL bUp)
{
    if (IsGameRunning())
        return -1;
    const auto it = std::find_if(m_RoomList.begin(), m_RoomList.end(),
                                 [&](const RoomListEntry& entry) { return entry.nRoomID == m_nHallRoomID; });
    if (it == m_RoomList.end())
        return -1;
    const size_t nIndex = static_cast<size_t>(it - m_RoomList.begin());
    if (bUp ? nIndex == 0 : nIndex + 1 >= m_RoomList.size())
        return -1;
    const RoomListEntry& candidate = m_RoomList[bUp ? nIndex - 1 : nIndex + 1];
    const PlayerRecord* pSelf = FindUser(m_nUserID);
    const int32_t nScore = pSelf ? pSelf->nScore : 0;
    const int32_t nSilver = pSelf ? pSelf->nSilver : 0;
    bool bQualifies = true;
    if (m_nRoomListMode == ROOM_LIST_MODE_SCORE)
        bQualifies = candidate.nLowScore < nScore && nScore <= candidate.nHighScore;
    else if (m_nRoomListMode == ROOM_LIST_MODE_SILVER)
        bQualifies = nSilver > candidate.nMinSilver && nScore <= candidate.nMaxScore;
    return bQualifies ? candidate.nRoomID : -1;
}
