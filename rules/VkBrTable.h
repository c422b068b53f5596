#pragma once
// CVkBrTable: this game's rules. One kind of combination (cards of one value,
// any number, with 2s, jokers and the special card standing in), throws,
// turns, round end with finishing places, zero-sum scoring, dealing 216 cards,
// the server settings file "VkBrSvr.ini" and the records for the clients.

#include <memory>
#include <random>

#include "rules/CardGameTable.h"
#include "rules/TableInfo.h"

constexpr int32_t VALUE_COUNTERS = 24; // index = card order with level rank 1
constexpr int32_t VALUE_TWOS = 20;
constexpr int32_t VALUE_SMALL_JOKER = 21;
constexpr int32_t VALUE_BIG_JOKER = 22;
constexpr int32_t VALUE_SPECIAL = 23;
constexpr int32_t VALUE_THREES = 2;
constexpr int32_t THROW_CARD_MAX = 44; // the banker's deal
// A turn's seconds beyond those its clock shows: the chair's own client answers by itself one
// tick after its clock's zero, and that answer must reach the table before the turn expires.
constexpr int32_t TURN_SPARE_SECONDS = 3;

// Game modes.
constexpr int32_t MODE_ALLY_OPEN = 1;
constexpr int32_t MODE_ALLY_DARK = 2;
constexpr int32_t MODE_ALONE_OPEN = 3;
constexpr int32_t MODE_ALONE_DARK = 4;

// Compare key of a set: special cards dominate, then big and small jokers, then the value.
constexpr int32_t CardKey(int32_t special, int32_t big, int32_t small, int32_t v)
{
    return 10000 * special + 1000 * big + 100 * small + v;
}

class CVkBrTable : public CCardGameTable {
public:
    // The game's own table (room and table -1); a server may name its room, whose id keys the
    // settings, and give the table options (TO_...).
    explicit CVkBrTable(int32_t roomID = -1, int32_t tableNO = -1, DWORD options = 0);
    ~CVkBrTable() override;

    //---- Table model overrides ----
    void Reset(BOOL full) override;
    void ResetRound() override;
    void ChooseBanker() override; // deals the cards
    void PrepareGameData() override;
    DWORD StartPlaying() override;
    BOOL IsPlaying() override;
    BOOL IsNotPlaying() override;
    int32_t GetActingChair(int32_t chair, int32_t seconds) override;
    int32_t GetTableStateSize() override;
    int32_t FillTableState(void* buffer, int32_t size) override;
    int32_t GetTableInfoSize() override;
    // buffer: a TableInfo; hideAll non-zero also hides the receiving chair's own cards.
    BOOL FillTableInfo(void* buffer, int32_t size, int32_t chair, int32_t hideAll) override;
    int32_t GetStartDataSize() override;
    BOOL FillStartData(void* buffer, int32_t size, int32_t chair, int32_t flag) override;
    int32_t GetResultSize() override;
    // result: a VkBrGameResult (3,104 bytes), for every result operation of this class.
    int32_t BuildGameResult(GameResult* result, int32_t a, int32_t b) override;
    int32_t ComputeScores(GameResult* result, int32_t a, int32_t b, int32_t* scores) override;
    int32_t ScaleScores(GameResult* result, int32_t a, int32_t* scoreDiffs, int32_t* depositDiffs) override;
    void SetResultBaseScore(GameResult* result, int32_t a, int32_t b) override;
    void ApplyResult(GameResult* result, int32_t a) override;

    //---- Card layer overrides ----
    BOOL IsCardRequest(int32_t id) override;
    int32_t FillStartDataCommon(void* buffer, int32_t size) override;
    int32_t DealCard(int32_t chair) override;
    BOOL GiveCard(int32_t from, int32_t to, int32_t card) override;
    void AgeChairThrows(int32_t chair) override;
    void AgeAllThrows() override;
    CardRecord* GetCardRecord(int32_t card) override;
    int32_t GetHandCards(int32_t chair, int32_t* out) override;
    BOOL ValidatePass(const CardsPass* record) override;
    // Rebuilds the combination from the ids and stores the rebuilt one in the throw.
    BOOL ValidateThrow(CardsThrow* pCardsThrow) override;
    int32_t ThrowCards(CardsThrow* pCardsThrow) override;
    int32_t ResetChairClock(int32_t chair) override;
    BOOL AdvanceAfterThrow(CardsThrow* pCardsThrow) override;
    BOOL AdvanceAfterPass(CardsPass* record) override;
    void SetLevelRank(int32_t rank) override;
    int32_t GetLevelRank() override;
    int32_t CountValidCards(const int32_t* ids, int32_t n) override;
    int32_t GetHandCount(int32_t chair) override;
    using CCardGameTable::GetUniteDetails;
    BOOL GetUniteDetails(int32_t chair, const int32_t* ids, int32_t n, UniteDetails* details, DWORD mask) override;
    BOOL CompareCards(const CardUnite* previous, const CardUnite* next) override;

    //---- This game's recognition and comparison ----
    BOOL GetUniteDetails(const int32_t* ids, int32_t n, UniteDetails* details, DWORD mask);
    // counters: VALUE_COUNTERS words, zeroed by the caller.
    int32_t CountCardsByValue(const int32_t* ids, int32_t n, int32_t* counters, int32_t length);
    BOOL AppendUnite(const int32_t* ids, int32_t n, int32_t count, UniteDetails* details);
    // Recognises ids when unite holds no combination to beat, else searches ids for a set that
    // beats it (skipKey: return the candidate after the one with that key).
    BOOL MatchUnite(const int32_t* ids, int32_t n, int32_t* counters, int32_t length, CardUnite* unite,
                    int32_t skipKey);
    int32_t MoveValueCards(int32_t* dest, int32_t destLength, int32_t* src, int32_t srcLength, int32_t index,
                           int32_t count);
    static int32_t FirstPositive(const int32_t* array, int32_t n);

    //---- Throws, turns and the round end ----
    BOOL IsRoundOver();
    int32_t GetStatusWaitSeconds();
    BOOL ContainsThree(const int32_t* ids, int32_t n);
    BOOL IsHandAllThrees(int32_t chair);

    //---- Table info, cards and settings ----
    TableInfo* GetTableInfo(); // created when missing; never null
    // Points the rules at a table info owned by the caller (null: the rules' own).
    void SetTableInfo(TableInfo* info);
    CardUnite* GetLastThrow();
    ChairTimes* GetChairRecord(int32_t chair); // null for an invalid chair
    int32_t CountHandCards(int32_t chair);
    int32_t GetChairByPlace(int32_t place);
    BOOL IsDeckComplete();
    void ReadRules();
    // Replaces the clock in the shuffle and the banker draw: the same seed gives the same deals.
    void SetDealSeed(uint32_t seed);
    // The same from several seed words, so that no search of one word finds the deals.
    void SetDealSeed(const uint32_t* pWords, size_t nWords);

    int32_t GetSpecialCard() const { return m_nSpecialCard; }
    void SetSpecialCard(int32_t card) { m_nSpecialCard = IsValidCardID(card) ? card : -1; }
    int32_t GetThrowWait() const { return m_nThrowWait; }
    int32_t GetGameMode() const { return m_nGameMode; }
    int32_t GetLandlordChair() const { return m_nLandlordChair; }
    int32_t GetAllyChair() const { return m_nAllyChair; }
    int32_t GetRole(int32_t chair) const { return ValidVkBrChair(chair) ? m_nRole[chair] : 0; }
    int32_t GetPlace(int32_t chair) const { return ValidVkBrChair(chair) ? m_nPlace[chair] : 0; }
    int32_t GetLastThrower() { return GetTableInfo()->nLastThrowChair; }

    // The pre-play setup a server's game logic decides (mode, landlord, ally,
    // special card, roles, multiplier); FALSE and nothing changed when it is not sound.
    struct RoundSetup {
        int32_t nGameMode;
        int32_t nLandlordChair;
        int32_t nAllyChair; // the landlord in modes 3 and 4
        int32_t nSpecialCard;
        int32_t nRole[VKBR_CHAIRS];
        int32_t nMultiplier;
    };
    BOOL ApplyRoundSetup(const RoundSetup& setup);

protected:
    static BOOL ValidVkBrChair(int32_t chair) { return chair >= 0 && chair < VKBR_CHAIRS; }
    BOOL HoldsCards(int32_t chair) { return GetHandCount(chair) > 0; }
    void AssignRemainingPlaces(BOOL excludeLandlord);
    void SetPlace(int32_t chair, int32_t place);
    int32_t CountFinished();
    void ApplyAutoPlayPenalty(int32_t* scores);
    BOOL SearchUnite(const int32_t* ids, int32_t n, const int32_t* counters, CardUnite* unite, int32_t skipKey);
    BOOL IsThrowInHand(const CardsThrow* pCardsThrow);

    TableInfo* m_pTableInfo = nullptr; // m_OwnTableInfo or the caller's
    std::unique_ptr<TableInfo> m_OwnTableInfo;
    int32_t m_nHistory[TABLE_CHAIR_MAX][BOUT_HISTORY] = {};
    int32_t m_nHistoryTotals[TABLE_CHAIR_MAX] = {};
    int32_t m_nPrevThrower = -1;
    int32_t m_nGameMode = 0;
    int32_t m_nLandlordChair = -1;
    int32_t m_nAllyChair = -1;
    int32_t m_nSpecialCard = -1;
    int32_t m_nRole[VKBR_CHAIRS] = {};
    int32_t m_nStuck[VKBR_CHAIRS][2] = {}; // flag, the chair whose throw came next
    int32_t m_nPlace[VKBR_CHAIRS] = {};
    int32_t m_nRoundEnd = -1;
    int32_t m_nLandlordOutcome = 0;
    int32_t m_nLeastBout = 0;
    int32_t m_nMultiplier = 1;
    int32_t m_nCard215Chair = -1;
    int32_t m_nThreesDealt[VKBR_CHAIRS] = {};
    int32_t m_nCallWait = 25;
    int32_t m_nMinganWait = 25;
    DWORD m_dwDealTick = 0;
    int32_t m_nLeadChair[VKBR_CHAIRS] = {};
    int32_t m_nAutoThrowRecord = 0;
    int32_t m_nAutoThrowMax = 0;
    int32_t m_nAutoCount[VKBR_CHAIRS] = {};
    int32_t m_nAutoOrder[VKBR_CHAIRS] = {};
    bool m_bSeeded = false;
    std::mt19937 m_dealRandom;
};

// The program's one rules object, built on first use.
CVkBrTable& GetVkBrTable();
