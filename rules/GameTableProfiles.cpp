// Robot loss relief, anonymous profiles and the kick-time setting.
#include <cstdlib>
#include <cstring>

#include "platform/win/Clock.h"
#include "platform/win/Profile.h"
#include "rules/GameTable.h"
#include "rules/ServerSettings.h"

namespace {

const char* const kAnonymousName = "游戏玩家";
// Chair 0 takes the first mark, chair 1 the second, and so on. If TABLE_CHAIR_MAX grew beyond
// these eight, the added entries would be null, and strcat in GetAnonymousName cannot take null.
const char* const kChairMarks[TABLE_CHAIR_MAX] = {"【甲】", "【乙】", "【丙】", "【丁】",
                                                  "【戊】", "【己】", "【庚】", "【辛】"};

} // namespace

int32_t CGameTable::ApplyRobotAdjust(GameResult* result, int32_t a, int32_t* scoreDiffs, int32_t*)
{
    // With the base IsRobotMode this does nothing; a derived class turns the relief on by
    // returning TRUE there. The deposit differences stay untouched either way.
    if (IsRobotMode())
        AdjustRobotLosses(result, a, scoreDiffs);
    return 0;
}

BOOL CGameTable::IsRobotMode() { return FALSE; }

BOOL CGameTable::AdjustRobotLosses(GameResult*, int32_t, int32_t* diffs)
{
    // Cleared for all chairs first, so that a chair skipped below does not report a gain from an
    // earlier round.
    memset(m_nRobotGain, 0, sizeof(m_nRobotGain));
    srand(GetTickCount());
    for (int32_t c = 0; c < m_nChairCount; ++c) {
        CGamePlayer* p = m_pPlayers[c];
        if (diffs[c] >= 0 || p == nullptr || p->bAbsent != 0 || (p->dwFlags & PLAYER_FLAG_ROBOT) == 0)
            continue;
        int32_t reduced = ReduceRobotLoss(diffs[c]);
        // A loss of -200 cut to -180 is a gain of 20. No other chair pays for it, so the sum of
        // diffs rises by the same 20.
        m_nRobotGain[c] = reduced - diffs[c];
        diffs[c] = reduced;
    }
    return TRUE;
}

int32_t CGameTable::ReduceRobotLoss(int32_t score)
{
    if (score >= 0)
        return score;
    int32_t percent = 0, thresholds[4] = {}, values[4] = {};
    GetRobotLossTable(&percent, thresholds, values, 4);
    if (rand() % 100 > percent)
        return score;
    int32_t r = rand() % 100;
    int32_t v = 0, sum = 0;
    for (int32_t i = 0; i < 4; ++i) {
        // With the base table the running total goes 84, 96, 100. A draw of 90 is not below 84 but
        // is below 96, so it takes the second value, 50. Shares adding up to less than 100 would
        // let high draws leave v at 0.
        sum += thresholds[i];
        if (sum > r) {
            v = values[i];
            break;
        }
    }
    // The product is taken in 64 bits so that a large loss cannot overflow it. A score of -200
    // with v = 10 gives 20 and returns -180; -5 gives 0, which is raised to 1, and returns -4. At
    // v = 100 the loss becomes 0, not a win.
    int32_t t = static_cast<int32_t>(-static_cast<int64_t>(score) * v / 100);
    return score + (t > 1 ? t : 1);
}

void CGameTable::GetRobotLossTable(int32_t* percent, int32_t* thresholds, int32_t* values, int32_t n)
{
    *percent = 55;
    if (n < 4)
        return;
    const int32_t bands[4] = {84, 12, 4, 0};
    const int32_t cuts[4] = {10, 50, 100, 0};
    memcpy(thresholds, bands, sizeof(bands));
    memcpy(values, cuts, sizeof(cuts));
}

BOOL CGameTable::ListRobotAdjustments(int32_t* ids, int32_t* amounts)
{
    if (!IsRobotMode())
        return FALSE;
    BOOL any = FALSE;
    for (int32_t c = 0; c < m_nChairCount; ++c) {
        CGamePlayer* p = m_pPlayers[c];
        // Slots of chairs without a gain are not written, so the caller has to preset both arrays
        // to tell them apart.
        if (p != nullptr && (p->dwFlags & PLAYER_FLAG_ROBOT) && m_nRobotGain[c] >= 1) {
            ids[c] = p->nUserID;
            amounts[c] = m_nRobotGain[c];
            any = TRUE;
        }
    }
    return any;
}

int32_t CGameTable::GetKickTime()
{
    // Looked up again at each call; 120 is the answer when the key or the file is missing.
    return static_cast<int32_t>(GetPrivateProfileIntA("SoloAlone", "KickTime", 120, GetKickTimeSettingsPath().c_str()));
}

void CGameTable::GetAnonymousName(int32_t chair, char* name)
{
    strcpy(name, kAnonymousName);
    if (chair >= 0 && chair < TABLE_CHAIR_MAX)
        strcat(name, kChairMarks[chair]);
}

void CGameTable::MakeAnonymousProfile(int32_t, ProfileEntry* entry)
{
    int32_t e = entry->nChairNO;
    CGamePlayer* owner = GetPlayerAt(e);
    // The owner's seeds are added to the clock, so that entries made within one tick need not come
    // out alike: nSeedB 3 and nSeedA 7 add 37. An empty chair adds 0.
    int32_t seed = owner != nullptr ? 10 * owner->nSeedB + owner->nSeedA : 0;
    srand(GetTickCount() + static_cast<unsigned>(seed));
    entry->bFlag = rand() % 100 < 10 ? 1 : 0;
    entry->nLookA = rand() % 2;
    entry->nLookB = rand() % 107;
    entry->nValue = rand() % 91 + 10;
    entry->nLookC = rand() % 187;
    // Reserves nLookC 0 for nLookA 0 and nLookC 1 for nLookA 1; a draw of the other's number is
    // replaced by its own.
    if (entry->nLookA == 0 && entry->nLookC == 1)
        entry->nLookC = 0;
    else if (entry->nLookA == 1 && entry->nLookC == 0)
        entry->nLookC = 1;
    entry->nThousand = 1000;
    entry->nHundred = 100;
    entry->nLevel = ScoreToLevel(100, m_nLevelFactor);
    memset(entry->nZeroB, 0, sizeof(entry->nZeroB));
    // Cleared in full because strcpy stops at its terminator: the tail of a longer earlier name
    // would otherwise remain in the entry.
    memset(entry->szName, 0, sizeof(entry->szName));
    GetAnonymousName(e, entry->szName);
    memset(entry->nZeroA, 0, sizeof(entry->nZeroA));
}

void CGameTable::MakeAnonymousProfileKeepLook(int32_t chair, ProfileEntry* entry)
{
    MakeAnonymousProfile(chair, entry);
    if (m_AnonymousLooks.empty() || !ValidateChair(chair) || !ValidateChair(entry->nChairNO))
        return;
    const AnonymousLook& look = m_AnonymousLooks[static_cast<size_t>(m_nChairCount * chair + entry->nChairNO)];
    entry->nLookA = look.nLookA;
    entry->nLookB = look.nLookB;
    entry->nLookC = look.nLookC;
}

// Entries beyond the chair count, or whose chair is not a valid one, are left alone.
static int32_t UsableEntries(const ProfileRecord* record, int32_t chairCount)
{
    int32_t n = record->nEntryCount;
    if (n > chairCount)
        n = chairCount;
    return n < 0 ? 0 : n;
}

void CGameTable::MakeAnonymousProfiles(int32_t chair, ProfileRecord* record)
{
    if (record == nullptr)
        return;
    int32_t n = UsableEntries(record, m_nChairCount);
    for (int32_t i = 0; i < n; ++i) {
        if (i != chair && record->bPresent[i] && ValidateChair(record->entries[i].nChairNO))
            MakeAnonymousProfile(chair, &record->entries[i]);
    }
    // Comes after the loop so that the looks just drawn are the ones stored.
    StoreAnonymousLooks(chair, record);
}

void CGameTable::StoreAnonymousLooks(int32_t chair, const ProfileRecord* record)
{
    if (record == nullptr || !ValidateChair(chair))
        return;
    if (m_AnonymousLooks.empty())
        m_AnonymousLooks.assign(static_cast<size_t>(m_nChairCount * m_nChairCount), AnonymousLook{});
    int32_t n = UsableEntries(record, m_nChairCount);
    int32_t slot = 0;
    for (int32_t i = 0; i < n && slot < m_nChairCount; ++i) {
        if (i == chair) {
            ++slot; // the viewer's own slot is passed over
            continue;
        }
        if (!record->bPresent[i])
            continue;
        const ProfileEntry& e = record->entries[i];
        m_AnonymousLooks[static_cast<size_t>(m_nChairCount * chair + slot)] =
            AnonymousLook{e.nLookA, e.nLookB, e.nLookC};
        ++slot;
    }
}

void CGameTable::StoreAnonymousNames(const ProfileRecord* record)
{
    if (record == nullptr)
        return;
    if (m_AnonymousNames.empty())
        m_AnonymousNames.assign(static_cast<size_t>(m_nChairCount * ANONYMOUS_NAME_LENGTH), '\0');
    int32_t n = UsableEntries(record, m_nChairCount);
    int32_t next = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (!record->bPresent[i])
            continue;
        // Names are packed: with entry 1 absent, entry 2 goes into slot 1, at byte 52.
        char* dest = &m_AnonymousNames[static_cast<size_t>(next++ * ANONYMOUS_NAME_LENGTH)];
        memset(dest, 0, ANONYMOUS_NAME_LENGTH);
        memcpy(dest, record->entries[i].szName, sizeof(record->entries[i].szName));
        // Ends the copy even if szName came in without a terminator.
        dest[sizeof(record->entries[i].szName) - 1] = '\0';
    }
}
