// The table's clock: turns, turn budgets, idle tests, the game's length, the
// start countdown and absences. Ticks are unsigned 32-bit milliseconds and every
// elapsed time is an unsigned difference, so the counter's wrap is harmless.
#include "platform/win/Clock.h"
#include "rules/GameTable.h"

// Charges the time since the turn began to the chair that has held it. A zero m_dwTurnTick means
// there is no turn to charge.
void CGameTable::BookTurnTime(DWORD now)
{
    if (ValidateChair(m_nCurrentChair) && m_dwTurnTick != 0)
        m_nTurnTime[m_nCurrentChair] += now - m_dwTurnTick;
}

// The clock is read once, so the old turn ends on the same tick the new one begins.
DWORD CGameTable::PassTurnTo(int32_t chair)
{
    DWORD now = GetTickCount();
    // This must run before m_nCurrentChair changes, or the new chair would be charged for the old
    // one's turn.
    BookTurnTime(now);
    m_nCurrentChair = chair;
    m_dwActionTick = now;
    m_dwTurnTick = now;
    return now;
}

int32_t CGameTable::SetCurrentChairTimed(int32_t chair, int32_t seconds)
{
    if (!ValidateChair(chair))
        return chair;
    m_nChairTick[chair] = PassTurnTo(chair);
    // This works out to the seconds plus one spare second, in milliseconds: 20 gives 105 * 200 =
    // 21000.
    m_nTurnBudget = static_cast<DWORD>((seconds * 5 + 5) * 200);
    return chair;
}

// Naming the chair that already has the turn does not restart its clock. The budget and
// m_nChairTick keep what the last timed call set.
int32_t CGameTable::SetCurrentChair(int32_t chair)
{
    if (chair != m_nCurrentChair)
        PassTurnTo(chair);
    return chair;
}

DWORD CGameTable::TouchActionTime()
{
    m_dwActionTick = GetTickCount();
    return m_dwActionTick;
}

BOOL CGameTable::IsTurnExpired() { return GetTickCount() - m_dwTurnTick >= m_nTurnBudget ? TRUE : FALSE; }

// Measures from the chair's own tick, set by SetCurrentChairTimed, rather than from the table's
// turn tick. A chair that has given up counts as expired at once.
BOOL CGameTable::IsChairTurnExpired(int32_t chair)
{
    if (!ValidateChair(chair))
        return FALSE;
    if (m_dwChairFlags[chair] & CF_GIVEN_UP)
        return TRUE;
    return GetTickCount() - m_nChairTick[chair] > m_nTurnBudget ? TRUE : FALSE;
}

BOOL CGameTable::IsTableIdle()
{
    DWORD now = GetTickCount();
    // In play the limit follows the budget: 21000 ms allows 2 * 21000 + 10000 = 52000 ms.
    if (m_dwStatus & TS_PLAYING)
        return now - m_dwTurnTick >= 2 * m_nTurnBudget + 10000 ? TRUE : FALSE;
    return now - m_dwStatusTick > 120000 ? TRUE : FALSE;
}

BOOL CGameTable::IsStatusStale()
{
    if (m_TableRecord.StaleCheck() == 0)
        return FALSE;
    return GetTickCount() - m_dwStatusTick > 60000 ? TRUE : FALSE;
}

BOOL CGameTable::IsGameYoungerThan(int32_t seconds)
{
    if (seconds == 0)
        return FALSE;
    return GetTickCount() - m_dwGameStartTick < static_cast<DWORD>(seconds) * 1000 ? TRUE : FALSE;
}

BOOL CGameTable::GetElapsedTime(int32_t* seconds, int32_t* minutes)
{
    // The default limit is written back into the start arguments, so it stays in force after this
    // call.
    if (m_StartArgs.nMaxGameSeconds < 1)
        m_StartArgs.nMaxGameSeconds = 60000;
    return ElapsedTime(m_dwGameStartTick, seconds, minutes, m_StartArgs.nMaxGameSeconds);
}

BOOL CGameTable::IsRecentlyReady(int32_t chair, int32_t seconds)
{
    // Holds only between readiness and the first bout. A zero window switches the test off, and a
    // zero tick means the chair has no ready time.
    if (!ValidateChair(chair) || (m_dwStatus & TS_PLAYING) || m_nBoutCount != 0 || m_nReadyWindow == 0 ||
        m_nReadyTick[chair] == 0)
        return FALSE;
    return GetTickCount() - m_nReadyTick[chair] < static_cast<DWORD>(seconds) * 1000 ? TRUE : FALSE;
}

// Once the table has been quiet for longer than the given seconds, the current chair is returned
// in place of the one asked about.
int32_t CGameTable::GetActingChair(int32_t chair, int32_t seconds)
{
    if (chair == GetCurrentChair())
        return chair;
    if (GetTickCount() - m_dwActionTick > static_cast<DWORD>(seconds) * 1000)
        return GetCurrentChair();
    return chair;
}

BOOL CGameTable::IsAgreedByAll(int32_t chair)
{
    if (m_nChairCount < 1)
        return TRUE;
    if (!ValidateChair(chair))
        return FALSE;
    for (int32_t j = 0; j < m_nChairCount; ++j) {
        // Either a general agreement by chair j or its entry in this chair's matrix row is enough.
        if (j == chair || m_nAgreement[j] != 0 || m_nAgreementMatrix[chair][j] != 0)
            continue;
        // Empty seats and absent players cannot hold up the agreement.
        if (m_pPlayers[j] != nullptr && m_pPlayers[j]->bAbsent == 0)
            return FALSE;
    }
    return TRUE;
}

// While this answers FALSE, StartCountdown refuses every request and GetCountdownRemaining reports
// 0.
BOOL CGameTable::IsCountdownEnabled() { return FALSE; }

BOOL CGameTable::IsCountdownRunning()
{
    return IsNotPlaying() && IsCountdownEnabled() && m_dwCountdownTick != 0 ? TRUE : FALSE;
}

BOOL CGameTable::StartCountdown(BOOL on, int32_t seconds)
{
    if (!IsCountdownEnabled())
        return FALSE;
    if (!on) {
        ClearCountdown();
        return TRUE;
    }
    if (IsCountdownRunning() || seconds < 1)
        return FALSE;
    m_nCountdownSeconds = seconds;
    m_dwCountdownTick = GetTickCount();
    return TRUE;
}

int32_t CGameTable::GetCountdownSeconds() { return m_nCountdownSeconds; }

int32_t CGameTable::GetCountdownRemaining(DWORD now)
{
    if (!IsCountdownRunning())
        return 0;
    int32_t elapsed = static_cast<int32_t>((now - m_dwCountdownTick) / 1000);
    // The first second counts as already used, so a countdown of 10 reports 9 from its start.
    if (elapsed <= 0)
        elapsed = 1;
    int32_t left = m_nCountdownSeconds - elapsed;
    return left > 0 ? left : 2; // a countdown that ran out reports 2
}

int32_t CGameTable::ClearCountdown()
{
    m_dwCountdownTick = 0;
    m_nCountdownSeconds = 0;
    return 0;
}

BOOL CGameTable::UpdateAbsences()
{
    BOOL roomFlag1000 = AnyRoomFlag1000();
    BOOL roomFlag2 = AnyRoomFlag2();
    for (int32_t c = 0; c < m_nChairCount; ++c) {
        CGamePlayer* p = m_pPlayers[c];
        if (p == nullptr)
            continue;
        // Absence is worked out afresh on each call, so a mark from an earlier call does not
        // linger.
        p->bAbsent = 0;
        if (!roomFlag1000 || roomFlag2)
            continue;
        if ((m_dwChairFlags[c] & CF_AGREED) == 0) {
            p->bAbsent = 1;
            // Counts the marking passes in a row without CF_AGREED. Passes that the room flags
            // switch off leave the count as it was.
            ++m_nAbsentCount[c];
        } else {
            m_nAbsentCount[c] = 0;
        }
    }
    return roomFlag2;
}
