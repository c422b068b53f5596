// The players' standing that the lobby tells: written at the start, after each round's end and
// after each safe-box transfer.
#include "standins/gameserver/TableServer.h"

#include "framework/protocol/RoomRecords.h"

void CTableServer::SeedStandings()
{
    for (const RoomUser& seat : m_room.seats) {
        if (!seat.nUserID)
            continue;
        UserStanding& standing = m_standings.Standing(seat.nUserID);
        standing.nWins = seat.nWins;
        standing.nLosses = seat.nLosses;
        standing.nDraws = seat.nDraws;
        standing.nBouts = seat.nBouts;
        TakeStanding(seat.nChair);
    }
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
        TakeStanding(c);
        if (!pResult || (pResult->dwAbsentMask & (1u << c)))
            continue;
        UserStanding& standing = m_standings.Standing(pPlayer->nUserID);
        const int32_t nChange = bSilverRoom ? pResult->nDepositDiffs[c] : pResult->nScoreDiffs[c];
        int32_t& nCount = nChange > 0 ? standing.nWins : nChange < 0 ? standing.nLosses : standing.nDraws;
        nCount += nCount < INT32_MAX;
        standing.nBouts += standing.nBouts < INT32_MAX;
    }
    SaveStandings();
}

void CTableServer::TakeStanding(int32_t nChair)
{
    const CGamePlayer* pPlayer = m_round.PlayerAt(nChair);
    if (!pPlayer)
        return;
    UserStanding& standing = m_standings.Standing(pPlayer->nUserID);
    standing.nSilver = pPlayer->nDeposit;
    standing.nScore = pPlayer->nScore;
    standing.nLevel = pPlayer->nLevel;
}

void CTableServer::SaveStandings()
{
    std::string error;
    if (m_standings.Save(error))
        Log("standings saved");
    else
        Log("standings not saved: %s", error.c_str());
}
