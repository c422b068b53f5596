/*
 * Keeps the seats, players, teams, turn data and status word of one table. AddPlayer enters a
 * player in both the user map and the chair array; lookups by user go through the map and lookups
 * by chair through the array, so a removal has to undo both. Resets are layered: Reset calls
 * ZeroRoundWords for the state of a round and, when full, also destroys the players and clears the
 * settings. The status methods stamp the tick on each change, so the time spent in a state can be
 * measured. The locked-value and active-player methods enter m_csData themselves.
 */
#include "rules/GameTable.h"

#include <cstring>
#include <set>

#include "platform/win/Clock.h"

// The chair count is clamped to 0..TABLE_CHAIR_MAX because the loops below use it as the bound for
// fixed-size chair arrays.
CGameTable::CGameTable(int32_t roomID, int32_t tableNO, int32_t levelFactor, int32_t chairCount, DWORD options, int32_t,
                       int32_t)
    : m_nRoomID(roomID), m_nTableNO(tableNO), m_nLevelFactor(levelFactor),
      m_nChairCount(chairCount < 0 ? 0 : (chairCount > TABLE_CHAIR_MAX ? TABLE_CHAIR_MAX : chairCount)),
      m_dwOptions(options)
{
    // Both locks must exist before Reset runs, because it reaches SetLockedValue through
    // ZeroRoundWords and that enters m_csData.
    InitializeCriticalSection(&m_csTable);
    InitializeCriticalSection(&m_csData);
    // Virtual calls made during construction stop at this class, so a derived table has to set up
    // its own state in its own constructor.
    CGameTable::Reset(TRUE);
    CGameTable::ClearTableRecord();
    memset(m_Snapshots, 0, sizeof(m_Snapshots));
}

CGameTable::~CGameTable()
{
    DestroyPlayers();
    DeleteCriticalSection(&m_csData);
    DeleteCriticalSection(&m_csTable);
}

// Objects are deleted through the user map alone. The chair array points at the same objects, so
// it is zeroed rather than deleted from. A player taken out earlier by RemovePlayer without
// destroy is no longer in the map and stays with whoever took it.
void CGameTable::DestroyPlayers()
{
    for (auto& entry : m_mapPlayers)
        delete entry.second;
    m_mapPlayers.clear();
    for (auto& watchers : m_mapWatchers)
        watchers.clear();
    memset(m_pPlayers, 0, sizeof(m_pPlayers));
}

//---- Table record and resets ----

void CGameTable::SetTableRecord(const TableRecord* record)
{
    if (record == nullptr)
        return;
    m_TableRecord = *record;
    m_nBoutCount = record->BoutCount();
    m_dwStatusTick = GetTickCount();
    m_dwActionTick = m_dwStatusTick;
    // Replaces the whole status word, so a playing bit left from before goes too.
    SetStatus(TS_WAITING_START);
}

void CGameTable::ClearTableRecord() { memset(&m_TableRecord, 0, sizeof(m_TableRecord)); }

BOOL CGameTable::IsRecordFlagSet() { return m_TableRecord.RecordFlag() != 0 ? TRUE : FALSE; }

void CGameTable::ReservedA() {}

void CGameTable::FreeStoredResult()
{
    m_StoredResult.clear();
    m_nStoredChair = -1;
    m_nStoredWord = 0;
}

// Clears what belongs to a single round and leaves players, teams, banker and bout count alone.
// The status tick starts at the present time, while the other ticks go to 0.
void CGameTable::ZeroRoundWords()
{
    m_dwStatus = 0;
    m_dwStatusTick = GetTickCount();
    // -1 means nobody has the turn, since 0 is a real chair.
    m_nCurrentChair = -1;
    m_dwActionTick = 0;
    m_dwTurnTick = 0;
    m_dwGameStartTick = 0;
    m_nTurnBudget = 0;
    memset(m_nTurnTime, 0, sizeof(m_nTurnTime));
    memset(m_nChairTick, 0, sizeof(m_nChairTick));
    memset(m_nChairCounter, 0, sizeof(m_nChairCounter));
    memset(m_nAgreement, 0, sizeof(m_nAgreement));
    memset(m_nAgreementMatrix, 0, sizeof(m_nAgreementMatrix));
    m_nRelationMode = 0;
    FreeStoredResult();
    m_nLeaveFlags = 0;
    memset(m_Snapshots, 0, sizeof(m_Snapshots));
    SetLockedValue(0);
}

// Without full, the players, user flags, teams, host, banker and bout count survive, which
// RestoreGame depends on. The chair flags are cleared either way, so an agreement has to be given
// again after each reset.
void CGameTable::Reset(BOOL full)
{
    if (full) {
        DestroyPlayers();
        memset(m_dwUserFlags, 0, sizeof(m_dwUserFlags));
        memset(m_dwUserFlags2, 0, sizeof(m_dwUserFlags2));
        memset(m_dwUserFlags3, 0, sizeof(m_dwUserFlags3));
        m_nHostUserID = 0;
        m_bHostChanged = FALSE;
        ClearRoundSettings();
        // -1 stands for no team, since AssignOwnTeams hands out 0 as a real team.
        for (int32_t& team : m_nTeam)
            team = -1;
        memset(m_nReadyTick, 0, sizeof(m_nReadyTick));
        memset(m_nAbsentCount, 0, sizeof(m_nAbsentCount));
    }
    memset(m_szGameID, 0, sizeof(m_szGameID));
    memset(m_dwChairFlags, 0, sizeof(m_dwChairFlags));
    ZeroRoundWords();
    ClearCountdown();
    memset(m_nRobotGain, 0, sizeof(m_nRobotGain));
    m_tStartTime = 0;
}

void CGameTable::ClearRoundSettings()
{
    m_bAllFlag2 = m_bAllFlag4 = m_bAllFlag4000 = FALSE;
    m_nReadyWindow = 0;
    m_nBaseScore = 0;
    m_nBaseDeposit = 0;
    m_StartArgs = GameStartArgs{};
    m_bFirstBout = FALSE;
    m_nBoutCount = 0;
    m_nBankerChair = 0;
    m_nRecordWord1 = 0;
    m_dwResetTick = GetTickCount();
    for (auto& look : m_AnonymousLooks)
        look = AnonymousLook{};
    for (char& c : m_AnonymousNames)
        c = 0;
}

// Differs from Reset(FALSE) in both directions: it clears the banker, bout count and base values,
// but keeps the chair flags, game ID, countdown and start time.
void CGameTable::ResetRound()
{
    ClearRoundSettings();
    ZeroRoundWords();
}

// Forgets what is stored for the chair without deleting the player or touching the user map, so
// the caller must deal with both.
void CGameTable::ClearChair(int32_t chair)
{
    if (!ValidateChair(chair))
        return;
    m_pPlayers[chair] = nullptr;
    m_mapWatchers[chair].clear();
    m_dwUserFlags[chair] = m_dwUserFlags2[chair] = m_dwUserFlags3[chair] = 0;
    m_nTeam[chair] = -1;
    m_nReadyTick[chair] = 0;
    m_nTurnTime[chair] = 0;
    m_nChairTick[chair] = 0;
    m_dwChairFlags[chair] = 0;
    m_nAbsentCount[chair] = 0;
}

void CGameTable::ResetAll() { Reset(TRUE); }

//---- Chairs and players ----

int32_t CGameTable::AddPlayer(CGamePlayer* player)
{
    // All checks come before the first write, so a refused player leaves the table unchanged and
    // still belongs to the caller. Success returns the new number of map entries.
    if (player == nullptr || !ValidateChair(player->nChairNO))
        return -1;
    if (static_cast<int32_t>(m_mapPlayers.size()) >= m_nChairCount || m_pPlayers[player->nChairNO] != nullptr)
        return -1;
    if (m_mapPlayers.count(player->nUserID) != 0)
        return -1;
    m_pPlayers[player->nChairNO] = player;
    // An agreement left on the chair must not count for the newcomer.
    m_dwChairFlags[player->nChairNO] &= ~CF_AGREED;
    m_mapPlayers[player->nUserID] = player;
    return static_cast<int32_t>(m_mapPlayers.size());
}

// With destroy FALSE the object is only detached: the caller must keep or free it, and the host is
// not replaced.
int32_t CGameTable::RemovePlayer(int32_t userID, BOOL destroy)
{
    auto it = m_mapPlayers.find(userID);
    if (it == m_mapPlayers.end())
        return -1;
    CGamePlayer* player = it->second;
    int32_t chair = player->nChairNO;
    if (ValidateChair(chair) && m_pPlayers[chair] == player)
        m_pPlayers[chair] = nullptr;
    // Erased before the host is chosen, so empty() speaks for those who remain and begin() cannot
    // return the leaver.
    m_mapPlayers.erase(it);
    if (destroy) {
        if (m_mapPlayers.empty()) {
            m_nHostUserID = 0;
        } else if (player->bFollow && player->nFollowUserID == player->nUserID) {
            // The leaving host: its first seated follower takes over.
            CGamePlayer* newHost = nullptr;
            // The leaver is already out of the chair array and cannot be picked. If host 10 leaves
            // while users 20 and 30 follow from chairs 1 and 2, user 20 is found first.
            for (int32_t c = 0; c < m_nChairCount && newHost == nullptr; ++c) {
                CGamePlayer* p = m_pPlayers[c];
                if (p != nullptr && p->bFollow && p->nFollowUserID == player->nUserID)
                    newHost = p;
            }
            if (newHost != nullptr) {
                // The new host is included in this pass. In the example both 20 and 30 end up
                // following 20, and following one's own ID is what marks a host in the test above.
                for (int32_t c = 0; c < m_nChairCount; ++c) {
                    CGamePlayer* p = m_pPlayers[c];
                    if (p != nullptr && p->bFollow && p->nFollowUserID == player->nUserID)
                        p->nFollowUserID = newHost->nUserID;
                }
                m_nHostUserID = newHost->nUserID;
                m_bHostChanged = TRUE;
            }
        } else if (!player->bFollow && player->nUserID == m_nHostUserID) {
            m_nHostUserID = m_mapPlayers.begin()->first;
            m_bHostChanged = TRUE;
        }
        // Comes after the last read of the player's ID. The chair number was copied earlier, so it
        // can still be used below.
        delete player;
    }
    ClearChair(chair);
    return chair;
}

void CGameTable::RemoveWatcher(int32_t userID, int32_t chair)
{
    // Only a watching entry goes: a seated player is never freed from here.
    auto it = m_mapPlayers.find(userID);
    if (it != m_mapPlayers.end() && it->second->bWatcher != 0) {
        delete it->second;
        m_mapPlayers.erase(it);
    }
    if (ValidateChair(chair))
        m_mapWatchers[chair].erase(userID);
}

// With destroy FALSE only the per-chair watcher entries go, and the object stays in the user map.
void CGameTable::RemoveWatcherEverywhere(int32_t userID, BOOL destroy)
{
    if (destroy) {
        auto it = m_mapPlayers.find(userID);
        if (it != m_mapPlayers.end() && it->second->bWatcher != 0) {
            delete it->second;
            m_mapPlayers.erase(it);
        }
    }
    for (int32_t c = 0; c < m_nChairCount; ++c)
        m_mapWatchers[c].erase(userID);
}

BOOL CGameTable::IsSeatedUser(int32_t userID) { return GetSeatedPlayer(userID) != nullptr ? TRUE : FALSE; }

BOOL CGameTable::IsWatchingUser(int32_t userID) { return GetWatcher(userID) != nullptr ? TRUE : FALSE; }

// Compares map entries with chairs, so it relies on the map and not on the chair array.
BOOL CGameTable::IsTableFull() { return static_cast<int32_t>(m_mapPlayers.size()) == m_nChairCount ? TRUE : FALSE; }

BOOL CGameTable::IsTableEmpty() { return m_mapPlayers.empty() ? TRUE : FALSE; }

BOOL CGameTable::IsFullWithRecordFlag() { return IsTableFull() && m_TableRecord.RecordFlag() != 0 ? TRUE : FALSE; }

BOOL CGameTable::ValidateChair(int32_t chair) { return chair >= 0 && chair < m_nChairCount ? TRUE : FALSE; }

int32_t CGameTable::GetPlayerCount() { return static_cast<int32_t>(m_mapPlayers.size()); }

// The user map can hold seated and watching players alike, and bWatcher decides which of the two
// lookups returns an entry.
CGamePlayer* CGameTable::GetSeatedPlayer(int32_t userID)
{
    auto it = m_mapPlayers.find(userID);
    return it != m_mapPlayers.end() && it->second->bWatcher == 0 ? it->second : nullptr;
}

CGamePlayer* CGameTable::GetWatcher(int32_t userID)
{
    auto it = m_mapPlayers.find(userID);
    return it != m_mapPlayers.end() && it->second->bWatcher != 0 ? it->second : nullptr;
}

CGamePlayer* CGameTable::GetPlayerAt(int32_t chair) const
{
    return chair >= 0 && chair < m_nChairCount ? m_pPlayers[chair] : nullptr;
}

// Returns 0 both for an empty chair and for one out of range.
int32_t CGameTable::GetPlayerSeatedAt(int32_t chair) const
{
    CGamePlayer* player = GetPlayerAt(chair);
    return player != nullptr ? player->nUserID : 0;
}

//---- Game start and records ----

void CGameTable::ChooseBanker() { m_nBankerChair = PickBankerChair(); }

BOOL CGameTable::AfterChooseBanker() { return TRUE; }

void CGameTable::PrepareGameData() {}

void CGameTable::ReservedB() {}

BOOL CGameTable::RestoreGame(const int32_t* recordA, const int32_t* recordB)
{
    // Banker and record word may be set before Reset(FALSE) because this class clears them only in
    // a full reset. A full reset here would lose both.
    m_nBankerChair = PickBankerChairFrom(recordA, recordB);
    OnRestoreRecord(recordA, recordB);
    IsFirstBout();
    m_nRecordWord1 = GetRecordWord1(recordA, recordB);
    Reset(FALSE);
    return TRUE;
}

int32_t CGameTable::GetTableStateSize() { return 88; }

int32_t CGameTable::GetTableInfoSize() { return 0; }

// The base has no table information. It zeroes the buffer so that the caller does not read old
// bytes, and returns FALSE.
BOOL CGameTable::FillTableInfo(void* buffer, int32_t size, int32_t, int32_t)
{
    if (buffer != nullptr && size > 0)
        memset(buffer, 0, static_cast<size_t>(size));
    return FALSE;
}

int32_t CGameTable::GetStartDataSize() { return 0; }

BOOL CGameTable::FillStartData(void* buffer, int32_t size, int32_t, int32_t)
{
    if (buffer != nullptr && size > 0)
        memset(buffer, 0, static_cast<size_t>(size));
    return FALSE;
}

int32_t CGameTable::GetResultSize() { return static_cast<int32_t>(sizeof(GameResult)); }

DWORD CGameTable::GetResultFlagsA(GameResult*, int32_t) { return 0; }

DWORD CGameTable::GetResultFlagsB(GameResult*, int32_t) { return 0; }

BOOL CGameTable::IsNotPlaying() { return (m_dwStatus & TS_PLAYING) == 0 ? TRUE : FALSE; }

//---- Teams ----

int32_t CGameTable::CountTeams()
{
    // The set drops repeats and -1 is left out, so teams {0, 1, 0, -1} give 2.
    std::set<int32_t> teams;
    for (int32_t c = 0; c < m_nChairCount; ++c) {
        if (m_nTeam[c] != -1)
            teams.insert(m_nTeam[c]);
    }
    return static_cast<int32_t>(teams.size());
}

int32_t CGameTable::CountTeamMembers(int32_t team)
{
    int32_t n = 0;
    for (int32_t c = 0; c < m_nChairCount; ++c)
        n += m_nTeam[c] == team ? 1 : 0;
    return n;
}

// Chairs without a team count as others: for teams {0, 1, 0, -1} and team 0 the result is 2.
int32_t CGameTable::CountOtherTeamMembers(int32_t team)
{
    int32_t n = 0;
    for (int32_t c = 0; c < m_nChairCount; ++c)
        n += m_nTeam[c] != team ? 1 : 0;
    return n;
}

// Walks backwards round the table and never tests the starting chair itself. With teams {0, 1, 0,
// 1}, chair 1 and team 1, it rejects chair 0 and returns 3. The range check matters for the loop
// too, which ends only on coming back to the starting chair.
int32_t CGameTable::FindTeamMateBefore(int32_t chair, int32_t team)
{
    if (!ValidateChair(chair))
        return -1;
    for (int32_t c = GetPrevChair(chair); c != chair; c = GetPrevChair(c)) {
        if (m_nTeam[c] == team)
            return c;
    }
    return -1;
}

// The same walk with the opposite test, so a chair without a team also matches unless team is -1.
int32_t CGameTable::FindOpponentBefore(int32_t chair, int32_t team)
{
    if (!ValidateChair(chair))
        return -1;
    for (int32_t c = GetPrevChair(chair); c != chair; c = GetPrevChair(c)) {
        if (m_nTeam[c] != team)
            return c;
    }
    return -1;
}

void CGameTable::AssignOwnTeams()
{
    for (int32_t c = 0; c < m_nChairCount; ++c)
        m_nTeam[c] = c;
}

//---- Bouts, turns and banker ----

int32_t CGameTable::OnRestoreRecord(const int32_t*, const int32_t*) { return 0; }

BOOL CGameTable::IsSameValue(int32_t a, int32_t b) { return a == b ? TRUE : FALSE; }

// The flag is only raised here. It stays up while the bout count moves on, until
// ClearRoundSettings lowers it.
BOOL CGameTable::MarkFirstBout()
{
    if (m_nBoutCount == 1)
        m_bFirstBout = TRUE;
    return m_bFirstBout;
}

BOOL CGameTable::IsFirstBout() { return m_bFirstBout; }

int32_t CGameTable::GetCurrentChair() { return m_nCurrentChair; }

int32_t CGameTable::GetPrevChair(int32_t chair)
{
    // Adding twice the chair count keeps the sum positive even for a negative chair. With 4
    // chairs, chair 0 gives (0 + 8 - 1) % 4 = 3.
    return m_nChairCount > 0 ? ((chair % m_nChairCount) + 2 * m_nChairCount - 1) % m_nChairCount : -1;
}

int32_t CGameTable::GetNextChair(int32_t chair)
{
    // With 4 chairs, chair 3 gives (3 + 4 + 1) % 4 = 0. The value -1, meaning no current chair,
    // gives (-1 + 4 + 1) % 4 = 0.
    return m_nChairCount > 0 ? ((chair % m_nChairCount) + m_nChairCount + 1) % m_nChairCount : -1;
}

int32_t CGameTable::MoveToBanker()
{
    SetCurrentChair(m_nBankerChair);
    return GetCurrentChair();
}

int32_t CGameTable::PickBankerChair() { return RandomBelow(m_nChairCount); }

// The base ignores both records and draws at random; a derived table can override it to use them.
int32_t CGameTable::PickBankerChairFrom(const int32_t*, const int32_t*) { return RandomBelow(m_nChairCount); }

int32_t CGameTable::GetRecordWord0(const int32_t* recordA, const int32_t*)
{
    return recordA != nullptr ? recordA[0] : 0;
}

int32_t CGameTable::GetRecordWord1(const int32_t* recordA, const int32_t*)
{
    // A non-null record must hold at least two words.
    return recordA != nullptr ? recordA[1] : 0;
}

//---- Status word ----

DWORD CGameTable::AddStatus(DWORD bits)
{
    // Playing ends the wait for the start, so the two bits do not stay set together. Adding the
    // waiting bit does not remove the playing bit in turn.
    if (bits & TS_PLAYING)
        m_dwStatus &= ~TS_WAITING_START;
    m_dwStatus |= bits;
    m_dwStatusTick = GetTickCount();
    return m_dwStatus;
}

DWORD CGameTable::RemoveStatus(DWORD bits)
{
    m_dwStatus &= ~bits;
    m_dwStatusTick = GetTickCount();
    return m_dwStatus;
}

DWORD CGameTable::SetStatus(DWORD word)
{
    m_dwStatus = word;
    m_dwStatusTick = GetTickCount();
    return m_dwStatus;
}

DWORD CGameTable::StartPlaying() { return AddStatus(TS_PLAYING); }

// Restarts the status clock without changing a bit.
DWORD CGameTable::TouchStatus()
{
    m_dwStatusTick = GetTickCount();
    return m_dwStatus;
}

DWORD CGameTable::SetHoldBit() { return AddStatus(TS_HOLD); }

DWORD CGameTable::ClearHoldBit() { return RemoveStatus(TS_HOLD); }

//---- Relations and small answers ----

BOOL CGameTable::IsBankerSide(GameResult*, int32_t, int32_t chair)
{
    if (!ValidateChair(chair) || !ValidateChair(m_nBankerChair))
        return FALSE;
    // Mode 1 accepts chairs of the banker's team, while modes 4 and 8 accept chairs outside it.
    // With teams {0, 1, 0, 1} and banker 0, chair 2 passes in mode 1 and chair 1 in mode 4. Modes
    // 0 and 2 give FALSE.
    if (m_nRelationMode & 0x1)
        return m_nTeam[chair] == m_nTeam[m_nBankerChair] ? TRUE : FALSE;
    if (m_nRelationMode & (0x4 | 0x8))
        return m_nTeam[chair] != m_nTeam[m_nBankerChair] ? TRUE : FALSE;
    return FALSE;
}

BOOL CGameTable::IsRoundValid() { return TRUE; }

BOOL CGameTable::IsResultValid() { return TRUE; }

// Overwrites the previous mode instead of adding a bit, and ignores the first argument.
void CGameTable::SetRelationMode(int32_t, BOOL flag) { m_nRelationMode = flag ? 8 : 4; }

void CGameTable::SetRelationModeTwo() { m_nRelationMode = 2; }

int32_t CGameTable::GetRecordFlag() { return m_TableRecord.RecordFlag(); }

int32_t CGameTable::SumOverChairs(const int32_t* values) { return SumInts(values, m_nChairCount); }

BOOL CGameTable::IsPlaying() { return (m_dwStatus & TS_PLAYING) != 0 ? TRUE : FALSE; }

int32_t CGameTable::IsOtherTeam(int32_t a, int32_t b, int32_t x)
{
    // Equal chairs are answered before the range check, with a number and not a truth value: x = 3
    // gives -3. Different chairs give 1 or 0, so a caller has to tell the cases apart.
    if (a == b)
        return -x;
    if (!ValidateChair(a) || !ValidateChair(b))
        return FALSE;
    return m_nTeam[a] != m_nTeam[b] ? TRUE : FALSE;
}

int32_t CGameTable::Negate(int32_t x) { return -x; }

BOOL CGameTable::IsWaiting() { return (m_dwStatus & TS_WAITING_START) != 0 ? TRUE : FALSE; }

BOOL CGameTable::HasPlayers() { return m_mapPlayers.empty() ? FALSE : TRUE; }

// Being offline counts the same as having given up.
BOOL CGameTable::IsChairGivenUp(int32_t chair)
{
    return ValidateChair(chair) && (m_dwChairFlags[chair] & (CF_OFFLINE | CF_GIVEN_UP)) != 0 ? TRUE : FALSE;
}

BOOL CGameTable::IsChairFlag10(int32_t chair)
{
    return ValidateChair(chair) && (m_dwChairFlags[chair] & CF_STATE10) != 0 ? TRUE : FALSE;
}

int32_t CGameTable::IncChairCounter(int32_t chair)
{
    if (!ValidateChair(chair))
        return 0;
    // Returns the count after adding, so the first call after a reset gives 1 and 0 is left for an
    // invalid chair.
    return ++m_nChairCounter[chair];
}

BOOL CGameTable::IsBeforeFirstBout() { return m_nBoutCount == 0 ? TRUE : FALSE; }

BOOL CGameTable::IsTableValid() { return TRUE; }

int32_t CGameTable::GetPlayerWord13(int32_t userID)
{
    auto it = m_mapPlayers.find(userID);
    return it != m_mapPlayers.end() && it->second->nUserID == userID ? it->second->nSeedB : 0;
}

void CGameTable::SetChairFlag2(int32_t chair)
{
    // Sets the agreement bit that AddPlayer, ClearChair and Reset take away.
    if (ValidateChair(chair))
        m_dwChairFlags[chair] |= CF_AGREED;
}

int32_t CGameTable::CountUsersWithID()
{
    int32_t n = 0;
    for (int32_t c = 0; c < m_nChairCount; ++c)
        n += m_pPlayers[c] != nullptr && m_pPlayers[c]->nUserID > 0 ? 1 : 0;
    return n;
}

int32_t CGameTable::ClearThree(int32_t, int32_t* out1, int32_t* out2, int32_t* out3)
{
    *out1 = *out2 = *out3 = 0;
    return 0;
}

BOOL CGameTable::IsRobotTableValid() { return TRUE; }

//---- User and room flag tests ----

BOOL CGameTable::HasOptionOrUserFlag100000()
{
    return (m_dwOptions & TO_FLAG_1000000) || AnyHasMask(m_dwUserFlags, m_nChairCount, 0x100000) ? TRUE : FALSE;
}

// An empty chair has its flags cleared, so one unoccupied seat is enough to make this TRUE.
BOOL CGameTable::NotAllUserFlag4() { return AllHaveMask4(m_dwUserFlags, m_nChairCount) ? FALSE : TRUE; }
BOOL CGameTable::AnyUserFlag400() { return AnyHasMask(m_dwUserFlags, m_nChairCount, 0x400); }
BOOL CGameTable::AnyUserFlag80000() { return AnyHasMask(m_dwUserFlags, m_nChairCount, 0x80000); }
BOOL CGameTable::AnyUserFlag200() { return AnyHasMask(m_dwUserFlags, m_nChairCount, 0x200); }
// The room-flag tests read m_dwUserFlags2, whereas the user-flag tests above read m_dwUserFlags.
BOOL CGameTable::AnyRoomFlag1() { return AnyHasMask(m_dwUserFlags2, m_nChairCount, 0x1); }
BOOL CGameTable::AnyRoomFlag1Bool() { return AnyRoomFlag1() ? TRUE : FALSE; }
BOOL CGameTable::AnyRoomFlag40() { return AnyHasMask(m_dwUserFlags2, m_nChairCount, 0x40); }
BOOL CGameTable::AnyRoomFlag2() { return AnyHasMask(m_dwUserFlags2, m_nChairCount, 0x2); }
BOOL CGameTable::AnyRoomFlag1000() { return AnyHasMask(m_dwUserFlags2, m_nChairCount, 0x1000); }

//---- Locked accessors ----

int32_t CGameTable::GetLockedValue()
{
    // The lock object releases m_csData when it leaves scope, after the return value has been
    // read.
    CriticalSectionLock lock(&m_csData);
    return m_nLockedValue;
}

void CGameTable::SetLockedValue(int32_t value)
{
    CriticalSectionLock lock(&m_csData);
    m_nLockedValue = value;
}

int32_t CGameTable::CountActivePlayers()
{
    CriticalSectionLock lock(&m_csData);
    int32_t n = 0;
    for (int32_t c = 0; c < m_nChairCount; ++c) {
        CGamePlayer* p = m_pPlayers[c];
        // IsActive is virtual and runs while m_csData is held, so an override should be short and
        // must not wait for a thread that needs this lock.
        n += p != nullptr && p->bAbsent == 0 && p->IsActive() ? 1 : 0;
    }
    return n;
}

BOOL CGameTable::IsChairActive(int32_t chair)
{
    CriticalSectionLock lock(&m_csData);
    // An invalid chair comes back as null here, so it needs no check of its own and counts as
    // inactive.
    CGamePlayer* p = GetPlayerAt(chair);
    return p != nullptr && p->bAbsent == 0 && p->IsActive() ? TRUE : FALSE;
}
