// Combination tests and hand searches of the card layer. A search finds, in the
// cards it is given, the lowest combination of its type that beats the one in
// `unite`; a test recognises a thrown set as the type by searching it from zero.
#include <algorithm>
#include <cstring>
#include <vector>

#include "rules/CardGameTable.h"

namespace {

constexpr int32_t SERIES_FIRST_RANK = 2; // face 3: series never hold a 2
constexpr int32_t RANK_ACE = 13;

// Up to four cards the value is the bare order; each further card adds 10000. Six cards of order 5
// give 20005, so a larger group of five or more outranks a smaller one as long as orders stay
// below 10000.
int32_t GroupValue(int32_t order, int32_t k) { return order + (k > 4 ? 10000 * (k - 4) : 0); }

// The comparison is unsigned, so a negative number counts as very large: nothing is above a bar of
// -1. Equal values are not above, so a search has to improve strictly on the bar.
BOOL Above(int32_t value, int32_t bar)
{
    return static_cast<uint32_t>(value) > static_cast<uint32_t>(bar) ? TRUE : FALSE;
}

int32_t Missing(int32_t have, int32_t need) { return have < need ? need - have : 0; }

} // namespace

// Adds to `counts` without clearing it, so the caller zeroes it first or accumulates over several
// calls. The scan ends at the first negative id, and `counts` needs RANK_COUNTERS entries whatever
// `n` is.
int32_t CountCardRanks(const int32_t* ids, int32_t n, int32_t* counts, int32_t extra)
{
    int32_t counted = 0;
    for (int32_t i = 0; i < n && ids[i] >= 0; ++i) {
        int32_t rank = GetCardRank(ids[i], extra);
        if (rank < 0 || rank >= RANK_COUNTERS)
            continue; // a replaced rank function may answer outside the counters
        ++counts[rank];
        ++counted;
    }
    return counted;
}

// Overwrites the old combination, including the value a search still has to beat, so searches read
// their bar and settle their choice before calling it. The ids become -1 because MoveRankCards
// starts writing at the first -1.
void CCardGameTable::StartUnite(CardUnite* unite, DWORD type, DWORD mask, int32_t value, int32_t count)
{
    unite->dwType = type;
    unite->dwBeatMask = mask;
    unite->nValue = value;
    unite->nCardCount = count;
    FillMinusOne(unite->nCardIDs, UNITE_CARD_MAX);
}

// The pool is a working copy of the searched cards. A card taken becomes -1 there, so later calls
// for the same combination cannot take it twice. A shortfall is not reported; the caller must have
// checked the counters first.
void CCardGameTable::TakeRankCards(CardUnite* unite, std::vector<int32_t>& pool, int32_t rank, int32_t k, int32_t suit)
{
    MoveRankCards(unite->nCardIDs, UNITE_CARD_MAX, pool.data(), static_cast<int32_t>(pool.size()), rank, k, suit);
}

//---- Group choices over rank counters ----

int32_t CCardGameTable::FindRankGroup(const int32_t* counts, int32_t length, int32_t k, int32_t special, int32_t bar)
{
    int32_t bestRank = -1, bestValue = 0;
    for (int32_t r = 0; r < length; ++r) {
        // A group needs at least one natural card of its rank, and special cards only fill the
        // gap. With k = 3, one natural and two special cards qualify; three special cards without
        // a natural one do not.
        if (counts[r] <= 0 || counts[r] + special < k)
            continue;
        int32_t value = GroupValue(RankOrder(r), k);
        if (Above(value, bar) && (bestRank == -1 || value < bestValue)) {
            bestRank = r;
            bestValue = value;
        }
    }
    return bestRank;
}

int32_t CCardGameTable::FindHighestGroup(const int32_t* counts, int32_t length, int32_t k, int32_t special)
{
    int32_t bestRank = -1, bestOrder = 0;
    for (int32_t r = 0; r < length; ++r) {
        if (counts[r] <= 0 || counts[r] + special < k)
            continue;
        int32_t order = RankOrder(r);
        if (bestRank == -1 || order > bestOrder) {
            bestRank = r;
            bestOrder = order;
        }
    }
    return bestRank;
}

// Deducts the group it finds, so repeated calls yield the next highest one. Natural cards go
// first: with k = 3, two natural and two special cards, the rank drops to 0 and one special card
// is left. When no rank qualifies, nothing changes.
int32_t CCardGameTable::TakeHighestGroup(int32_t* counts, int32_t length, int32_t k, int32_t* special)
{
    int32_t r = FindHighestGroup(counts, length, k, *special);
    if (r < 0)
        return -1;
    if (counts[r] >= k) {
        counts[r] -= k;
    } else {
        *special -= k - counts[r];
        counts[r] = 0;
    }
    return r;
}

// Tries each rank as the triple with each other rank as the pair and keeps the lowest value above
// the bar. Special cards are one shared supply, so those spent on the triple are gone for the
// pair. The counters are altered during the scan and restored before the next rank.
BOOL CCardGameTable::FindThreeWithPairRanks(int32_t* counts, int32_t length, int32_t k3, int32_t k2, int32_t special,
                                            int32_t bar, int32_t* three, int32_t* pair)
{
    *three = -1;
    *pair = -1;
    int32_t bestValue = 0;
    for (int32_t r = 0; r < length; ++r) {
        if (counts[r] <= 0 || counts[r] + special < k3)
            continue;
        int32_t saved = counts[r];
        int32_t left = special - Missing(counts[r], k3);
        counts[r] = counts[r] > k3 ? counts[r] - k3 : 0;
        for (int32_t r2 = 0; r2 < length; ++r2) {
            if (r2 == r || counts[r2] <= 0 || counts[r2] + left < k2)
                continue;
            // The triple dominates: orders 5 and 9 give 50009, orders 6 and 2 give 60002.
            // FindThreeWithPair repeats this formula for the stored value, so both have to change
            // together.
            int32_t value = RankOrder(r) * 10000 + RankOrder(r2);
            if (Above(value, bar) && (*three == -1 || value < bestValue)) {
                *three = r;
                *pair = r2;
                bestValue = value;
            }
        }
        counts[r] = saved;
    }
    return *three != -1 ? TRUE : FALSE;
}

// Compares signed, unlike the group searches, so a bar of -1 admits orders from 0 upwards. Returns
// -1 when no held rank lies above the bar.
int32_t CCardGameTable::FindLowestRankAbove(const int32_t* counts, int32_t length, int32_t bar)
{
    int32_t bestRank = -1, bestOrder = 0;
    for (int32_t r = 0; r < length; ++r) {
        if (counts[r] <= 0)
            continue;
        int32_t order = RankOrder(r);
        if (order > bar && (bestRank == -1 || order < bestOrder)) {
            bestRank = r;
            bestOrder = order;
        }
    }
    return bestRank;
}

// Moves natural cards of the rank first, then special ones, and marks each source entry it takes
// as -1. The result falls below k when cards or room run out, and the cards moved by then stay
// moved.
int32_t CCardGameTable::MoveRankCards(int32_t* dest, int32_t destLength, int32_t* src, int32_t srcLength, int32_t rank,
                                      int32_t k, int32_t suit)
{
    // Occupied slots must form an unbroken run from the front; writing starts at the first gap and
    // would run over entries behind it.
    int32_t start = 0;
    while (start < destLength && dest[start] != -1)
        ++start;
    int32_t room = destLength - start;
    int32_t want = k < room ? k : room;
    int32_t moved = 0;
    for (int32_t i = 0; i < srcLength && moved < want; ++i) {
        int32_t id = src[i];
        if (id < 0 || id >= m_nTotalCards || IsSpecialCard(id) || GetCardRank(id, 0) != rank)
            continue;
        if (suit != -1 && GetCardSuit(id, 0) != suit)
            continue;
        dest[start + moved++] = id;
        src[i] = -1;
    }
    // Special cards only cover what the first pass left short, and their own rank and suit are not
    // checked.
    for (int32_t i = 0; i < srcLength && moved < want; ++i) {
        int32_t id = src[i];
        if (id < 0 || id >= m_nTotalCards || !IsSpecialCard(id))
            continue;
        dest[start + moved++] = id;
        src[i] = -1;
    }
    if (moved == k)
        std::sort(dest + start, dest + start + moved);
    return moved;
}

//---- Tests ----

BOOL CCardGameTable::RunTest(const int32_t* ids, int32_t n, UniteDetails* details, int32_t size, BOOL repeat,
                             Search search)
{
    if (n < 1 || details->nUniteCount < 0 || details->nUniteCount >= UNITE_DETAILS_MAX)
        return FALSE;
    int32_t counts[RANK_COUNTERS] = {};
    int32_t special = 0;
    GetRankCounts(ids, n, counts, RANK_COUNTERS, &special);
    CardUnite* slot = &details->uniteCards[details->nUniteCount];
    // A zeroed slot gives the search a bar of 0. It is not counted until the search succeeds, so a
    // failed test leaves nUniteCount alone and the next test reuses the slot.
    memset(slot, 0, sizeof(*slot));
    if (!(this->*search)(ids, n, counts, RANK_COUNTERS, special, slot, size))
        return FALSE;
    ++details->nUniteCount;
    // Each success raises the slot's value, which is the bar of the next pass, so the loop ends on
    // the strongest reading. Ranks 3 to 6 with one special card first match the series from rank 2
    // (102), then the one from rank 3 (103). This relies on searches leaving the slot untouched
    // when they fail.
    while (repeat && (this->*search)(ids, n, counts, RANK_COUNTERS, special, slot, size)) {
    }
    return TRUE;
}

BOOL CCardGameTable::IsSingle(const int32_t* ids, int32_t n, int32_t count, UniteDetails* details)
{
    if (n < 1 || count != 1 || details->nUniteCount < 0 || details->nUniteCount >= UNITE_DETAILS_MAX)
        return FALSE;
    // The card has to sit in the first slot, since FindSingle stops at the first -1.
    if (ids[0] < 0 || ids[0] >= m_nTotalCards)
        return FALSE;
    CardUnite* slot = &details->uniteCards[details->nUniteCount];
    memset(slot, 0, sizeof(*slot));
    if (!FindSingle(ids, n, slot))
        return FALSE;
    ++details->nUniteCount;
    return TRUE;
}

// `count` is the number of valid cards. Fixing it to the size of the combination forces the search
// to use them all; without it, any set containing a pair would pass. The other tests built on
// RunTest tie the count to the size in the same way.
BOOL CCardGameTable::IsPair(const int32_t* ids, int32_t n, int32_t count, UniteDetails* details)
{
    return count == 2 && RunTest(ids, n, details, 0, TRUE, &CCardGameTable::SearchPair) ? TRUE : FALSE;
}

BOOL CCardGameTable::IsThree(const int32_t* ids, int32_t n, int32_t count, UniteDetails* details)
{
    return count == 3 && RunTest(ids, n, details, 0, FALSE, &CCardGameTable::SearchThree) ? TRUE : FALSE;
}

// The count is also the wanted size, so all cards must form one group. With two decks, 4 to 8
// cards are accepted.
BOOL CCardGameTable::IsBomb(const int32_t* ids, int32_t n, int32_t count, UniteDetails* details)
{
    if (count < 4 || count > 4 * m_nDecks)
        return FALSE;
    return RunTest(ids, n, details, count, FALSE, &CCardGameTable::FindBomb);
}

BOOL CCardGameTable::IsLongBomb(const int32_t* ids, int32_t n, int32_t count, UniteDetails* details)
{
    if (count < 6 || count > 8)
        return FALSE;
    return RunTest(ids, n, details, count, FALSE, &CCardGameTable::FindLongBomb);
}

BOOL CCardGameTable::IsThreeWithPair(const int32_t* ids, int32_t n, int32_t count, UniteDetails* details)
{
    return count == 5 && RunTest(ids, n, details, 0, TRUE, &CCardGameTable::SearchThreeWithPair) ? TRUE : FALSE;
}

BOOL CCardGameTable::IsSeriesOfFive(const int32_t* ids, int32_t n, int32_t count, UniteDetails* details)
{
    return count == 5 && RunTest(ids, n, details, 5, TRUE, &CCardGameTable::FindSeriesOfFive) ? TRUE : FALSE;
}

// Eight cards ask for a run of four ranks. Odd counts are refused first so that the division is
// exact, and four cards is the least because FindSeries needs two ranks.
BOOL CCardGameTable::IsPairSeries(const int32_t* ids, int32_t n, int32_t count, UniteDetails* details)
{
    if (count < 4 || count % 2 != 0)
        return FALSE;
    return RunTest(ids, n, details, count / 2, FALSE, &CCardGameTable::FindPairSeries);
}

BOOL CCardGameTable::IsThreeSeries(const int32_t* ids, int32_t n, int32_t count, UniteDetails* details)
{
    if (count < 6 || count % 3 != 0)
        return FALSE;
    return RunTest(ids, n, details, count / 3, FALSE, &CCardGameTable::FindThreeSeries);
}

BOOL CCardGameTable::IsThreeWithPairSeries(const int32_t* ids, int32_t n, int32_t count, UniteDetails* details)
{
    if (count < 10 || count % 5 != 0)
        return FALSE;
    return RunTest(ids, n, details, count / 5, FALSE, &CCardGameTable::FindThreeWithPairSeries);
}

BOOL CCardGameTable::IsStraightFlush(const int32_t* ids, int32_t n, int32_t count, UniteDetails* details)
{
    return count == 5 && RunTest(ids, n, details, 5, TRUE, &CCardGameTable::FindStraightFlush) ? TRUE : FALSE;
}

BOOL CCardGameTable::IsFourJokers(const int32_t* ids, int32_t n, int32_t count, UniteDetails* details)
{
    return count == 4 && RunTest(ids, n, details, 0, FALSE, &CCardGameTable::SearchFourJokers) ? TRUE : FALSE;
}

BOOL CCardGameTable::AppendAnyCards(const int32_t* ids, int32_t n, int32_t count, UniteDetails* details)
{
    if (details->nUniteCount < 0 || details->nUniteCount >= UNITE_DETAILS_MAX)
        return FALSE;
    if (count < 0)
        count = 0;
    // The copy stops at the smallest of the three limits, so neither array is overrun, and slots
    // behind it keep the -1 from StartUnite.
    int32_t copy = std::min({count, n, UNITE_CARD_MAX});
    CardUnite* slot = &details->uniteCards[details->nUniteCount++];
    StartUnite(slot, UT_ANY_CARDS, UT_MASK_WITH_JOKERS, 1, count);
    for (int32_t i = 0; i < copy; ++i)
        slot->nCardIDs[i] = ids[i];
    return TRUE;
}

//---- Searches ----

BOOL CCardGameTable::FindSingle(const int32_t* ids, int32_t n, CardUnite* unite)
{
    int32_t best = -1, bestOrder = 0;
    for (int32_t i = 0; i < n && ids[i] != -1; ++i) {
        if (ids[i] < 0 || ids[i] >= m_nTotalCards)
            continue;
        int32_t order = GetCardOrder(ids[i], GetLevelRank(), static_cast<int32_t>(m_dwOptions));
        // The bar is the stored value whatever type `unite` holds. On equal orders the card listed
        // first is kept.
        if (Above(order, unite->nValue) && (best == -1 || order < bestOrder)) {
            best = ids[i];
            bestOrder = order;
        }
    }
    if (best == -1)
        return FALSE;
    StartUnite(unite, UT_SINGLE, UT_SINGLE, bestOrder, 1);
    unite->nCardIDs[0] = best;
    return TRUE;
}

// Common body of the pair, triple and bomb searches. The bar is a parameter because the bomb
// searches replace it with 0 when `unite` holds another type, while pairs and triples pass the
// stored value as it is.
BOOL CCardGameTable::FindGroup(const int32_t* ids, int32_t n, const int32_t* counts, int32_t length, int32_t special,
                               CardUnite* unite, int32_t k, int32_t bar, DWORD type, DWORD mask)
{
    int32_t r = FindRankGroup(counts, length, k, special, bar);
    if (r < 0)
        return FALSE;
    std::vector<int32_t> pool(ids, ids + n);
    StartUnite(unite, type, mask, GroupValue(RankOrder(r), k), k);
    TakeRankCards(unite, pool, r, k, -1);
    return TRUE;
}

BOOL CCardGameTable::FindPair(const int32_t* ids, int32_t n, int32_t* counts, int32_t length, int32_t special,
                              CardUnite* unite)
{
    return FindGroup(ids, n, counts, length, special, unite, 2, unite->nValue, UT_PAIR, UT_PAIR);
}

BOOL CCardGameTable::SearchPair(const int32_t* ids, int32_t n, int32_t* counts, int32_t length, int32_t special,
                                CardUnite* unite, int32_t)
{
    return FindPair(ids, n, counts, length, special, unite);
}

BOOL CCardGameTable::FindThree(const int32_t* ids, int32_t n, int32_t* counts, int32_t length, int32_t special,
                               CardUnite* unite)
{
    return FindGroup(ids, n, counts, length, special, unite, 3, unite->nValue, UT_THREE, UT_THREE);
}

BOOL CCardGameTable::SearchThree(const int32_t* ids, int32_t n, int32_t* counts, int32_t length, int32_t special,
                                 CardUnite* unite, int32_t)
{
    return FindThree(ids, n, counts, length, special, unite);
}

BOOL CCardGameTable::FindBomb(const int32_t* ids, int32_t n, int32_t* counts, int32_t length, int32_t special,
                              CardUnite* unite, int32_t size)
{
    int32_t bar = unite->dwType == UT_BOMB ? unite->nValue : 0;
    if (size != 0)
        return size >= 4 && FindGroup(ids, n, counts, length, special, unite, size, bar, UT_BOMB, UT_MASK_COMMON)
                   ? TRUE
                   : FALSE;
    // Sizes are tried upwards because the value grows with size. Against five cards of order 3
    // (10003), size 4 yields only a bare order and fails, and size 5 needs an order above 3.
    for (int32_t k = 4; k <= 4 * m_nDecks; ++k) {
        if (FindGroup(ids, n, counts, length, special, unite, k, bar, UT_BOMB, UT_MASK_COMMON))
            return TRUE;
    }
    return FALSE;
}

BOOL CCardGameTable::FindLongBomb(const int32_t* ids, int32_t n, int32_t* counts, int32_t length, int32_t special,
                                  CardUnite* unite, int32_t size)
{
    int32_t bar = unite->dwType == UT_LONG_BOMB ? unite->nValue : 0;
    if (size != 0)
        return size >= 4 && FindGroup(ids, n, counts, length, special, unite, size, bar, UT_LONG_BOMB, 0) ? TRUE
                                                                                                          : FALSE;
    for (int32_t k = 6; k <= 10; ++k) {
        if (FindGroup(ids, n, counts, length, special, unite, k, bar, UT_LONG_BOMB, 0))
            return TRUE;
    }
    return FALSE;
}

// The ranks are chosen against the old value before StartUnite replaces it. Both groups draw on
// one pool, so a special card used in the triple cannot reappear in the pair; the triple fills
// slots 0 to 2 and the pair slots 3 and 4.
BOOL CCardGameTable::FindThreeWithPair(const int32_t* ids, int32_t n, int32_t* counts, int32_t length, int32_t special,
                                       CardUnite* unite)
{
    int32_t three = -1, pair = -1;
    if (!FindThreeWithPairRanks(counts, length, 3, 2, special, unite->nValue, &three, &pair))
        return FALSE;
    std::vector<int32_t> pool(ids, ids + n);
    StartUnite(unite, UT_THREE_PAIR, UT_THREE_PAIR, RankOrder(three) * 10000 + RankOrder(pair), 5);
    TakeRankCards(unite, pool, three, 3, -1);
    TakeRankCards(unite, pool, pair, 2, -1);
    return TRUE;
}

BOOL CCardGameTable::SearchThreeWithPair(const int32_t* ids, int32_t n, int32_t* counts, int32_t length,
                                         int32_t special, CardUnite* unite, int32_t)
{
    return FindThreeWithPair(ids, n, counts, length, special, unite);
}

BOOL CCardGameTable::FindSeriesOfFive(const int32_t* ids, int32_t n, int32_t* counts, int32_t length, int32_t special,
                                      CardUnite* unite, int32_t size)
{
    if (size != 5 || length <= RANK_ACE)
        return FALSE;
    int32_t bar = 0;
    if (unite->dwType == UT_SERIES_FIVE) {
        if (unite->nCardCount != 5)
            return FALSE;
        bar = unite->nValue;
    }
    // Starts run from 2 to 9, the last covering ranks 9 to 13, with values 102 to 109. Values rise
    // with the start, so the first match is the lowest and the scan can stop there.
    for (int32_t start = SERIES_FIRST_RANK; start <= RANK_ACE - 4; ++start) {
        int32_t present = 0;
        for (int32_t r = start; r < start + 5; ++r)
            present += counts[r] > 0 ? 1 : 0;
        if (present + special < 5 || !Above(start + 100, bar))
            continue;
        std::vector<int32_t> pool(ids, ids + n);
        StartUnite(unite, UT_SERIES_FIVE, UT_SERIES_FIVE, start + 100, 5);
        for (int32_t r = start; r < start + 5; ++r)
            TakeRankCards(unite, pool, r, 1, -1);
        return TRUE;
    }
    return FALSE;
}

// Looks for `perRank` cards in each of `seriesLength` consecutive ranks. Unlike in FindRankGroup,
// a rank may be absent altogether if special cards cover it.
BOOL CCardGameTable::FindSeries(const int32_t* ids, int32_t n, const int32_t* counts, int32_t length, int32_t special,
                                CardUnite* unite, int32_t seriesLength, int32_t perRank, DWORD type)
{
    if (seriesLength < 2 || length <= RANK_ACE)
        return FALSE;
    int32_t bar = 0;
    if (unite->dwType == type) {
        // Within one type only sets of equal size compare, so a different count ends the search.
        // For another type the bar stays 0 and the lowest match will do.
        if (unite->nCardCount != perRank * seriesLength)
            return FALSE;
        bar = unite->nValue;
    }
    for (int32_t start = SERIES_FIRST_RANK; start <= RANK_ACE + 1 - seriesLength; ++start) {
        int32_t missing = 0;
        for (int32_t r = start; r < start + seriesLength; ++r)
            missing += Missing(counts[r], perRank);
        // Three ranks starting at rank 4 give 3004. The length is fixed during the scan, so the
        // first start that fits has the lowest value.
        int32_t value = start + 1000 * seriesLength;
        if (missing > special || !Above(value, bar))
            continue;
        std::vector<int32_t> pool(ids, ids + n);
        StartUnite(unite, type, type, value, perRank * seriesLength);
        for (int32_t r = start; r < start + seriesLength; ++r)
            TakeRankCards(unite, pool, r, perRank, -1);
        return TRUE;
    }
    return FALSE;
}

BOOL CCardGameTable::FindPairSeries(const int32_t* ids, int32_t n, int32_t* counts, int32_t length, int32_t special,
                                    CardUnite* unite, int32_t seriesLength)
{
    return FindSeries(ids, n, counts, length, special, unite, seriesLength, 2, UT_PAIR_SERIES);
}

BOOL CCardGameTable::FindThreeSeries(const int32_t* ids, int32_t n, int32_t* counts, int32_t length, int32_t special,
                                     CardUnite* unite, int32_t seriesLength)
{
    return FindSeries(ids, n, counts, length, special, unite, seriesLength, 3, UT_THREE_SERIES);
}

// Combines a run of L triples starting at rank s with a run of L pairs starting at rank p. The
// runs may overlap or lie apart, so every s is tried with every p and the lowest value above the
// bar is kept.
BOOL CCardGameTable::FindThreeWithPairSeries(const int32_t* ids, int32_t n, int32_t* counts, int32_t length,
                                             int32_t special, CardUnite* unite, int32_t seriesLength)
{
    const int32_t L = seriesLength;
    if (L < 2 || length <= RANK_ACE)
        return FALSE;
    int32_t bar = 0;
    if (unite->dwType == UT_THREE_PAIR_SERIES) {
        if (unite->nCardCount != 5 * L)
            return FALSE;
        bar = unite->nValue;
    }
    int32_t bestS = -1, bestP = -1, bestValue = 0;
    for (int32_t s = SERIES_FIRST_RANK; s <= RANK_ACE + 1 - L; ++s) {
        int32_t left[RANK_COUNTERS] = {};
        memcpy(left, counts, sizeof(int32_t) * static_cast<size_t>(std::min(length, RANK_COUNTERS)));
        int32_t missing = 0;
        for (int32_t r = s; r < s + L; ++r) {
            missing += Missing(left[r], 3);
            // Cards left over after the triple can still serve the pairs: five of a rank leave
            // two, enough for a pair of that same rank. The deduction is made on a copy because
            // the next start needs the full counters.
            left[r] = left[r] > 3 ? left[r] - 3 : 0;
        }
        if (missing > special)
            continue;
        for (int32_t p = SERIES_FIRST_RANK; p <= RANK_ACE + 1 - L; ++p) {
            int32_t total = missing;
            for (int32_t r = p; r < p + L; ++r)
                total += Missing(left[r], 2);
            // The triple start weighs more than the pair start: L = 2, s = 4 and p = 7 give 20407.
            int32_t value = 10000 * L + 100 * s + p;
            if (total <= special && Above(value, bar) && (bestS == -1 || value < bestValue)) {
                bestS = s;
                bestP = p;
                bestValue = value;
            }
        }
    }
    if (bestS == -1)
        return FALSE;
    std::vector<int32_t> pool(ids, ids + n);
    StartUnite(unite, UT_THREE_PAIR_SERIES, UT_THREE_PAIR_SERIES, bestValue, 5 * L);
    for (int32_t i = 0; i < L; ++i) {
        // Where the runs overlap, a rank is drawn on in two separate steps. It needs five cards in
        // all whichever step comes first, so the special cards counted in `total` still suffice.
        TakeRankCards(unite, pool, bestS + i, 3, -1);
        TakeRankCards(unite, pool, bestP + i, 2, -1);
    }
    return TRUE;
}

// Ignores the counters it is handed, because they do not separate suits, and counts again from the
// ids. A special card can stand in for a missing rank in whichever suit is being tried.
BOOL CCardGameTable::FindStraightFlush(const int32_t* ids, int32_t n, int32_t*, int32_t, int32_t, CardUnite* unite,
                                       int32_t size)
{
    if (size < 1 || size > RANK_ACE)
        return FALSE;
    int32_t bar = unite->dwType == UT_STRAIGHT_FLUSH ? unite->nValue : 0;
    int32_t bySuit[4][RANK_COUNTERS] = {};
    int32_t special = 0;
    for (int32_t i = 0; i < n; ++i) {
        int32_t id = ids[i];
        if (id < 0 || id >= m_nTotalCards)
            continue;
        if (IsSpecialCard(id)) {
            ++special;
            continue;
        }
        int32_t suit = GetCardSuit(id, 0), rank = GetCardRank(id, 0);
        if (suit >= 0 && suit < 4 && rank >= 0 && rank < RANK_COUNTERS)
            ++bySuit[suit][rank];
    }
    static const int32_t kWheel[5] = {RANK_ACE, 1, 2, 3, 4}; // A-2-3-4-5
    int32_t bestSuit = -1, bestStart = 0, bestValue = 0;
    for (int32_t suit = 0; suit < 4; ++suit) {
        // Unlike the plain series this begins at rank 1, so size 5 has starts 1 to 9 and values
        // 101 to 109.
        for (int32_t start = 1; start <= RANK_ACE + 1 - size; ++start) {
            int32_t present = 0;
            for (int32_t r = start; r < start + size; ++r)
                present += bySuit[suit][r] > 0 ? 1 : 0;
            int32_t value = start + 100;
            if (present + special >= size && Above(value, bar) && (bestSuit == -1 || value < bestValue)) {
                bestSuit = suit;
                bestStart = start;
                bestValue = value;
            }
        }
        // The wheel's value of 100 is below that of any other run here, so it matters only when
        // there is nothing to beat. The ace is rank 13 and no ascending run joins it to rank 1,
        // hence the fixed list. Start 0, which no ordinary run has, marks it.
        if (bar == 0 && size == 5) {
            int32_t present = 0;
            for (int32_t r : kWheel)
                present += bySuit[suit][r] > 0 ? 1 : 0;
            if (present + special >= 5 && (bestSuit == -1 || 100 < bestValue)) {
                bestSuit = suit;
                bestStart = 0; // the wheel
                bestValue = 100;
            }
        }
    }
    if (bestSuit == -1)
        return FALSE;
    std::vector<int32_t> pool(ids, ids + n);
    StartUnite(unite, UT_STRAIGHT_FLUSH, 0, bestValue, size);
    // kWheel is indexed only when bestStart is 0, which requires size 5, so the index stays within
    // its five entries.
    for (int32_t i = 0; i < size; ++i)
        TakeRankCards(unite, pool, bestStart == 0 ? kWheel[i] : bestStart + i, 1, bestSuit);
    return TRUE;
}

BOOL CCardGameTable::FindFourJokers(const int32_t* ids, int32_t n, int32_t* counts, int32_t length, int32_t,
                                    CardUnite* unite)
{
    // Exactly two of each joker must show in the rank counters. With TO_SPECIAL_APART set,
    // GetRankCounts puts special cards there only if the whole set is special.
    if (length <= RANK_BIG_JOKER || counts[RANK_SMALL_JOKER] != 2 || counts[RANK_BIG_JOKER] != 2)
        return FALSE;
    // Every such set has the value 1, so one cannot beat another.
    if (unite->dwType == UT_FOUR_JOKERS && unite->nValue != 0)
        return FALSE;
    std::vector<int32_t> pool(ids, ids + n);
    StartUnite(unite, UT_FOUR_JOKERS, UT_MASK_WITH_JOKERS, 1, 4);
    TakeRankCards(unite, pool, RANK_SMALL_JOKER, 2, -1);
    TakeRankCards(unite, pool, RANK_BIG_JOKER, 2, -1);
    return TRUE;
}

BOOL CCardGameTable::SearchFourJokers(const int32_t* ids, int32_t n, int32_t* counts, int32_t length, int32_t special,
                                      CardUnite* unite, int32_t)
{
    return FindFourJokers(ids, n, counts, length, special, unite);
}
