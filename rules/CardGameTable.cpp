/*
 * Applies the turn, bidding and comparison rules of a card table. ValidateThrow checks the turn,
 * the hand and the ids, then has GetUniteDetails run the combination tests chosen by a type mask
 * and collect the matches. The pick methods reduce such a list to one combination by means of
 * Beats, which CompareCards also uses. In bidding, OnCallBid records entries until it reports the
 * end, after which FinishBidding hands the first throw to the banker chair. Dealing, card records
 * and clocks have only fixed answers or empty bodies here.
 */
#include "rules/CardGameTable.h"

#include <cstring>

CCardGameTable::CCardGameTable(int32_t roomID, int32_t tableNO, int32_t levelFactor, int32_t chairCount, DWORD options,
                               int32_t unused1, int32_t unused2, int32_t totalCards, int32_t decks,
                               int32_t handCapacity, int32_t, int32_t, int32_t, int32_t, const int32_t*,
                               int32_t throwWait, int32_t, int32_t, int32_t highestBid, int32_t lowestBid,
                               int32_t defaultBid, CardFunc2 rank, CardFunc2 suit, CardFunc2 number, CardFunc2 score,
                               CardFunc3 cardOrder, CardFunc3 rankOrder)
    : CGameTable(roomID, tableNO, levelFactor, chairCount, options, unused1, unused2), m_nTotalCards(totalCards),
      m_nDecks(decks),
      m_nHandCapacity(handCapacity < 0 ? 0 : (handCapacity > UNITE_CARD_MAX ? UNITE_CARD_MAX : handCapacity)),
      m_nThrowWait(throwWait), m_nHighestBid(highestBid), m_nLowestBid(lowestBid), m_nDefaultBid(defaultBid)
{
    // Each construction assigns this table anew, so the functions of the latest card table replace
    // those given before.
    g_CardFuncTable = CardFuncTable{rank, suit, number, score, cardOrder, rankOrder};
    // Has to follow the initialisers, because Reset copies m_nDefaultBid into the current bid.
    CCardGameTable::Reset(TRUE);
}

CCardGameTable::~CCardGameTable() { CCardGameTable::Reset(TRUE); }

//---- Overrides of the table model ----

void CCardGameTable::Reset(BOOL full)
{
    CGameTable::Reset(full);
    memset(m_nRankCount, 0, sizeof(m_nRankCount));
    m_nBidCount = 0;
    memset(m_nBids, 0, sizeof(m_nBids));
    m_nCurrentBid = m_nDefaultBid;
}

// The banker is drawn at random in bout 1 only; in other bouts the chair already stored stays.
int32_t CCardGameTable::PickBankerChair() { return m_nBoutCount != 1 ? m_nBankerChair : RandomBelow(m_nChairCount); }

int32_t CCardGameTable::PickBankerChairFrom(const int32_t*, const int32_t*) { return m_nBankerChair; }

DWORD CCardGameTable::StartPlaying() { return AddStatus(TS_PLAYING | TS_WAITING_THROW); }

DWORD CCardGameTable::TouchStatus() { return SetStatus(0); }

int32_t CCardGameTable::GetTableStateSize() { return 1096; }

int32_t CCardGameTable::FillTableState(void* buffer, int32_t size) { return CGameTable::FillTableState(buffer, size); }

BOOL CCardGameTable::FillTableInfo(void* buffer, int32_t size, int32_t, int32_t)
{
    if (buffer == nullptr || size < 1)
        return FALSE;
    memset(buffer, 0, static_cast<size_t>(size));
    // The result is whatever FillStartDataCommon returns, and the one in this class returns 0,
    // which reads as FALSE although the buffer has been zeroed.
    return FillStartDataCommon(buffer, size);
}

BOOL CCardGameTable::FillStartData(void* buffer, int32_t size, int32_t, int32_t)
{
    if (buffer == nullptr || size < 1)
        return FALSE;
    memset(buffer, 0, static_cast<size_t>(size));
    return FillStartDataCommon(buffer, size);
}

int32_t CCardGameTable::GetResultSize() { return 456; }

//---- Requests, dealing and card records ----

BOOL CCardGameTable::IsCardRequest(int32_t id)
{
    // Both ranges include their ends; 19840333 and 19840334 lie between them and give FALSE.
    return (id >= 19840324 && id <= 19840332) || (id >= 19840335 && id <= 19840337) ? TRUE : FALSE;
}

int32_t CCardGameTable::FillStartDataCommon(void*, int32_t) { return 0; }
int32_t CCardGameTable::DealCard(int32_t) { return 0; }
BOOL CCardGameTable::GiveCard(int32_t, int32_t, int32_t) { return TRUE; }
void CCardGameTable::ReservedE(int32_t) {}
int32_t CCardGameTable::ReservedF(int32_t) { return 0; }
int32_t CCardGameTable::ReservedG(int32_t, int32_t, int32_t) { return 0; }
void CCardGameTable::AgeChairThrows(int32_t) {}
void CCardGameTable::AgeAllThrows() {}
int32_t CCardGameTable::ReservedH(int32_t) { return 0; }
// With no record for any id, IsCardInHand refuses a set at its first entry other than -1.
CardRecord* CCardGameTable::GetCardRecord(int32_t) { return nullptr; }
int32_t CCardGameTable::GetHandCards(int32_t, int32_t*) { return 0; }

BOOL CCardGameTable::IsCardInHand(int32_t chair, const int32_t* ids, int32_t n)
{
    for (int32_t i = 0; i < n; ++i) {
        if (ids[i] == -1)
            continue;
        const CardRecord* record = GetCardRecord(ids[i]);
        if (record == nullptr || record->nChairNO != chair || record->nState != CS_IN_HAND)
            return FALSE;
    }
    return TRUE;
}

//---- Throws and passes ----

BOOL CCardGameTable::ValidatePass(const CardsPass* record)
{
    return (m_dwStatus & TS_WAITING_THROW) && record->nChairNO == GetCurrentChair() ? TRUE : FALSE;
}

BOOL CCardGameTable::ValidateThrow(CardsThrow* pCardsThrow)
{
    const CardUnite& unite = pCardsThrow->Unite;
    if ((m_dwStatus & TS_WAITING_THROW) == 0 || pCardsThrow->nChairNO != GetCurrentChair())
        return FALSE;
    // This must come before IsCardInHand, which reads as many ids as the count claims.
    if (unite.nCardCount < 0 || unite.nCardCount > UNITE_CARD_MAX)
        return FALSE;
    if (!IsCardInHand(pCardsThrow->nChairNO, unite.nCardIDs, unite.nCardCount))
        return FALSE;
    if (CountValidCards(unite.nCardIDs, UNITE_CARD_MAX) != unite.nCardCount)
        return FALSE;
    UniteDetails details{};
    // The claimed type serves as the mask, so only tests for that type run. A type of 0 selects
    // none and the throw is refused.
    if (!GetUniteDetails(pCardsThrow->nChairNO, unite.nCardIDs, UNITE_CARD_MAX, &details, unite.dwType))
        return FALSE;
    // GetRankCounts counts a repeated id each time it appears, so one card listed twice could read
    // as a pair. Uniqueness therefore needs its own check.
    return AreIdsUnique(unite.nCardIDs, unite.nCardCount);
}

int32_t CCardGameTable::ThrowCards(CardsThrow*)
{
    SetStatus(TS_PLAYING | TS_WAITING_THROW);
    return 0;
}

int32_t CCardGameTable::ResetChairClock(int32_t) { return 0; }
void CCardGameTable::ReservedI(int32_t) {}
void CCardGameTable::ReservedJ(int32_t) {}
DWORD CCardGameTable::ResumeWaitingThrow(const CardsPass*) { return SetStatus(TS_PLAYING | TS_WAITING_THROW); }
BOOL CCardGameTable::AdvanceAfterThrow(CardsThrow*) { return TRUE; }
BOOL CCardGameTable::AdvanceAfterPass(CardsPass*) { return TRUE; }
void CCardGameTable::SetLevelRank(int32_t) {}
int32_t CCardGameTable::GetLevelRank() { return 0; }

// Looks at all n entries and steps over gaps, unlike CountCardRanks, which ends at the first
// negative id.
int32_t CCardGameTable::CountValidCards(const int32_t* ids, int32_t n)
{
    int32_t count = 0;
    for (int32_t i = 0; i < n; ++i)
        count += ids[i] >= 0 && ids[i] < m_nTotalCards ? 1 : 0;
    return count;
}

int32_t CCardGameTable::GetRankCount(int32_t chair, int32_t rank) const
{
    if (chair < 0 || chair >= m_nChairCount || rank < 0 || rank >= RANK_COUNTERS)
        return 0;
    return m_nRankCount[chair][rank];
}

int32_t CCardGameTable::GetHandCount(int32_t chair)
{
    if (!ValidateChair(chair))
        return 0;
    return SumInts(m_nRankCount[chair], RANK_COUNTERS);
}

// With four chairs in a ring, two steps back lead to the chair opposite.
int32_t CCardGameTable::GetPartnerChair(int32_t chair) { return GetPrevChair(GetPrevChair(chair)); }

//---- Bidding ----

BOOL CCardGameTable::OnCallBid(const CardsBid* record, BOOL* done)
{
    *done = FALSE;
    if (m_nBidCount >= BID_ENTRY_MAX || !ValidateChair(record->nChairNO))
        return TRUE; // no room for another entry, or no such chair: nothing is entered
    int32_t* entry = m_nBids[m_nBidCount++];
    entry[0] = record->nChairNO;
    entry[1] = record->bPass;
    entry[2] = record->nBid;
    BOOL lowest = (m_dwOptions & TO_BID_LOWEST) ? TRUE : FALSE;
    // TO_BID_LOWEST turns the contest round so that lower bids win. Equality counts as taking in
    // both directions, so of two equal bids the later one prevails.
    auto takes = [&](int32_t bid, int32_t bar) { return lowest ? bid <= bar : bid >= bar; };

    // A bid that reaches the limit ends the bidding at once. Otherwise it ends only under
    // TO_BID_ROUND, when there are as many entries as chairs.
    if (!record->bPass && takes(record->nBid, lowest ? m_nLowestBid : m_nHighestBid)) {
        m_nCurrentBid = record->nBid;
        m_nBankerChair = record->nChairNO;
        *done = TRUE;
    } else if ((m_dwOptions & TO_BID_ROUND) && m_nBidCount >= m_nChairCount) {
        *done = TRUE;
        BOOL anyBid = FALSE;
        for (int32_t i = 0; i < m_nChairCount; ++i) {
            // Entries are stored in bidding order, not by chair, so the chair is read from the
            // entry. The count check above matters here: an unused entry is all zeros and would
            // read as a bid of 0 from chair 0.
            if (m_nBids[i][1])
                continue;
            anyBid = TRUE;
            // The bar starts at the current bid and moves with each taker. When the highest wins,
            // from a bar of 1 the bids 2, 3 and 3 leave 3, and the chair that bid last becomes
            // banker.
            if (takes(m_nBids[i][2], m_nCurrentBid)) {
                m_nCurrentBid = m_nBids[i][2];
                m_nBankerChair = m_nBids[i][0];
            }
        }
        if (!anyBid)
            m_nCurrentBid = m_nDefaultBid;
    }
    if (!*done)
        SetCurrentChair(GetPrevChair(GetCurrentChair()));
    return TRUE;
}

// Expects OnCallBid to have settled m_nBankerChair, since that chair gets the first turn.
BOOL CCardGameTable::FinishBidding()
{
    RemoveStatus(TS_WAITING_BID);
    AddStatus(TS_WAITING_THROW);
    SetCurrentChair(m_nBankerChair);
    IsBiddingValid();
    return TRUE;
}

BOOL CCardGameTable::IsBiddingValid() { return TRUE; }

//---- Counting and comparison ----

int32_t CCardGameTable::GetRankCounts(const int32_t* ids, int32_t n, int32_t* counts, int32_t length, int32_t* special)
{
    *special = 0;
    int32_t valid = 0;
    for (int32_t i = 0; i < n; ++i) {
        int32_t id = ids[i];
        if (id < 0 || id >= m_nTotalCards)
            continue;
        ++valid;
        // Special cards go into `*special` only when the table option asks for it; otherwise they
        // count under their own rank like other cards.
        if (IsSpecialCard(id) && (m_dwOptions & TO_SPECIAL_APART)) {
            ++*special;
            continue;
        }
        int32_t rank = GetCardRank(id, 0);
        if (rank >= 0 && rank < length)
            ++counts[rank];
    }
    // Groups need at least one natural card, so a set of special cards alone could never match.
    // Two special cards are therefore counted under their ranks with `*special` back at 0, and can
    // form a pair.
    if (*special > 0 && *special == valid) {
        // All special: they count by rank after all.
        for (int32_t i = 0; i < n; ++i) {
            int32_t id = ids[i];
            if (id < 0 || id >= m_nTotalCards)
                continue;
            int32_t rank = GetCardRank(id, 0);
            if (rank >= 0 && rank < length)
                ++counts[rank];
        }
        *special = 0;
    }
    return valid;
}

// While this answers FALSE, GetRankCounts leaves `*special` at 0 and the second pass of
// MoveRankCards takes nothing.
BOOL CCardGameTable::IsSpecialCard(int32_t) { return FALSE; }

BOOL CCardGameTable::IsChairCounted(int32_t) { return FALSE; }

int32_t CCardGameTable::SumCountedChairs(const int32_t* values, int32_t n, int32_t except)
{
    int32_t sum = 0;
    for (int32_t c = 0; c < n && c < m_nChairCount; ++c) {
        if (c != except && values[c] != 0 && IsChairCounted(c))
            sum += values[c];
    }
    return sum;
}

// Runs each test whose type shares a bit with `mask`; a test that matches appends one candidate.
// Table order thus fixes candidate order. Existing entries are kept and also make the result TRUE,
// so the caller starts with an empty list.
BOOL CCardGameTable::GetUniteDetails(int32_t, const int32_t* ids, int32_t n, UniteDetails* details, DWORD mask)
{
    using Test = BOOL (CCardGameTable::*)(const int32_t*, int32_t, int32_t, UniteDetails*);
    static const struct {
        DWORD type;
        Test test;
    } kTests[] = {
        {UT_SINGLE, &CCardGameTable::IsSingle},
        {UT_PAIR, &CCardGameTable::IsPair},
        {UT_THREE, &CCardGameTable::IsThree},
        {UT_THREE_PAIR, &CCardGameTable::IsThreeWithPair},
        {UT_SERIES_FIVE, &CCardGameTable::IsSeriesOfFive},
        {UT_PAIR_SERIES, &CCardGameTable::IsPairSeries},
        {UT_THREE_SERIES, &CCardGameTable::IsThreeSeries},
        {UT_THREE_PAIR_SERIES, &CCardGameTable::IsThreeWithPairSeries},
        {UT_BOMB, &CCardGameTable::IsBomb},
        {UT_STRAIGHT_FLUSH, &CCardGameTable::IsStraightFlush},
        {UT_LONG_BOMB, &CCardGameTable::IsLongBomb},
        {UT_FOUR_JOKERS, &CCardGameTable::IsFourJokers},
        {UT_ANY_CARDS, &CCardGameTable::AppendAnyCards},
    };
    int32_t count = CountValidCards(ids, n);
    for (const auto& t : kTests) {
        if (mask & t.type)
            (this->*t.test)(ids, n, count, details);
    }
    return details->nUniteCount > 0 ? TRUE : FALSE;
}

// The candidate's mask must contain all bits of the other's type. Within one type the higher value
// then wins, compared unsigned, so a single of 9 beats one of 7 but not another 9. Across types
// the mask alone decides and the values are ignored.
static BOOL Beats(const CardUnite& candidate, const CardUnite& best)
{
    if ((candidate.dwBeatMask & best.dwType) != best.dwType)
        return FALSE;
    return candidate.dwType != best.dwType ||
                   static_cast<uint32_t>(candidate.nValue) > static_cast<uint32_t>(best.nValue)
               ? TRUE
               : FALSE;
}

BOOL CCardGameTable::CompareCards(const CardUnite* previous, const CardUnite* next) { return Beats(*next, *previous); }

// Candidate 1 takes the chosen one's type, mask, value and ids; its card count stays.
static void TakeChosen(UniteDetails* details, const CardUnite& chosen)
{
    CardUnite& first = details->uniteCards[0];
    first.dwType = chosen.dwType;
    first.dwBeatMask = chosen.dwBeatMask;
    first.nValue = chosen.nValue;
    memmove(first.nCardIDs, chosen.nCardIDs, sizeof(first.nCardIDs));
    details->nUniteCount = 1;
}

// Walks the list once, and a later candidate replaces the best only if it beats it, so ties stay
// with the earlier one. If candidate 0 wins, the list and its count are left as they are.
BOOL CCardGameTable::PickStrongestUnite(UniteDetails* details)
{
    int32_t count = details->nUniteCount;
    if (count > UNITE_DETAILS_MAX)
        count = UNITE_DETAILS_MAX;
    if (count < 2)
        return TRUE;
    int32_t best = 0;
    for (int32_t i = 1; i < count; ++i) {
        if (Beats(details->uniteCards[i], details->uniteCards[best]))
            best = i;
    }
    if (best != 0) {
        // The copy keeps the chosen entry intact while TakeChosen writes into candidate 0.
        CardUnite chosen = details->uniteCards[best];
        TakeChosen(details, chosen);
    }
    return TRUE;
}

BOOL CCardGameTable::PickUniteToBeat(const CardUnite* previous, UniteDetails* details)
{
    int32_t count = details->nUniteCount;
    if (count > UNITE_DETAILS_MAX)
        count = UNITE_DETAILS_MAX;
    // The search starts from the previous throw and each candidate must beat the best so far, so
    // the result is not merely the first one that would do. If none beats it, `details` stays
    // unchanged.
    CardUnite best = *previous;
    BOOL replaced = FALSE;
    for (int32_t i = 0; i < count; ++i) {
        if (Beats(details->uniteCards[i], best)) {
            best = details->uniteCards[i];
            replaced = TRUE;
        }
    }
    if (!replaced)
        return FALSE;
    TakeChosen(details, best);
    return TRUE;
}
