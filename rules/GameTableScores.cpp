// Game start with its admission checks; scores, deposits, fees, levels and the
// result records and notices of a game.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "net/Support.h"
#include "platform/win/Clock.h"
#include "rules/GameTable.h"

namespace {

// Modes 7, 8 and 9 take their fee from the deposits held before the game, through TakeWinFee. The
// other charging modes, 1 and 6, take it from the deposit differences, through TakeTableFee.
BOOL IsWinFeeMode(int32_t mode) { return mode == 7 || mode == 8 || mode == 9 ? TRUE : FALSE; }

// Leaves dest untouched when there is no title map or no title for the level, so the caller's
// earlier content stays. The size must be at least 1, since size - 1 is computed unsigned.
void CopyTitle(char* dest, size_t size, const LevelTitleMap* titles, int32_t level)
{
    if (titles == nullptr)
        return;
    char text[32] = {};
    if (!LookupTitle(*titles, level, text))
        return;
    // Cut to size - 1 bytes without splitting a GBK double-byte character.
    size_t n = 0;
    while (text[n] != '\0') {
        // A byte from 0x81 up counts as the first half of a pair if another byte follows. With
        // size 16 and n at 14, a pair would reach 16, past the limit of 15, so the copy ends at 14
        // bytes.
        size_t step = static_cast<unsigned char>(text[n]) >= 0x81 && text[n + 1] != '\0' ? 2 : 1;
        if (n + step > size - 1)
            break;
        n += step;
    }
    // Clearing the whole field both ends the text, as n is at most size - 1, and removes leftovers
    // of a longer earlier title.
    memset(dest, 0, size);
    memcpy(dest, text, n);
}

} // namespace

//---- Start ----

int32_t CGameTable::StartGame(int32_t* chairOut, const GameStartArgs& args)
{
    // In this kind of room empty chairs are allowed and only the number of agreed, occupied chairs
    // counts. No single chair is to blame on refusal, so chairOut is not written. In other rooms
    // each chair must be occupied.
    if (AnyRoomFlag1000() && !AnyRoomFlag2()) {
        int32_t agreed = 0;
        for (int32_t c = 0; c < m_nChairCount; ++c)
            agreed += m_pPlayers[c] != nullptr && (m_dwChairFlags[c] & CF_AGREED) ? 1 : 0;
        if (agreed < args.nLeastAgreed)
            return SG_CHAIR_MISSING;
    } else {
        for (int32_t c = 0; c < m_nChairCount; ++c) {
            if (m_pPlayers[c] == nullptr) {
                if (chairOut != nullptr)
                    *chairOut = c;
                return SG_CHAIR_MISSING;
            }
        }
    }

    // The flags are packed without gaps, so an empty chair has no influence on the three tests
    // below.
    DWORD seatedFlags[TABLE_CHAIR_MAX];
    int32_t seated = 0;
    for (int32_t c = 0; c < m_nChairCount; ++c) {
        if (m_pPlayers[c] != nullptr)
            seatedFlags[seated++] = m_dwUserFlags[c];
    }
    m_bAllFlag2 = AllHaveMask2(seatedFlags, seated);
    m_bAllFlag4 = AllHaveMask4(seatedFlags, seated);
    m_bAllFlag4000 = AllHaveMask4000(seatedFlags, seated);

    // The arguments must be stored before GetBaseDeposit runs below, because it reads the unit cap
    // and the fee mode from m_StartArgs and not from args.
    m_StartArgs = args;
    ClearCountdown();
    UpdateAbsences();

    auto fail = [chairOut](int32_t chair, int32_t code) {
        if (chairOut != nullptr)
            *chairOut = chair;
        return code;
    };
    // The deposit unit is worked out here only when deposits count for all seated users and the
    // check is not switched off. Absent players are exempt from this limit and from the score and
    // bout limits that follow.
    if (m_bAllFlag4 && (m_dwOptions & TO_NO_DEPOSIT_CHECK) == 0) {
        m_nBaseDeposit = GetBaseDeposit(args.nDepositMultiplier);
        for (int32_t c = 0; c < m_nChairCount; ++c) {
            CGamePlayer* p = m_pPlayers[c];
            if (p != nullptr && p->bAbsent == 0 && p->nDeposit < args.nLeastDeposit)
                return fail(c, SG_DEPOSIT_LOW);
        }
    }
    for (int32_t c = 0; c < m_nChairCount; ++c) {
        CGamePlayer* p = m_pPlayers[c];
        if (p != nullptr && p->bAbsent == 0 && p->nScore < args.nLeastScore)
            return fail(c, SG_SCORE_LOW);
    }
    for (int32_t c = 0; c < m_nChairCount; ++c) {
        CGamePlayer* p = m_pPlayers[c];
        if (p != nullptr && p->bAbsent == 0 && p->nScore > args.nMostScore)
            return fail(c, SG_SCORE_HIGH);
    }
    // The bout counters rise only for a game that really starts.
    for (int32_t c = 0; c < m_nChairCount; ++c) {
        CGamePlayer* p = m_pPlayers[c];
        // The test looks at the bout about to be played: with a limit of 10, a player with 9 bouts
        // may start and one with 10 may not.
        if (p != nullptr && p->bAbsent == 0 && p->nBouts + 1 > args.nMostPlayerBouts)
            return fail(c, SG_PLAYER_BOUTS);
    }
    if (m_nBoutCount >= args.nMostTableBouts)
        return SG_TABLE_BOUTS;
    // The last refusal is behind this point. Absent players are counted too, although the limits
    // above passed over them.
    for (int32_t c = 0; c < m_nChairCount; ++c) {
        if (m_pPlayers[c] != nullptr)
            ++m_pPlayers[c]->nBouts;
    }

    ++m_nBoutCount;
    m_dwGameStartTick = GetTickCount();
    m_nBaseScore = GetBaseScore(args.nBaseScoreWish);
    m_tStartTime = GetNowTime();
    // The snapshot is taken after the bout counters rise and before play begins, so it holds the
    // new bout number together with the scores and deposits the game starts from. Fees and old
    // values are later read from it.
    SnapshotPlayers(FALSE);
    PrepareGameData();
    ReservedB();
    ChooseBanker();
    AfterChooseBanker();
    StartPlaying();
    MoveToBanker();
    AssignOwnTeams();
    MarkFirstBout();
    MakeRandomId(m_szGameID);
    return 1;
}

//---- Base score, deposit unit and levels ----

int32_t CGameTable::GetBaseScore(int32_t x)
{
    // A positive wish is used as it is. Otherwise the base score follows from the scores at the
    // table, with an empty chair entered as 0.
    if (x > 0)
        return x;
    int32_t scores[TABLE_CHAIR_MAX] = {};
    for (int32_t c = 0; c < m_nChairCount; ++c)
        scores[c] = m_pPlayers[c] != nullptr ? m_pPlayers[c]->nScore : 0;
    return GetLevelValueOfLowest(scores, x);
}

int32_t CGameTable::GetLevelValueOfLowest(const int32_t* scores, int32_t)
{
    // A base score fixed by the table record takes precedence over the scores.
    if (IsRecordFlagSet())
        return m_TableRecord.FixedBaseScore();
    return LevelValueOfLowest(scores, m_nChairCount, m_nLevelFactor);
}

// Zero and negative values are passed over, and a result of 0 means that no positive value was
// found. For 0, 300, 120 and -5 the answer is 120.
int32_t CGameTable::SmallestPositive(const int32_t* values, BOOL bySnapshot) const
{
    int32_t smallest = 0;
    for (int32_t c = 0; c < m_nChairCount; ++c) {
        // In snapshot mode a chair counts only if its snapshot names a user with a positive
        // deposit, whatever stands in values for it.
        if (bySnapshot && (m_Snapshots[c].nUserID == 0 || m_Snapshots[c].nDeposit <= 0))
            continue;
        if (values[c] > 0 && (smallest == 0 || values[c] < smallest))
            smallest = values[c];
    }
    return smallest;
}

// Works on the current deposits of the seated players, not on the snapshots.
int32_t CGameTable::SmallestPositiveDeposit() const
{
    int32_t deposits[TABLE_CHAIR_MAX] = {};
    for (int32_t c = 0; c < m_nChairCount; ++c)
        deposits[c] = m_pPlayers[c] != nullptr ? m_pPlayers[c]->nDeposit : 0;
    return SmallestPositive(deposits, FALSE);
}

// Multiplies the unit derived from the current deposits and then applies the cap in a way that
// depends on the fee mode. It relies on m_StartArgs being set, and the result changes whenever the
// deposits do.
int32_t CGameTable::GetBaseDeposit(int32_t multiplier)
{
    int32_t deposits[TABLE_CHAIR_MAX] = {};
    DWORD seatedFlags[TABLE_CHAIR_MAX];
    int32_t seated = 0;
    for (int32_t c = 0; c < m_nChairCount; ++c) {
        if (m_pPlayers[c] != nullptr) {
            deposits[c] = m_pPlayers[c]->nDeposit;
            seatedFlags[seated++] = m_dwUserFlags[c];
        }
    }
    // The table number takes part only if at least one seated user lacks the flag; otherwise 0 is
    // passed in its place.
    int32_t x = AllHaveMask2(seatedFlags, seated) ? 0 : m_nTableNO;
    int32_t unit = GetDepositMultiple(deposits, x) * multiplier;
    int32_t cap = m_StartArgs.nUnitCap;
    switch (m_StartArgs.nFeeMode) {
    case 0:
    case 1:
        // Here the cap is a plain ceiling: with a cap of 300, a unit of 500 becomes 300 and a unit
        // of 200 stays.
        if (cap > 0 && unit > cap)
            unit = cap;
        break;
    case 7:
    case 8:
    case 9:
        // Here the cap replaces the unit once the poorest positive deposit reaches it, and this
        // can raise the unit as well. With a cap of 300 and a unit of 50, a smallest deposit of
        // 400 gives 300, while one of 200 leaves 50.
        if (cap > 0 && SmallestPositiveDeposit() >= cap)
            unit = cap;
        break;
    default:
        break;
    }
    return unit;
}

int32_t CGameTable::GetDepositMultiple(const int32_t* deposits, int32_t x)
{
    return DepositMultiple(deposits, x, m_nChairCount);
}

// The leading :: picks the free function. Without it the member would call itself without end.
int32_t CGameTable::ScoreToLevel(int32_t score, int32_t factor) { return ::ScoreToLevel(score, factor); }

void CGameTable::ComputeNewLevels(const int32_t* oldScores, const int32_t* diffs, int32_t* levels)
{
    for (int32_t c = 0; c < m_nChairCount; ++c)
        levels[c] = ScoreToLevel(oldScores[c] + diffs[c], m_nLevelFactor);
}

//---- The game result ----

void CGameTable::FillOldValues(GameResult* result, int32_t)
{
    // Snapshots keep the starting values of a player who has since left his chair. Without them an
    // empty chair gets no values, and the result keeps what the caller had put there.
    BOOL bySnapshot = AnyRoomFlag1000();
    for (int32_t c = 0; c < m_nChairCount; ++c) {
        if (bySnapshot) {
            result->nOldScores[c] = m_Snapshots[c].nScore;
            result->nOldDeposits[c] = m_Snapshots[c].nDeposit;
        } else if (m_pPlayers[c] != nullptr) {
            result->nOldScores[c] = m_pPlayers[c]->nScore;
            result->nOldDeposits[c] = m_pPlayers[c]->nDeposit;
        }
    }
}

// The steps build on each other: old values, score units, scaled differences, adjustment, loss
// limits and fees, then levels. ApplyResult or ClearResultGains must follow, since nothing here
// changes a player.
int32_t CGameTable::BuildGameResult(GameResult* result, int32_t a, int32_t b)
{
    result->nRelationMode = m_nRelationMode;
    result->nChairCount = m_nChairCount;
    result->nBoutCount = m_nBoutCount;
    result->nBankerChair = m_nBankerChair;
    memcpy(result->nTeam, m_nTeam, sizeof(result->nTeam));
    result->nBaseScore = m_nBaseScore;
    result->nBaseDeposit = m_nBaseDeposit;
    FillOldValues(result, a);

    ComputeScores(result, a, b, result->nScoreUnits);
    result->bBankerSide = IsBankerSide(result, a, b);
    ScaleScores(result, a, result->nScoreDiffs, result->nDepositDiffs);
    ApplyRobotAdjust(result, a, result->nScoreDiffs, result->nDepositDiffs);

    // A deposit unit of 0 means the game was not played for deposits, so limits and fees are both
    // skipped.
    if (DepositRulesOn() && m_nBaseDeposit != 0) {
        int32_t totalFee;
        if (IsWinFeeMode(m_StartArgs.nFeeMode)) {
            int32_t rest[TABLE_CHAIR_MAX] = {};
            // The fee comes first, so losses are limited to what it leaves. With a deposit of
            // 1000, a fee of 50 and losses limited to the own deposit, a loss of 2000 is cut to
            // 950; taking off the fee gives -1000, exactly the deposit.
            totalFee = TakeWinFee(result->nOldDeposits, rest, 0, result->nFees);
            LimitLosses(rest, result->nDepositDiffs);
            for (int32_t c = 0; c < m_nChairCount; ++c)
                result->nDepositDiffs[c] -= result->nFees[c];
        } else {
            // In this branch the losses are limited first, because the fee is then taken out of
            // the limited differences.
            LimitLosses(result->nOldDeposits, result->nDepositDiffs);
            totalFee = TakeTableFee(result->nDepositDiffs, result->nFees);
        }
        ClearIfNoGain(result->nDepositDiffs, result->nFees, totalFee);
    }

    ComputeNewLevels(result->nOldScores, result->nScoreDiffs, result->nNewLevels);
    // The flags are added with an or, so bits already present in the result survive.
    result->dwFlags |= GetResultFlagsA(result, a) | GetResultFlagsB(result, a);
    MarkAbsentChairs(result, a);
    return 1;
}

// This version computes nothing and leaves the units as they are, as ScaleScores below does with
// the differences.
int32_t CGameTable::ComputeScores(GameResult*, int32_t, int32_t, int32_t*) { return 0; }

int32_t CGameTable::ScaleScores(GameResult*, int32_t, int32_t*, int32_t*) { return 0; }

// Bit c stands for chair c and is set for an empty chair as well as for an absent player. With
// chair 1 empty and chair 3 absent the mask is 10.
void CGameTable::MarkAbsentChairs(GameResult* result, int32_t)
{
    DWORD mask = 0;
    for (int32_t c = 0; c < m_nChairCount; ++c) {
        if (m_pPlayers[c] == nullptr || m_pPlayers[c]->bAbsent != 0)
            mask |= 1u << c;
    }
    result->dwAbsentMask = mask;
}

//---- Loss limits and fees ----

// A loser pays at most his limit. What the losers cannot pay is taken back from the winners
// by their gains: each gives back his share rounded down, and each unit the rounding leaves
// (fewer than the winners) is given back by one winner, those whose shares it cut most first
// (then the larger gain, then the lower chair). So the gains given back equal the losses let
// off, and a round whose differences summed to zero still does.
int32_t CGameTable::LimitLosses(const int32_t* deposits, int32_t* diffs)
{
    int64_t gains = 0;
    int32_t winners[TABLE_CHAIR_MAX];
    int32_t nWinners = 0;
    for (int32_t c = 0; c < m_nChairCount; ++c) {
        if (diffs[c] > 0) {
            gains += diffs[c];
            winners[nWinners++] = c;
        }
    }
    // SmallestPositive is asked without the snapshot filter, because the deposits passed in are
    // already the ones to judge by.
    const int32_t smallest = SmallestPositive(deposits, FALSE);
    int64_t shortfall = 0;
    for (int32_t c = 0; c < m_nChairCount; ++c) {
        if (diffs[c] >= 0)
            continue;
        // Without the option, the smallest positive deposit at the table limits each loser, even
        // one who holds more. With it, each loser is held to his own deposit.
        int32_t limit = (m_dwOptions & TO_LIMIT_OWN_DEPOSIT) ? deposits[c] : smallest;
        if (limit < 0)
            limit = 0;
        // The loss is widened before the sign changes, since the lowest 32-bit value has no
        // positive counterpart in 32 bits.
        const int64_t loss = -static_cast<int64_t>(diffs[c]);
        if (loss <= limit)
            continue;
        diffs[c] = -limit;
        shortfall += loss - limit;
    }
    if (shortfall == 0 || nWinners == 0)
        return SumOverChairs(diffs);
    // A shortfall as large as the gains leaves the winners nothing. Past this point the shortfall
    // is smaller than the gains, so each share is smaller than the gain it is taken from.
    if (shortfall >= gains) {
        for (int32_t i = 0; i < nWinners; ++i)
            diffs[winners[i]] = 0;
        return SumOverChairs(diffs);
    }
    // The winners' differences are still their gains: only the losers' changed above.
    int64_t cut[TABLE_CHAIR_MAX] = {}; // what the rounding took off each share, in 1/gains
    int64_t taken = 0;
    // Gains of 70 and 30 with a shortfall of 25 give shares of 17.5 and 7.5. They give back 17 and
    // 7, both with a cut of 50, which leaves 53 and 23 and one unit still to place.
    for (int32_t i = 0; i < nWinners; ++i) {
        const int32_t j = winners[i];
        // The shortfall sums over several chairs, so its product with a gain may not fit in 64
        // bits.
        const __int128 share = static_cast<__int128>(shortfall) * diffs[j];
        cut[j] = static_cast<int64_t>(share % gains);
        const auto back = static_cast<int64_t>(share / gains);
        diffs[j] -= static_cast<int32_t>(back);
        taken += back;
    }
    // Equal cuts are decided by the reduced gains, and the stable sort keeps the lower chair first
    // if those match too. In the example 53 goes before 23, so the first winner gives the last
    // unit and ends at 52.
    std::stable_sort(winners, winners + nWinners,
                     [&](int32_t x, int32_t y) { return cut[x] != cut[y] ? cut[x] > cut[y] : diffs[x] > diffs[y]; });
    // Fewer units are left than there are shares with a cut, so the index stays inside the
    // winners. A share that was cut leaves at least 1 of its gain, so no winner drops below zero.
    for (int32_t i = 0; taken < shortfall; ++i, ++taken)
        --diffs[winners[i]];
    return SumOverChairs(diffs);
}

int32_t CGameTable::TakeTableFeeOne(int32_t chair, int32_t* value)
{
    if (!ValidateChair(chair))
        return 0;
    int32_t fee = 0;
    // Mode 6 charges per full hundred of the gain. A gain of 25000 at 1 per hundred has 250 units;
    // the factor is 1.25 rounded up to 2, so the fee is 500, below the cap of 1250.
    if (m_StartArgs.nFeeMode == 6) {
        int32_t d = *value;
        if (d <= 100)
            return 0;
        int32_t units = d / 100;
        int64_t f = static_cast<int64_t>(m_StartArgs.nFeePer100) * units;
        // Above 10000 the rate rises in steps with the gain, from a factor of 1 just over the
        // border to 5 at 90000. Beyond 100000 the factor is fixed at 5.
        if (d > 100000)
            f *= 5;
        else if (d > 10000)
            f *= static_cast<int64_t>(std::ceil(d * 0.00005));
        // With a cap factor of 5 the fee cannot exceed 5 per full hundred, whatever rate and step
        // apply.
        int64_t cap = static_cast<int64_t>(GetFeeCapFactor()) * units;
        fee = static_cast<int32_t>(f < cap ? f : cap);
    } else if (m_StartArgs.nFeeMode == 1) {
        int32_t deposit = AnyRoomFlag1000() ? m_Snapshots[chair].nDeposit
                                            : (m_pPlayers[chair] != nullptr ? m_pPlayers[chair]->nDeposit : 0);
        // With a deposit of 100, a difference of -80 and a fixed fee of 50, only 20 is left. The
        // fee becomes 20 and the difference -100.
        int32_t left = *value + deposit;
        // What is left after the game is all a chair can pay; a fee never pays out.
        fee = left < m_StartArgs.nFixedFee ? left : m_StartArgs.nFixedFee;
        if (fee < 0)
            fee = 0;
    }
    *value -= fee;
    return fee;
}

// Fees are added to what the array already holds, so it must start at zero. Modes other than 1 and
// 6 charge nothing and return 0.
int32_t CGameTable::TakeTableFee(int32_t* values, int32_t* fees)
{
    int32_t total = 0;
    if (m_StartArgs.nFeeMode == 6) {
        for (int32_t c = 0; c < m_nChairCount; ++c) {
            // In mode 6 only chairs with a gain pay.
            if (values[c] <= 0)
                continue;
            int32_t fee = TakeTableFeeOne(c, &values[c]);
            fees[c] += fee;
            total += fee;
        }
    } else if (m_StartArgs.nFeeMode == 1) {
        BOOL bySnapshot = AnyRoomFlag1000();
        int32_t unpaid = 0;
        for (int32_t c = 0; c < m_nChairCount; ++c) {
            BOOL pays = bySnapshot ? m_Snapshots[c].nDeposit > 0 : m_pPlayers[c] != nullptr;
            if (!pays)
                continue;
            int32_t fee = TakeTableFeeOne(c, &values[c]);
            fees[c] += fee;
            total += fee;
            unpaid += m_StartArgs.nFixedFee - fee;
        }
        // What poorer chairs could not pay is collected from the remaining gains, lowest chair
        // first. If a loser pays 20 of a fee of 50, a winner with 130 left after his own fee pays
        // 30 more, keeps 100 and shows a fee of 80.
        for (int32_t c = 0; c < m_nChairCount && unpaid > 0; ++c) {
            if (values[c] <= 0)
                continue;
            int32_t take = values[c] < unpaid ? values[c] : unpaid;
            values[c] -= take;
            fees[c] += take;
            total += take;
            unpaid -= take;
        }
    }
    return total;
}

// Charges a single chair by the same rules as TakeWinFee, for a player who leaves during a game.
// On return, value holds what remains after the fee.
int32_t CGameTable::TakeWinFeeOne(int32_t chair, int32_t* value)
{
    if (!ValidateChair(chair))
        return 0;
    int32_t source = *value;
    int32_t fee = 0;
    switch (m_StartArgs.nFeeMode) {
    case 7:
        fee = source < m_StartArgs.nFixedFee ? source : m_StartArgs.nFixedFee;
        break;
    case 8:
    case 9: {
        int32_t base = source;
        if (m_StartArgs.nFeeMode == 8) {
            int32_t deposits[TABLE_CHAIR_MAX] = {};
            for (int32_t c = 0; c < m_nChairCount; ++c)
                deposits[c] = m_Snapshots[c].nDeposit;
            // Mode 8 charges each chair by the poorest deposit at the table, read from the
            // snapshots so that departures do not shift it.
            base = SmallestPositive(deposits, TRUE);
        }
        if (base >= m_StartArgs.nLeastFeeDeposit) {
            // The fee is rounded up: at 50 per 10000, a base of 1010 gives 5.05 and costs 6. It is
            // then limited to what the chair has.
            fee = static_cast<int32_t>(std::ceil(m_StartArgs.nFeePer10000 * static_cast<double>(base) * 0.0001));
            if (fee > source)
                fee = source;
        }
        break;
    }
    default:
        break;
    }
    // A negative source would otherwise produce a negative fee and so raise the value.
    if (fee < 0)
        fee = 0;
    *value = source - fee;
    return fee;
}

int32_t CGameTable::TakeWinFee(const int32_t* source, int32_t* rest, int32_t, int32_t* fees)
{
    // The copy comes before the early returns, so rest is valid for LimitLosses even when no fee
    // is due.
    memcpy(rest, source, sizeof(int32_t) * static_cast<size_t>(m_nChairCount));
    if (!IsWinFeeMode(m_StartArgs.nFeeMode))
        return 0;
    int32_t smallest = 0;
    if (m_StartArgs.nFeeMode == 8) {
        smallest = SmallestPositive(source, AnyRoomFlag1000());
        // In mode 8 one positive deposit below the minimum frees the whole table from the fee. In
        // mode 9 each chair is tested by its own deposit further down.
        if (smallest < m_StartArgs.nLeastFeeDeposit)
            return 0;
    }
    int32_t total = 0;
    for (int32_t c = 0; c < m_nChairCount; ++c) {
        int32_t fee = 0;
        if (m_StartArgs.nFeeMode == 7) {
            fee = source[c] < m_StartArgs.nFixedFee ? source[c] : m_StartArgs.nFixedFee;
        } else {
            int32_t base = m_StartArgs.nFeeMode == 8 ? smallest : source[c];
            if (base >= m_StartArgs.nLeastFeeDeposit) {
                fee = static_cast<int32_t>(std::ceil(m_StartArgs.nFeePer10000 * static_cast<double>(base) * 0.0001));
                if (fee > source[c])
                    fee = source[c];
            }
        }
        if (fee < 0)
            fee = 0;
        rest[c] = source[c] - fee;
        // Unlike TakeTableFee, this overwrites the fee entry. An empty chair with a deposit of 0
        // gets a fee of 0 here.
        fees[c] = fee;
        total += fee;
    }
    return total;
}

int32_t CGameTable::GetFeeCapFactor() { return 5; }

int32_t CGameTable::ClearIfNoGain(int32_t* a, int32_t* b, int32_t x)
{
    // Differences after fees plus the fees must not be positive, or the round would create
    // deposits. Differences of 90 and -110 with fees of 20 sum to 0 and stay; 90 and -80 with fees
    // of 10 sum to 20, so differences and fees are all cleared.
    if (SumOverChairs(a) + x > 0) {
        for (int32_t c = 0; c < m_nChairCount; ++c)
            a[c] = b[c] = 0;
        return 0;
    }
    return 1;
}

// Here x is the deposit and y the difference. With a deposit of 100, a difference of -150 becomes
// -100 and the answer is FALSE.
BOOL CGameTable::ClampToDeposit(int32_t x, int32_t* y)
{
    if (*y + x < 0) {
        *y = -x;
        return FALSE;
    }
    return TRUE;
}

// The counterpart of ClearIfNoGain for one player: a positive sum means he would gain before the
// fee, and then both values are dropped.
BOOL CGameTable::ClearIfNoSum(int32_t* a, int32_t* b)
{
    if (*a + *b >= 1) {
        *a = 0;
        *b = 0;
        return FALSE;
    }
    return TRUE;
}

// Losses are negative numbers here, so a limit is applied by raising the value. A loss of -300
// with a deposit of 200 becomes -200, a maximum of 150 makes it -150, and 10 percent then gives a
// fee of 15. For an empty chair feeOut is not written.
int32_t CGameTable::ComputeLoss(int32_t chair, int32_t multiplier, int32_t* feeOut)
{
    CGamePlayer* p = GetPlayerAt(chair);
    if (p == nullptr)
        return 0;
    int32_t loss = m_nBaseDeposit * multiplier;
    if (loss < -p->nDeposit)
        loss = -p->nDeposit;
    if (m_StartArgs.nMaxLoss > 0 && loss < -m_StartArgs.nMaxLoss)
        loss = -m_StartArgs.nMaxLoss;
    if (feeOut != nullptr)
        *feeOut = -(m_StartArgs.nLossFeePercent * loss) / 100;
    return loss;
}

int32_t CGameTable::SplitAmongOpponents(int32_t a, int32_t b, int32_t amount)
{
    if (a == b || !ValidateChair(b))
        return 0;
    int32_t opponents = CountOtherTeamMembers(m_nTeam[b]);
    if (opponents == 0)
        return 0; // nobody to share with
    int32_t share = amount / opponents;
    // One chosen opponent takes the remainder, so the shares add up to the amount. For 10 among
    // three opponents, two get 3 and that one gets 4.
    if (amount % opponents != 0 && FindOpponentBefore(b, m_nTeam[b]) == a)
        share += amount % opponents;
    return share;
}

BOOL CGameTable::IsWinAboveThreshold(int32_t, const GameResult* result)
{
    // Both the option and a nonzero threshold are needed; otherwise a threshold of 0 would be met
    // by a chair that merely breaks even.
    if ((m_dwOptions & TO_WIN_THRESHOLD) == 0 || m_StartArgs.nWinThreshold == 0)
        return FALSE;
    for (int32_t c = 0; c < m_nChairCount; ++c) {
        if (result->nDepositDiffs[c] >= m_StartArgs.nWinThreshold)
            return TRUE;
    }
    return FALSE;
}

//---- Applying a result ----

void CGameTable::ApplyResult(GameResult* result, int32_t)
{
    for (int32_t c = 0; c < m_nChairCount; ++c) {
        CGamePlayer* p = m_pPlayers[c];
        if (p == nullptr || p->bAbsent != 0)
            continue;
        // The new values are computed from the old ones in the result, not from the player's
        // current ones, so applying the same result again changes nothing.
        p->nScore = result->nOldScores[c] + result->nScoreDiffs[c];
        p->nLevel = result->nNewLevels[c];
        if (DepositRulesOn()) {
            int32_t deposit = result->nOldDeposits[c] + result->nDepositDiffs[c];
            p->nDeposit = deposit > 0 ? deposit : 0;
        }
    }
}

void CGameTable::ClearResultGains(GameResult* result, int32_t)
{
    for (int32_t c = 0; c < m_nChairCount; ++c) {
        if (m_pPlayers[c] == nullptr)
            continue;
        result->nScoreDiffs[c] = 0;
        result->nDepositDiffs[c] = 0;
        // Since the score does not change, the result must show the level the player already has,
        // not the one BuildGameResult computed.
        result->nNewLevels[c] = m_pPlayers[c]->nLevel;
    }
}

void CGameTable::FillLevelTitles(GameResult* result, int32_t, const LevelTitleMap* titles)
{
    if (AnyRoomFlag1())
        return;
    for (int32_t c = 0; c < m_nChairCount; ++c)
        CopyTitle(result->szLevelTitles[c], sizeof(result->szLevelTitles[c]), titles, result->nNewLevels[c]);
}

void CGameTable::SetResultBaseScore(GameResult* result, int32_t, int32_t)
{
    // Recomputes the deposit unit from the deposits as they now stand. FinishGame therefore calls
    // this after ApplyResult, and the unit can differ from nBaseDeposit, which the game was played
    // with.
    result->nDepositUnit = GetBaseDeposit(m_StartArgs.nDepositMultiplier);
}

// With clear set, the players stay unchanged and the result reports no gains. Titles come after
// either branch because both can settle the levels they are looked up by.
BOOL CGameTable::FinishGame(GameResult* result, int32_t b, int32_t c, BOOL clear, const LevelTitleMap* titles)
{
    BuildGameResult(result, b, c);
    if (clear)
        ClearResultGains(result, b);
    else
        ApplyResult(result, b);
    FillLevelTitles(result, b, titles);
    SetResultBaseScore(result, b, c);
    return TRUE;
}

//---- Notices ----

void CGameTable::FillPlayerResult(const GameResult* result, int32_t chair, int32_t seconds, int32_t minutes,
                                  PlayerResult* out)
{
    // This wipes nExtra too, which is why both callers save it and put it back. They also make
    // sure the chair is occupied, as the next line reads the player directly.
    memset(out, 0, sizeof(*out));
    out->nUserID = m_pPlayers[chair]->nUserID;
    out->nRoomID = m_nRoomID;
    out->nTableNO = m_nTableNO;
    out->nChairNO = chair;
    out->nBaseScore = result->nBaseScore;
    out->nBaseDeposit = result->nBaseDeposit;
    out->nOldScore = result->nOldScores[chair];
    out->nOldDeposit = result->nOldDeposits[chair];
    out->nMinutes = minutes;
    out->nSeconds = seconds;
    out->nOne = 1;
    // Win and loss follow the score difference, not the deposit, and a draw leaves both at 0.
    out->bWin = result->nScoreDiffs[chair] > 0 ? 1 : 0;
    out->bLoss = result->nScoreDiffs[chair] < 0 ? 1 : 0;
    out->nScoreDiff = result->nScoreDiffs[chair];
    out->nDepositDiff = result->nDepositDiffs[chair];
    out->nNewLevel = result->nNewLevels[chair];
    memcpy(out->szTitle, result->szLevelTitles[chair], sizeof(out->szTitle));
    out->nFee = result->nFees[chair];
}

// Records are placed by chair number. The record of an empty chair is not touched, so it keeps
// what the caller prepared.
void CGameTable::BuildPlayerResults(const GameResult* result, PlayerResult* out)
{
    int32_t seconds = 0, minutes = 0;
    GetElapsedTime(&seconds, &minutes);
    for (int32_t c = 0; c < m_nChairCount; ++c) {
        if (m_pPlayers[c] == nullptr)
            continue;
        int32_t extra = out[c].nExtra;
        FillPlayerResult(result, c, seconds, minutes, &out[c]);
        out[c].nExtra = extra;
    }
}

// Packs the records without gaps: if only chairs 0 and 2 are active, they fill records 0 and 1 and
// the result is 2.
int32_t CGameTable::BuildActivePlayerResults(const GameResult* result, PlayerResult* out)
{
    int32_t seconds = 0, minutes = 0;
    GetElapsedTime(&seconds, &minutes);
    int32_t n = 0;
    for (int32_t c = 0; c < m_nChairCount; ++c) {
        if (m_pPlayers[c] == nullptr || m_pPlayers[c]->bAbsent != 0)
            continue;
        int32_t extra = out[n].nExtra;
        FillPlayerResult(result, c, seconds, minutes, &out[n]);
        out[n++].nExtra = extra;
    }
    return n;
}

void CGameTable::BuildEndNotice(GameResult* result, int32_t b, int32_t, int32_t extra, NoticeHeader* header,
                                PlayerResult* records)
{
    memset(header, 0, sizeof(*header));
    header->nRecordCount = m_nChairCount;
    header->nRoomID = m_nRoomID;
    header->nExtra = extra;
    header->dwResetTick = m_dwResetTick;
    if (HasOptionOrUserFlag100000())
        header->dwFlags |= 0x1;
    if (IsWinAboveThreshold(b, result))
        header->dwFlags |= 0x2;
    // The room and the extra value are set for all chairs first, so that records of empty chairs
    // carry them as well. BuildPlayerResults then preserves nExtra in the records it fills.
    for (int32_t c = 0; c < m_nChairCount; ++c) {
        records[c].nRoomID = m_nRoomID;
        records[c].nExtra = extra;
    }
    BuildPlayerResults(result, records);
}

int32_t CGameTable::BuildAllLeaveNotice(GameResult* result, int32_t extra, NoticeHeader* header, PlayerResult* records)
{
    memset(header, 0, sizeof(*header));
    DWORD presentFlags[TABLE_CHAIR_MAX];
    int32_t present = 0;
    for (int32_t c = 0; c < m_nChairCount; ++c) {
        // This must stay the same test as in BuildActivePlayerResults, so that nRecordCount and
        // the prepared nExtra values match the records filled there.
        if (m_pPlayers[c] != nullptr && m_pPlayers[c]->bAbsent == 0) {
            presentFlags[present] = m_dwUserFlags[c];
            records[present].nRoomID = m_nRoomID;
            records[present].nExtra = extra;
            ++present;
        }
    }
    header->nRecordCount = present;
    header->nRoomID = m_nRoomID;
    header->nExtra = extra;
    header->dwResetTick = m_dwResetTick;
    if (AllHaveMask4(presentFlags, present))
        header->dwFlags |= 0x1;
    if (m_nLeaveFlags != 0)
        header->dwFlags |= 0x200;
    return BuildActivePlayerResults(result, records);
}

BOOL CGameTable::SettleLeavingPlayer(LeaveRecord* record, int32_t, int32_t chair, BOOL keep,
                                     const LevelTitleMap* titles)
{
    CGamePlayer* p = GetPlayerAt(chair);
    if (p == nullptr)
        return FALSE;
    // Both differences start at 0 and no play result is added here, so the fee alone can change
    // the deposit.
    memset(record, 0, sizeof(*record));
    record->nUserID = p->nUserID;
    record->nChairNO = chair;
    record->nBoutCount = m_nBoutCount;
    record->nBaseScore = m_nBaseScore;
    record->nBaseDeposit = m_nBaseDeposit;
    record->nScore = p->nScore;
    record->nDeposit = p->nDeposit;
    if (DepositRulesOn() && m_nBaseDeposit != 0) {
        if (IsWinFeeMode(m_StartArgs.nFeeMode)) {
            // With a deposit of 500 and a fixed fee of 30 in mode 7, remaining becomes 470, the
            // difference of 0 needs no clamping, and taking off the fee gives -30.
            int32_t remaining = p->nDeposit;
            record->nFee = TakeWinFeeOne(chair, &remaining);
            ClampToDeposit(remaining, &record->nDepositDiff);
            record->nDepositDiff -= record->nFee;
        } else {
            ClampToDeposit(p->nDeposit, &record->nDepositDiff);
            record->nFee = TakeTableFeeOne(chair, &record->nDepositDiff);
        }
        ClearIfNoSum(&record->nDepositDiff, &record->nFee);
    }
    record->nNewLevel = ScoreToLevel(p->nScore + record->nScoreDiff, m_nLevelFactor);
    // With keep set, the player is left as he is and the record shows his present level with no
    // differences. Otherwise the record is applied to him at once.
    if (keep) {
        record->nScoreDiff = 0;
        record->nDepositDiff = 0;
        record->nNewLevel = p->nLevel;
    } else {
        p->nScore += record->nScoreDiff;
        p->nLevel = record->nNewLevel;
        if (DepositRulesOn()) {
            int32_t deposit = p->nDeposit + record->nDepositDiff;
            p->nDeposit = deposit > 0 ? deposit : 0;
        }
    }
    if (!AnyRoomFlag1())
        CopyTitle(record->szTitle, sizeof(record->szTitle), titles, record->nNewLevel);
    return TRUE;
}

// The old values come from the record and not from the player, whose score and deposit may already
// have been changed by SettleLeavingPlayer.
void CGameTable::BuildLeaveNotice(const LeaveRecord* record, NoticeHeader* header, PlayerResult* out)
{
    memset(header, 0, sizeof(*header));
    header->nRecordCount = 1;
    header->nRoomID = m_nRoomID;
    header->dwResetTick = m_dwResetTick;
    int32_t seconds = 0, minutes = 0;
    GetElapsedTime(&seconds, &minutes);
    memset(out, 0, sizeof(*out));
    out->nUserID = record->nUserID;
    out->nRoomID = m_nRoomID;
    out->nTableNO = m_nTableNO;
    out->nChairNO = record->nChairNO;
    out->nBaseScore = record->nBaseScore;
    out->nBaseDeposit = record->nBaseDeposit;
    out->nOldScore = record->nScore;
    out->nOldDeposit = record->nDeposit;
    out->nMinutes = minutes;
    out->nSeconds = seconds;
    out->nOne = 1;
    // Leaving counts as a loss whatever the score difference is.
    out->bLoss = 1;
    out->nScoreDiff = record->nScoreDiff;
    out->nDepositDiff = record->nDepositDiff;
    out->nNewLevel = record->nNewLevel;
    memcpy(out->szTitle, record->szTitle, sizeof(out->szTitle));
    out->nFee = record->nFee;
}

// Expects one record per chair, as BuildPlayerResults lays them out. The packed list of
// BuildActivePlayerResults can be shorter than the number read here.
void CGameTable::AddPlayedMinutes(const PlayerResult* records)
{
    for (int32_t i = 0; i < m_nChairCount; ++i)
        AddPlayedMinutesOne(&records[i]);
}

void CGameTable::AddPlayedMinutesOne(const PlayerResult* record)
{
    CGamePlayer* p = GetPlayerAt(record->nChairNO);
    if (p != nullptr)
        p->nMinutes += record->nMinutes;
}

BOOL CGameTable::FillReadyList(ReadyList* record, const LevelTitleMap* titles)
{
    // All chairs are checked before anything is written, so a refusal leaves the record unchanged.
    for (int32_t c = 0; c < m_nChairCount; ++c) {
        if ((m_dwChairFlags[c] & CF_READY) == 0 || m_pPlayers[c] == nullptr)
            return FALSE;
    }
    record->nChairCount = m_nChairCount;
    for (int32_t c = 0; c < m_nChairCount; ++c) {
        ReadyEntry& e = record->entries[c];
        CGamePlayer* p = m_pPlayers[c];
        e.nUserID = p->nUserID;
        e.nChairNO = c;
        e.nScore = p->nScore;
        e.nDeposit = p->nDeposit;
        e.nLevel = p->nLevel;
        CopyTitle(e.szTitle, sizeof(e.szTitle), titles, p->nLevel);
    }
    return TRUE;
}

// Does nothing in rooms that do not use snapshots. A chair that is skipped, being empty or absent
// without all set, keeps its earlier snapshot.
void CGameTable::SnapshotPlayers(BOOL all)
{
    if (!AnyRoomFlag1000())
        return;
    for (int32_t c = 0; c < m_nChairCount; ++c) {
        CGamePlayer* p = m_pPlayers[c];
        if (p == nullptr || (!all && p->bAbsent != 0))
            continue;
        // The values are matched by position, so their order must follow the field order of
        // PlayerSnapshot.
        m_Snapshots[c] = PlayerSnapshot{p->nUserID, p->dwFlags,  p->nChairNO, p->bWatcher, p->bAbsent,
                                        p->nScore,  p->nDeposit, p->nLevel,   p->nMinutes, p->nBouts};
    }
}

void CGameTable::SnapshotPlayer(BOOL all, int32_t chair)
{
    CGamePlayer* p = GetPlayerAt(chair);
    if (!AnyRoomFlag1000() || p == nullptr || (!all && p->bAbsent != 0))
        return;
    // Only score and deposit are refreshed; the user and the other fields stay as SnapshotPlayers
    // left them.
    m_Snapshots[chair].nScore = p->nScore;
    m_Snapshots[chair].nDeposit = p->nDeposit;
}

BOOL CGameTable::FinishStoredGame(const int32_t* record, int32_t recordCount)
{
    constexpr size_t ENTRY_WORDS = 29;
    // One entry per chair is required, and the stored words must be enough for a whole GameResult,
    // because the copy below reads that many bytes.
    if (record == nullptr || recordCount != m_nChairCount ||
        m_StoredResult.size() * sizeof(int32_t) < sizeof(GameResult))
        return FALSE;
    GameResult result;
    memcpy(&result, m_StoredResult.data(), sizeof(result));
    for (int32_t c = 0; c < m_nChairCount; ++c) {
        // The entry ends at word 28: its fee word lies outside it and is not read.
        const int32_t* entry = record + ENTRY_WORDS * static_cast<size_t>(c);
        // Entries follow each other every 29 words. For chair 2 the entry starts at word 58, so
        // its old score is word 73.
        result.nOldScores[c] = entry[15];
        result.nOldDeposits[c] = entry[16];
        result.nScoreDiffs[c] = entry[24];
        result.nDepositDiffs[c] = entry[25];
        result.nNewLevels[c] = entry[26];
        result.nFees[c] = 0;
    }
    // The players receive the levels given in the record. The levels kept in the stored result are
    // recomputed from the scores afterwards.
    ApplyResult(&result, 0);
    result.dwFlags |= GetResultFlagsA(&result, 0) | GetResultFlagsB(&result, 0);
    SetResultBaseScore(&result, 0, 0);
    ComputeNewLevels(result.nOldScores, result.nScoreDiffs, result.nNewLevels);
    // Without a title map CopyTitle returns at once, so the titles already in the stored result
    // remain.
    FillLevelTitles(&result, 0, nullptr);
    memcpy(m_StoredResult.data(), &result, sizeof(result));
    return TRUE;
}

int32_t CGameTable::FillTableState(void* buffer, int32_t size)
{
    if (buffer == nullptr || size < 1)
        return 0;
    memset(buffer, 0, static_cast<size_t>(size));
    // A buffer too small for the state is returned zeroed, still with its full size as the result,
    // so the return value does not tell whether the state was written.
    if (static_cast<size_t>(size) < sizeof(TableStateBase))
        return size;
    // Filling a local state and copying it as bytes puts no demand on the alignment of buffer.
    // Bytes beyond the state stay zero.
    TableStateBase state{};
    state.nRoomID = m_nRoomID;
    state.nTableNO = m_nTableNO;
    state.nChairCount = m_nChairCount;
    state.nBaseScore = m_nBaseScore;
    state.nBaseDeposit = m_nBaseDeposit;
    memcpy(state.dwChairFlags, m_dwChairFlags, sizeof(state.dwChairFlags));
    state.nBoutCount = m_nBoutCount;
    state.nKickTime = GetKickTime();
    memcpy(buffer, &state, sizeof(state));
    return size;
}
