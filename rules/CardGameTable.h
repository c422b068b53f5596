#pragma once
// CCardGameTable: the card-game layer of the table model. Adds the card
// settings, per-chair counts of cards by rank, recognition by type bits,
// comparison, picking a candidate, hand searches for every combination type,
// a bidding step and card-game defaults of the throw, pass and deal steps.
// Constructing one rewrites the process-wide card-function table.

#include <vector>

#include "rules/CardFunc.h"
#include "rules/CardRecords.h"
#include "rules/GameTable.h"

constexpr int32_t RANK_COUNTERS = 16; // index = rank, 1..15
constexpr int32_t BID_ENTRY_MAX = 32;

// Raises counts[rank] (RANK_COUNTERS entries) for each id up to the first negative one,
// at most n; returns how many were counted.
int32_t CountCardRanks(const int32_t* ids, int32_t n, int32_t* counts, int32_t extra);

class CCardGameTable : public CGameTable {
public:
    // The 27 values in their order: the seven of CGameTable, then the card and
    // bidding settings, then the six card functions written into CardFuncTable.
    CCardGameTable(int32_t roomID, int32_t tableNO, int32_t levelFactor, int32_t chairCount, DWORD options,
                   int32_t unused1, int32_t unused2, int32_t totalCards, int32_t decks, int32_t handCapacity,
                   int32_t cardSetting1, int32_t cardSetting2, int32_t cardSetting3, int32_t cardSetting4,
                   const int32_t* unusedTable, int32_t throwWait, int32_t unused3, int32_t unused4, int32_t highestBid,
                   int32_t lowestBid, int32_t defaultBid, CardFunc2 rank, CardFunc2 suit, CardFunc2 number,
                   CardFunc2 score, CardFunc3 cardOrder, CardFunc3 rankOrder);
    ~CCardGameTable() override;

    //---- Overrides of the table model ----
    void Reset(BOOL full) override;
    int32_t PickBankerChair() override;
    int32_t PickBankerChairFrom(const int32_t* recordA, const int32_t* recordB) override;
    DWORD StartPlaying() override;
    DWORD TouchStatus() override;
    int32_t GetTableStateSize() override;
    int32_t FillTableState(void* buffer, int32_t size) override;
    BOOL FillTableInfo(void* buffer, int32_t size, int32_t chair, int32_t flag) override;
    BOOL FillStartData(void* buffer, int32_t size, int32_t chair, int32_t flag) override;
    int32_t GetResultSize() override;

    //---- Requests, dealing and card records ----
    virtual BOOL IsCardRequest(int32_t id);
    virtual int32_t FillStartDataCommon(void* buffer, int32_t size);
    virtual int32_t DealCard(int32_t chair);
    virtual BOOL GiveCard(int32_t from, int32_t to, int32_t card);
    virtual void ReservedE(int32_t x);
    virtual int32_t ReservedF(int32_t x);
    virtual int32_t ReservedG(int32_t a, int32_t b, int32_t c);
    virtual void AgeChairThrows(int32_t chair);
    virtual void AgeAllThrows();
    virtual int32_t ReservedH(int32_t x);
    virtual CardRecord* GetCardRecord(int32_t card);           // null when the card has none
    virtual int32_t GetHandCards(int32_t chair, int32_t* out); // out: the hand capacity of ids
    virtual BOOL IsCardInHand(int32_t chair, const int32_t* ids, int32_t n);

    //---- Throws and passes ----
    virtual BOOL ValidatePass(const CardsPass* record);
    virtual BOOL ValidateThrow(CardsThrow* pCardsThrow);
    virtual int32_t ThrowCards(CardsThrow* pCardsThrow);
    virtual int32_t ResetChairClock(int32_t chair);
    virtual void ReservedI(int32_t x);
    virtual void ReservedJ(int32_t x);
    virtual DWORD ResumeWaitingThrow(const CardsPass* record);
    virtual BOOL AdvanceAfterThrow(CardsThrow* pCardsThrow);
    virtual BOOL AdvanceAfterPass(CardsPass* record);
    virtual void SetLevelRank(int32_t rank);
    virtual int32_t GetLevelRank();
    virtual int32_t CountValidCards(const int32_t* ids, int32_t n);
    virtual int32_t GetHandCount(int32_t chair);
    virtual int32_t GetPartnerChair(int32_t chair);

    //---- Bidding ----
    virtual BOOL OnCallBid(const CardsBid* record, BOOL* done);
    virtual BOOL FinishBidding();
    virtual BOOL IsBiddingValid();

    //---- Counting, recognition and comparison ----
    // counts: length counters, zeroed by the caller; special: the special cards.
    virtual int32_t GetRankCounts(const int32_t* ids, int32_t n, int32_t* counts, int32_t length, int32_t* special);
    virtual BOOL IsSpecialCard(int32_t card);
    virtual BOOL IsChairCounted(int32_t chair);
    virtual int32_t SumCountedChairs(const int32_t* values, int32_t n, int32_t except);
    virtual int32_t FindHighestGroup(const int32_t* counts, int32_t length, int32_t k, int32_t special);
    virtual int32_t FindRankGroup(const int32_t* counts, int32_t length, int32_t k, int32_t special, int32_t bar);
    virtual BOOL FindThreeWithPairRanks(int32_t* counts, int32_t length, int32_t k3, int32_t k2, int32_t special,
                                        int32_t bar, int32_t* three, int32_t* pair);
    virtual int32_t TakeHighestGroup(int32_t* counts, int32_t length, int32_t k, int32_t* special);
    virtual BOOL GetUniteDetails(int32_t chair, const int32_t* ids, int32_t n, UniteDetails* details, DWORD mask);
    virtual BOOL CompareCards(const CardUnite* previous, const CardUnite* next);
    virtual BOOL PickStrongestUnite(UniteDetails* details);
    virtual BOOL PickUniteToBeat(const CardUnite* previous, UniteDetails* details);
    virtual int32_t FindLowestRankAbove(const int32_t* counts, int32_t length, int32_t bar);
    // Appends to dest (after its first -1) up to k cards of the rank (and suit, unless -1)
    // from src, then special cards; moved src entries become -1. Returns the number moved.
    virtual int32_t MoveRankCards(int32_t* dest, int32_t destLength, int32_t* src, int32_t srcLength, int32_t rank,
                                  int32_t k, int32_t suit);

    //---- Combination tests and hand searches ----
    // A test appends a candidate to details and returns TRUE when the cards form the type.
    // A search takes the combination to beat in unite and writes the lowest that beats it.
    virtual BOOL IsSingle(const int32_t* ids, int32_t n, int32_t count, UniteDetails* details);
    virtual BOOL FindSingle(const int32_t* ids, int32_t n, CardUnite* unite);
    virtual BOOL IsPair(const int32_t* ids, int32_t n, int32_t count, UniteDetails* details);
    virtual BOOL FindPair(const int32_t* ids, int32_t n, int32_t* counts, int32_t length, int32_t special,
                          CardUnite* unite);
    virtual BOOL IsThree(const int32_t* ids, int32_t n, int32_t count, UniteDetails* details);
    virtual BOOL FindThree(const int32_t* ids, int32_t n, int32_t* counts, int32_t length, int32_t special,
                           CardUnite* unite);
    virtual BOOL IsBomb(const int32_t* ids, int32_t n, int32_t count, UniteDetails* details);
    virtual BOOL FindBomb(const int32_t* ids, int32_t n, int32_t* counts, int32_t length, int32_t special,
                          CardUnite* unite, int32_t size);
    virtual BOOL IsLongBomb(const int32_t* ids, int32_t n, int32_t count, UniteDetails* details);
    virtual BOOL FindLongBomb(const int32_t* ids, int32_t n, int32_t* counts, int32_t length, int32_t special,
                              CardUnite* unite, int32_t size);
    virtual BOOL IsThreeWithPair(const int32_t* ids, int32_t n, int32_t count, UniteDetails* details);
    virtual BOOL FindThreeWithPair(const int32_t* ids, int32_t n, int32_t* counts, int32_t length, int32_t special,
                                   CardUnite* unite);
    virtual BOOL IsSeriesOfFive(const int32_t* ids, int32_t n, int32_t count, UniteDetails* details);
    virtual BOOL FindSeriesOfFive(const int32_t* ids, int32_t n, int32_t* counts, int32_t length, int32_t special,
                                  CardUnite* unite, int32_t size);
    virtual BOOL IsPairSeries(const int32_t* ids, int32_t n, int32_t count, UniteDetails* details);
    virtual BOOL FindPairSeries(const int32_t* ids, int32_t n, int32_t* counts, int32_t length, int32_t special,
                                CardUnite* unite, int32_t seriesLength);
    virtual BOOL IsThreeSeries(const int32_t* ids, int32_t n, int32_t count, UniteDetails* details);
    virtual BOOL FindThreeSeries(const int32_t* ids, int32_t n, int32_t* counts, int32_t length, int32_t special,
                                 CardUnite* unite, int32_t seriesLength);
    virtual BOOL IsThreeWithPairSeries(const int32_t* ids, int32_t n, int32_t count, UniteDetails* details);
    virtual BOOL FindThreeWithPairSeries(const int32_t* ids, int32_t n, int32_t* counts, int32_t length,
                                         int32_t special, CardUnite* unite, int32_t seriesLength);
    virtual BOOL IsStraightFlush(const int32_t* ids, int32_t n, int32_t count, UniteDetails* details);
    virtual BOOL FindStraightFlush(const int32_t* ids, int32_t n, int32_t* counts, int32_t length, int32_t special,
                                   CardUnite* unite, int32_t size);
    virtual BOOL IsFourJokers(const int32_t* ids, int32_t n, int32_t count, UniteDetails* details);
    virtual BOOL FindFourJokers(const int32_t* ids, int32_t n, int32_t* counts, int32_t length, int32_t special,
                                CardUnite* unite);
    virtual BOOL AppendAnyCards(const int32_t* ids, int32_t n, int32_t count, UniteDetails* details);

    int32_t GetTotalCards() const { return m_nTotalCards; }
    int32_t GetRankCount(int32_t chair, int32_t rank) const;

protected:
    using Search = BOOL (CCardGameTable::*)(const int32_t*, int32_t, int32_t*, int32_t, int32_t, CardUnite*, int32_t);
    // Counts the cards, clears the next candidate and runs search with it; repeat
    // keeps searching on the same slot so the highest combination remains.
    BOOL RunTest(const int32_t* ids, int32_t n, UniteDetails* details, int32_t size, BOOL repeat, Search search);
    BOOL SearchPair(const int32_t* ids, int32_t n, int32_t* counts, int32_t length, int32_t special, CardUnite* unite,
                    int32_t);
    BOOL SearchThree(const int32_t* ids, int32_t n, int32_t* counts, int32_t length, int32_t special, CardUnite* unite,
                     int32_t);
    BOOL SearchThreeWithPair(const int32_t* ids, int32_t n, int32_t* counts, int32_t length, int32_t special,
                             CardUnite* unite, int32_t);
    BOOL SearchFourJokers(const int32_t* ids, int32_t n, int32_t* counts, int32_t length, int32_t special,
                          CardUnite* unite, int32_t);
    BOOL FindSeries(const int32_t* ids, int32_t n, const int32_t* counts, int32_t length, int32_t special,
                    CardUnite* unite, int32_t seriesLength, int32_t perRank, DWORD type);
    BOOL FindGroup(const int32_t* ids, int32_t n, const int32_t* counts, int32_t length, int32_t special,
                   CardUnite* unite, int32_t k, int32_t bar, DWORD type, DWORD mask);
    void TakeRankCards(CardUnite* unite, std::vector<int32_t>& pool, int32_t rank, int32_t k, int32_t suit);
    int32_t RankOrder(int32_t rank) { return GetRankOrder(rank, GetLevelRank(), 0); }
    static void StartUnite(CardUnite* unite, DWORD type, DWORD mask, int32_t value, int32_t count);

    int32_t m_nTotalCards;
    int32_t m_nDecks;
    int32_t m_nHandCapacity;
    int32_t m_nThrowWait;
    int32_t m_nHighestBid;
    int32_t m_nLowestBid;
    int32_t m_nDefaultBid;
    int32_t m_nBidCount = 0;
    int32_t m_nBids[BID_ENTRY_MAX][7] = {}; // chair, pass flag, bid, four further words
    int32_t m_nCurrentBid = 0;
    int32_t m_nRankCount[TABLE_CHAIR_MAX][RANK_COUNTERS] = {};
    std::vector<int32_t> m_DealtHands; // chair count x hand capacity ids once a game deals
};
