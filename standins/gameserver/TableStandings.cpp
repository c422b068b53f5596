// The players' standing that the lobby tells: taken back from the stores at the start (room.ini
// seeds only the players they do not know), written after each round's end and each safe-box
// transfer. One that cannot be written is kept and tried again each second; the table is told,
// and the next round waits for it.
#include "standins/gameserver/TableServer.h"

#include "framework/protocol/NotifyIds.h"
#include "framework/protocol/RoomRecords.h"
#include "framework/protocol/TableNotices.h"
#include "net/HallHelpers.h"

namespace {

constexpr uint64_t kRetryMs = 1000;
constexpr const char* kUnsavedText = "服务器暂时无法保存银子和成绩，保存之前不能开始下一局。";
constexpr const char* kSavedText = "银子和成绩已保存，可以开始下一局。";

} // namespace

void CTableServer::SeedStandings()
{
    bool bNew = false;
    for (const RoomUser& seat : m_room.seats) {
        if (!seat.nUserID)
            continue;
        if (const UserStanding* pKnown = m_stores.Standings().Find(seat.nUserID)) {
            m_round.SetStanding(seat.nChair, *pKnown);
            continue;
        }
        m_stores.Standings().Standing(seat.nUserID) = {seat.nSilver, seat.nScore, seat.nLevel, seat.nWins,
                                                       seat.nLosses, seat.nDraws, seat.nBouts};
        bNew = true;
    }
    if (bNew)
        SaveStandings();
}

void CTableServer::RoundOver(const GameResult* pResult)
{
    if (pResult)
        m_match.RoundOver(pResult->nScoreDiffs);
    const bool bSilverRoom = m_room.dwOptions & ROOM_OPTION_SILVER;
    for (int32_t c = 0; c < ROOM_SEATS; ++c) {
        const CGamePlayer* pPlayer = m_round.PlayerAt(c);
        if (!pPlayer)
            continue;
        UserStanding& standing = m_stores.Standings().Standing(pPlayer->nUserID);
        standing = StandingOf(c);
        if (!pResult || (pResult->dwAbsentMask & (1u << c)))
            continue;
        const int32_t nChange = bSilverRoom ? pResult->nDepositDiffs[c] : pResult->nScoreDiffs[c];
        int32_t& nCount = nChange > 0 ? standing.nWins : nChange < 0 ? standing.nLosses : standing.nDraws;
        nCount += nCount < INT32_MAX;
        standing.nBouts += standing.nBouts < INT32_MAX;
    }
    SaveStandings();
}

UserStanding CTableServer::StandingOf(int32_t nChair) const
{
    const CGamePlayer* pPlayer = m_round.PlayerAt(nChair);
    if (!pPlayer)
        return {};
    const UserStanding* pStored = m_stores.Standings().Find(pPlayer->nUserID);
    UserStanding standing = pStored ? *pStored : UserStanding{};
    standing.nSilver = pPlayer->nDeposit;
    standing.nScore = pPlayer->nScore;
    standing.nLevel = pPlayer->nLevel;
    return standing;
}

void CTableServer::SaveStandings()
{
    std::string error;
    if (m_stores.SaveStandings(error))
        Log("standings saved");
    else
        StoresWait(error);
}

void CTableServer::StoresWait(const std::string& why)
{
    Log("standings not saved: %s", why.c_str());
    m_nRetryAtMs = m_clock() + kRetryMs;
    TellTable(kUnsavedText);
}

void CTableServer::RetryStores(uint64_t nNowMs)
{
    if (!m_stores.Unsaved() || nNowMs < m_nRetryAtMs)
        return;
    std::string error;
    if (!m_stores.Flush(error)) {
        m_nRetryAtMs = nNowMs + kRetryMs;
        return;
    }
    Log("standings saved");
    TellTable(kSavedText);
}

void CTableServer::TellTable(const char* pszText)
{
    ServerNoticeRecord notice{};
    TruncateDbcsString(pszText, notice.szText, sizeof notice.szText);
    NotifyTable(NOTIFY_SERVER_NOTICE, &notice, sizeof notice, 0);
}
