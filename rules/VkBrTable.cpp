// The rules object: construction, resets, the settings file, the table info,
// card records, dealing and the records the game fills for the clients.
#include "rules/VkBrTable.h"

#include <cstdio>
#include <cstring>

#include "platform/win/Clock.h"
#include "platform/win/Profile.h"
#include "rules/ServerSettings.h"

// Builds the rules table, resets it, reads the settings, deals, and fills the records that go to
// the clients. The card records in the table info are the one store of where each card lies:
// ChooseBanker shuffles them, DealCard gives each an owner, and the hand queries scan them by
// chair and state. Throws change those records elsewhere in the class, and the Fill and Build
// methods copy them out, hiding other hands where needed. The per-chair rank counts repeat part of
// this, so whatever moves a card must update both. Reset and ChooseBanker call ReadRules, which
// makes the table info when there is none.
CVkBrTable::CVkBrTable(int32_t roomID, int32_t tableNO, DWORD options)
    : CCardGameTable(roomID, tableNO, 1, VKBR_CHAIRS, options, 0, 3, VKBR_CARDS, 4, UNITE_CARD_MAX, 0, 16, 13, 0,
                     nullptr, 30, 4, 2, 400, 0, 100, DefaultCardRank, DefaultCardSuit, DefaultCardNumber,
                     DefaultCardScore, GetCardOrder, DefaultRankOrder)
{
    // During construction a virtual call cannot reach a further derived class, and the qualified
    // name says so openly.
    CVkBrTable::Reset(TRUE);
}

// The reset still writes to the table info in use, so one set through SetTableInfo must outlive
// this object or be detached first. The rules' own one is destroyed only after this body has run.
CVkBrTable::~CVkBrTable() { CVkBrTable::Reset(TRUE); }

// The language guards the first construction of the static object against concurrent callers, but
// later calls on the shared table are not synchronised here. Its room id is the default -1, which
// is then its key in the settings file.
CVkBrTable& GetVkBrTable()
{
    static CVkBrTable table;
    return table;
}

//---- Resets and settings ----

void CVkBrTable::Reset(BOOL full)
{
    CCardGameTable::Reset(full);
    ResetTableInfo(m_pTableInfo);
    // Only a full reset drops the mode, the landlord, the ally and the bout history; a partial one
    // keeps them for the next round.
    if (full) {
        for (int32_t c = 0; c < VKBR_CHAIRS; ++c)
            GetChairRecord(c)->nTurnSeconds = 20;
        m_nGameMode = 0;
        m_nLandlordChair = -1;
        m_nAllyChair = -1;
        // ReadRules reads the least bout count only while it is zero, so this assignment is what
        // lets a full reset take the value now in the file.
        m_nLeastBout = 0;
        memset(m_nHistory, 0, sizeof(m_nHistory));
        memset(m_nHistoryTotals, 0, sizeof(m_nHistoryTotals));
    }
    // Places and stuck marks belong to one round: a kept one would go into the next result.
    memset(m_nPlace, 0, sizeof(m_nPlace));
    memset(m_nStuck, 0, sizeof(m_nStuck));
    m_nCard215Chair = -1;
    m_nPrevThrower = -1;
    m_nRelationMode = -1;
    memset(m_nRole, 0, sizeof(m_nRole));
    m_nSpecialCard = -1;
    m_nMultiplier = 1;
    m_nRoundEnd = -1;
    ReadRules();
    memset(m_nLeadChair, 0, sizeof(m_nLeadChair));
    // This comes after ReadRules and clears two values it has just read, so auto throws are not
    // counted until ResetRound or ChooseBanker reads the settings again.
    m_nAutoThrowRecord = 0;
    m_nAutoThrowMax = 0;
    memset(m_nAutoCount, 0, sizeof(m_nAutoCount));
    memset(m_nAutoOrder, 0, sizeof(m_nAutoOrder));
}

void CVkBrTable::ResetRound()
{
    CCardGameTable::ResetRound();
    ReadRules();
    // Mode 0 is none of the four modes: IsRoundOver answers FALSE and ComputeScores gives zeros
    // until ApplyRoundSetup accepts a new setup.
    m_nGameMode = 0;
    memset(m_nHistory, 0, sizeof(m_nHistory));
    memset(m_nHistoryTotals, 0, sizeof(m_nHistoryTotals));
    memset(m_nPlace, 0, sizeof(m_nPlace));
    memset(m_nStuck, 0, sizeof(m_nStuck));
}

// Every setting has its own section, keyed by the room id: for room 12, the key 12 in section
// throwwait gives the throw wait, and 20 applies when it is missing. It runs again at each reset
// and deal, so edits to the file take effect without a restart.
void CVkBrTable::ReadRules()
{
    std::string file = GetGameSettingsPath();
    char key[16];
    snprintf(key, sizeof(key), "%ld", static_cast<long>(m_nRoomID));
    auto read = [&](const char* section, int32_t fallback) {
        return static_cast<int32_t>(GetPrivateProfileIntA(section, key, fallback, file.c_str()));
    };
    // A value above zero stays in force until a full reset, so a series of bouts cannot change its
    // length halfway. A zero is looked up again at each call.
    if (m_nLeastBout == 0)
        m_nLeastBout = read("leastbout", 0);
    m_nThrowWait = read("throwwait", 20);
    m_nCallWait = read("callwait", 25);
    m_nMinganWait = read("minganwait", 25);
    m_nAutoThrowRecord = read("autothrowrecord", 0);
    m_nAutoThrowMax = read("autothrowmax", 0);
    for (int32_t c = 0; c < VKBR_CHAIRS; ++c)
        GetChairRecord(c)->nWait = m_nThrowWait;
}

// All checks come before the first assignment, which is how a refused setup leaves the table as it
// was.
BOOL CVkBrTable::ApplyRoundSetup(const RoundSetup& setup)
{
    BOOL ally = setup.nGameMode == MODE_ALLY_OPEN || setup.nGameMode == MODE_ALLY_DARK;
    BOOL alone = setup.nGameMode == MODE_ALONE_OPEN || setup.nGameMode == MODE_ALONE_DARK;
    if ((!ally && !alone) || !ValidVkBrChair(setup.nLandlordChair) || !ValidVkBrChair(setup.nAllyChair))
        return FALSE;
    // Both sides are 0 or 1, so one comparison refuses both mismatches: mode 1 with landlord 2 and
    // ally 2 gives 1 == 1, and mode 3 with landlord 2 and ally 0 gives 0 == 0.
    if (ally == (setup.nAllyChair == setup.nLandlordChair))
        return FALSE; // an ally is another chair, alone the landlord is its own
    if ((setup.nSpecialCard != -1 && !IsValidCardID(setup.nSpecialCard)) || setup.nMultiplier < 1)
        return FALSE;
    // Only the range of each role is checked; that the roles agree with the landlord and ally
    // chairs is up to the caller.
    for (int32_t role : setup.nRole) {
        if (role < 0 || role > ROLE_HIDDEN)
            return FALSE;
    }
    m_nGameMode = setup.nGameMode;
    m_nLandlordChair = setup.nLandlordChair;
    m_nAllyChair = setup.nAllyChair;
    m_nSpecialCard = setup.nSpecialCard;
    memcpy(m_nRole, setup.nRole, sizeof(m_nRole));
    m_nMultiplier = setup.nMultiplier;
    return TRUE;
}

//---- Bout rules ----

DWORD CVkBrTable::StartPlaying() { return AddStatus(TS_PLAYING | TS_IN_GAME); }

// Inside a series the table counts as playing even between bouts. With a least count of 8, bout 3
// gives TRUE whatever the status says; from bout 8 on, the status bit decides.
BOOL CVkBrTable::IsPlaying()
{
    if (m_nLeastBout > 0 && m_nBoutCount > 0 && m_nBoutCount < m_nLeastBout)
        return TRUE;
    return (m_dwStatus & TS_PLAYING) ? TRUE : FALSE;
}

// This is not the plain opposite of IsPlaying. With a least count of 8, bout count 0 and
// m_bFirstBout set, a table without TS_PLAYING gets FALSE from both: the series is due but has not
// begun.
BOOL CVkBrTable::IsNotPlaying()
{
    if (IsPlaying())
        return FALSE;
    if (m_nLeastBout > 0 && m_bFirstBout == 1 && m_nBoutCount < m_nLeastBout)
        return FALSE;
    return TRUE;
}

int32_t CVkBrTable::GetActingChair(int32_t chair, int32_t seconds)
{
    if (chair == GetCurrentChair() || (m_nLeastBout > 0 && m_nBoutCount > 0 && m_nBoutCount < m_nLeastBout))
        return chair;
    // The unsigned difference stays right when the tick counter wraps round to zero. The limit is
    // strict: with 20 seconds, exactly 20000 ms still returns the chair asked for.
    if (GetTickCount() - m_dwActionTick > static_cast<DWORD>(seconds) * 1000)
        return GetCurrentChair();
    return chair;
}

BOOL CVkBrTable::IsCardRequest(int32_t id)
{
    // The conditional operator binds more loosely than ||, so it turns the whole test into TRUE or
    // FALSE, not just the range part. Both ends of the range belong to it.
    return CCardGameTable::IsCardRequest(id) || (id >= 19930425 && id <= 19930435) ? TRUE : FALSE;
}

//---- Table info and card records ----

TableInfo* CVkBrTable::GetTableInfo()
{
    // The pointer is null only until a table info is made or set, so an existing one is never
    // replaced here.
    if (m_pTableInfo == nullptr) {
        m_OwnTableInfo = std::make_unique<TableInfo>();
        ResetTableInfo(m_OwnTableInfo.get());
        m_pTableInfo = m_OwnTableInfo.get();
    }
    return m_pTableInfo;
}

// The caller keeps ownership of info and must keep it alive while it is set. Null goes back to the
// rules' own one, and if that was never made, GetTableInfo makes it at the next call.
void CVkBrTable::SetTableInfo(TableInfo* info) { m_pTableInfo = info != nullptr ? info : m_OwnTableInfo.get(); }

void CVkBrTable::PrepareGameData() { GetTableInfo(); }

CardUnite* CVkBrTable::GetLastThrow() { return &GetTableInfo()->LastUnite; }

ChairTimes* CVkBrTable::GetChairRecord(int32_t chair)
{
    return ValidVkBrChair(chair) ? &GetTableInfo()->chairTimes[chair] : nullptr;
}

void CVkBrTable::SetLevelRank(int32_t rank) { GetTableInfo()->nLevelRank = rank; }

int32_t CVkBrTable::GetLevelRank() { return GetTableInfo()->nLevelRank; }

CardRecord* CVkBrTable::GetCardRecord(int32_t card)
{
    // Hidden cards in a client's copy carry the id -1, so a search for -1 would return whichever
    // of them came first.
    if (card < 0)
        return nullptr;
    for (CardRecord& record : GetTableInfo()->CardRecords) {
        if (record.nCardID == card)
            return &record;
    }
    return nullptr;
}

// The cards come out in deal order, as that is the order of the records. A null out only counts.
// Entries past the returned count are left alone, so callers that need an end mark fill the array
// with -1 first; out needs room for m_nHandCapacity ids.
int32_t CVkBrTable::GetHandCards(int32_t chair, int32_t* out)
{
    int32_t n = 0;
    for (const CardRecord& record : GetTableInfo()->CardRecords) {
        if (record.nChairNO == chair && record.nState == CS_IN_HAND && n < m_nHandCapacity) {
            if (out != nullptr)
                out[n] = record.nCardID;
            ++n;
        }
    }
    return n;
}

int32_t CVkBrTable::CountHandCards(int32_t chair) { return GetHandCards(chair, nullptr); }

int32_t CVkBrTable::GetHandCount(int32_t chair) { return ValidVkBrChair(chair) ? GetHandCards(chair, nullptr) : 0; }

int32_t CVkBrTable::CountValidCards(const int32_t* ids, int32_t n)
{
    // Only real card ids count: an id beyond the deck is no card.
    int32_t count = 0;
    for (int32_t i = 0; i < n; ++i)
        count += IsValidCardID(ids[i]) ? 1 : 0;
    return count;
}

// CS_THROWN marks throws still current in the trick. A chair's cards are aged when the turn
// reaches it again, and AgeAllThrows does it for all chairs when the trick ends.
void CVkBrTable::AgeChairThrows(int32_t chair)
{
    for (CardRecord& record : GetTableInfo()->CardRecords) {
        if (record.nChairNO == chair && record.nState == CS_THROWN)
            record.nState = CS_THROWN_OLD;
    }
}

void CVkBrTable::AgeAllThrows()
{
    for (CardRecord& record : GetTableInfo()->CardRecords) {
        if (record.nState == CS_THROWN)
            record.nState = CS_THROWN_OLD;
    }
}

BOOL CVkBrTable::GiveCard(int32_t from, int32_t to, int32_t card)
{
    CardRecord* record = GetCardRecord(card);
    // Only the owner is compared, not the card's state, and the state goes along unchanged.
    if (record == nullptr || record->nChairNO != from || !ValidVkBrChair(from) || !ValidVkBrChair(to))
        return FALSE;
    record->nChairNO = to;
    int32_t rank = GetCardRank(card, 0);
    // The counts must move with the record, or the rank counts of both chairs would no longer
    // match their hands.
    --m_nRankCount[from][rank];
    ++m_nRankCount[to][rank];
    return TRUE;
}

int32_t CVkBrTable::GetChairByPlace(int32_t place)
{
    // Place 0 belongs to chairs that have not finished, so asking for it must not return one of
    // them.
    if (place < 1)
        return -1;
    for (int32_t c = 0; c < VKBR_CHAIRS; ++c) {
        if (GetTableInfo()->nFinishPlace[c] == place)
            return c;
    }
    return -1;
}

BOOL CVkBrTable::IsDeckComplete()
{
    int32_t seen[CARDS_PER_DECK] = {};
    for (const CardRecord& record : GetTableInfo()->CardRecords) {
        if (!IsValidCardID(record.nCardID))
            return FALSE;
        // The remainder puts the same card of different decks in one slot: ids 3 and 3 +
        // CARDS_PER_DECK both count in slot 3, and each slot must reach the number of decks.
        ++seen[record.nCardID % CARDS_PER_DECK];
    }
    for (int32_t count : seen) {
        if (count != m_nDecks)
            return FALSE;
    }
    return TRUE;
}

//---- Dealing ----

void CVkBrTable::ChooseBanker()
{
    // The new deal starts from current settings and zeroed counts; DealCard only adds to the rank
    // counts, so old ones would pile up.
    ReadRules();
    memset(m_nRankCount, 0, sizeof(m_nRankCount));
    memset(m_nThreesDealt, 0, sizeof(m_nThreesDealt));
    TableInfo* info = GetTableInfo();
    info->nDealtCount = 0;
    // With a seed, the banker is the first number drawn and the shuffle keys follow. Another draw
    // anywhere in between would change the deals that a given seed gives.
    m_nBankerChair = m_bSeeded ? static_cast<int32_t>(m_dealRandom() % static_cast<uint32_t>(m_nChairCount))
                               : RandomBelow(m_nChairCount);

    int32_t ids[VKBR_CARDS], keys[VKBR_CARDS];
    CGamePlayer* first = GetPlayerAt(0);
    // With nSeedB 3 and nSeedA 7, for instance, 37 is added to the tick count; without a player on
    // chair 0 nothing is added.
    int32_t seed = first != nullptr ? 10 * first->nSeedB + first->nSeedA : 0;
    if (!m_bSeeded)
        srand(GetTickCount() + static_cast<unsigned>(seed));
    for (int32_t i = 0; i < VKBR_CARDS; ++i) {
        ids[i] = i;
        keys[i] = m_bSeeded ? static_cast<int32_t>(m_dealRandom() % 216000) : rand() % 216000;
    }
    // Sorting the random keys in descending order carries the ids along, and that is the shuffle.
    // Keys 5, 90, 40 for ids 0, 1, 2 become 90, 40, 5, so the deck is 1, 2, 0.
    for (int32_t i = 0; i < VKBR_CARDS - 1; ++i) {
        for (int32_t j = i + 1; j < VKBR_CARDS; ++j) {
            if (keys[i] < keys[j]) {
                std::swap(keys[i], keys[j]);
                std::swap(ids[i], ids[j]);
            }
        }
    }
    for (int32_t k = 0; k < VKBR_CARDS; ++k) {
        CardRecord& record = info->CardRecords[k];
        record = CardRecord{
            ids[k], GetCardRank(ids[k], 0), GetCardSuit(ids[k], 0), GetCardNumber(ids[k], 0), CS_NOT_DEALT, -1, k, 0};
    }
    // One step forward here cancels the step back that opens the loop, so the banker gets the
    // first card. Five chairs take 43 full rounds, 215 cards, and the last card goes to the banker
    // as well, who ends with 44.
    int32_t chair = GetNextChair(m_nBankerChair);
    for (int32_t k = 0; k < VKBR_CARDS; ++k) {
        chair = GetPrevChair(chair);
        DealCard(chair);
    }
    // The hands are kept as dealt, because the records change with each throw and BuildGameResult
    // still has to report the original deal.
    m_DealtHands.assign(static_cast<size_t>(VKBR_CHAIRS * m_nHandCapacity), -1);
    for (int32_t c = 0; c < VKBR_CHAIRS; ++c)
        GetHandCards(c, &m_DealtHands[static_cast<size_t>(c * m_nHandCapacity)]);
    SetCurrentChair(m_nBankerChair);
    m_dwDealTick = GetTickCount();
}

void CVkBrTable::SetDealSeed(uint32_t seed)
{
    // Neither reset clears this mark, and the generator runs on from deal to deal, so repeating a
    // deal means setting its seed again.
    m_bSeeded = true;
    m_dealRandom.seed(seed);
}

void CVkBrTable::SetDealSeed(const uint32_t* pWords, size_t nWords)
{
    std::seed_seq words(pWords, pWords + nWords);
    m_bSeeded = true;
    m_dealRandom.seed(words);
}

// Takes the next record of the shuffled deck and returns its card id, or -1 without touching
// anything when the deck is used up or the chair is invalid.
int32_t CVkBrTable::DealCard(int32_t chair)
{
    TableInfo* info = GetTableInfo();
    if (info->nDealtCount >= VKBR_CARDS || !ValidVkBrChair(chair))
        return -1;
    CardRecord& record = info->CardRecords[info->nDealtCount++];
    record.nState = CS_IN_HAND;
    record.nChairNO = chair;
    record.nThrowIndex = 0;
    int32_t rank = GetCardRank(record.nCardID, 0);
    ++m_nRankCount[chair][rank];
    if (rank == 2)
        ++m_nThreesDealt[chair];
    // The 216 ids run from 0 to 215, so this notes who was dealt the last of them.
    if (record.nCardID == 215)
        m_nCard215Chair = chair;
    return record.nCardID;
}

//---- Records for the clients ----

int32_t CVkBrTable::FillStartDataCommon(void* buffer, int32_t size)
{
    if (buffer == nullptr || static_cast<size_t>(size) < sizeof(GameStartRecord))
        return 0;
    auto* start = static_cast<GameStartRecord*>(buffer);
    memcpy(start->szGameID, m_szGameID, sizeof(start->szGameID));
    start->nBoutNO = m_nBoutCount;
    start->nBaseDeposit = m_nBaseDeposit;
    start->nBaseScore = m_nBaseScore;
    start->bDepositRules = m_bAllFlag4;
    start->nWord12 = m_bAllFlag4000;
    start->nFirstChair = m_nBankerChair;
    start->nCurrentChair = m_nCurrentChair;
    start->dwStatus = m_dwStatus;
    start->nThrowWait = m_nThrowWait;
    start->nWord17 = 90;
    start->nWord18 = 3;
    start->nCallWait = m_nCallWait;
    start->nMingAnWait = m_nMinganWait;
    start->nLandlordChair = m_nLandlordChair;
    start->nAllyChair = m_nAllyChair;
    start->nSpecialCard = m_nSpecialCard;
    memcpy(start->nChairRole, m_nRole, sizeof(start->nChairRole));
    start->nPlayMode = m_nGameMode;
    start->nMultiple = m_nMultiplier;
    return m_nGameMode;
}

int32_t CVkBrTable::GetStartDataSize() { return static_cast<int32_t>(sizeof(GameStartRecord)); }

BOOL CVkBrTable::FillStartData(void* buffer, int32_t size, int32_t chair, int32_t flag)
{
    if (buffer == nullptr || static_cast<size_t>(size) < sizeof(GameStartRecord))
        return FALSE;
    memset(buffer, 0, static_cast<size_t>(size));
    FillStartDataCommon(buffer, size);
    auto* start = static_cast<GameStartRecord*>(buffer);
    // These counts are those of a full deal, not of the records, so they hold only before the
    // first throw.
    start->nHandCount = chair == m_nBankerChair ? VKBR_BANKER_CARDS : VKBR_OTHER_CARDS;
    for (int32_t c = 0; c < VKBR_CHAIRS; ++c)
        start->nChairCards[c] = c == m_nBankerChair ? VKBR_BANKER_CARDS : VKBR_OTHER_CARDS;
    // A non-zero flag ends the work before any card is written: the card list stays zero from the
    // memset and the flag itself is returned.
    if (flag)
        return flag;
    // Id 0 is a real card, so unused entries need -1. The return value is then the number of
    // cards, which is 0 for an invalid chair although the record is filled.
    FillMinusOne(start->nDealtCards, UNITE_CARD_MAX);
    return ValidVkBrChair(chair) ? GetHandCards(chair, start->nDealtCards) : 0;
}

int32_t CVkBrTable::GetTableInfoSize() { return static_cast<int32_t>(sizeof(TableInfo)); }

BOOL CVkBrTable::FillTableInfo(void* buffer, int32_t size, int32_t chair, int32_t hideAll)
{
    if (buffer == nullptr || static_cast<size_t>(size) < sizeof(TableInfo))
        return FALSE;
    memset(buffer, 0, static_cast<size_t>(size));
    auto* copy = static_cast<TableInfo*>(buffer);
    // This writes the start record at the front of the buffer, so Start must stay the first member
    // of TableInfo.
    FillStartDataCommon(copy, size);
    for (int32_t c = 0; c < VKBR_CHAIRS; ++c)
        copy->Start.nChairCards[c] = GetHandCount(c);
    // The elapsed time is capped five seconds below the wait: with a wait of 20, 12 seconds are
    // sent as 12 and 18 as 15. A wait under five gives 0, as does a turn that has no start tick.
    int32_t wait = GetStatusWaitSeconds() - 5;
    int32_t elapsed = m_dwTurnTick != 0 ? static_cast<int32_t>((GetTickCount() - m_dwTurnTick) / 1000) : 0;
    copy->Start.nElapsed = elapsed < wait ? elapsed : (wait > 0 ? wait : 0);

    const TableInfo* own = GetTableInfo();
    // One copy takes all members from nLastThrowChair up to, but not including, chairTimes. It
    // depends on their order in TableInfo: a member moved out of that range is no longer sent.
    memcpy(reinterpret_cast<char*>(copy) + offsetof(TableInfo, nLastThrowChair),
           reinterpret_cast<const char*>(own) + offsetof(TableInfo, nLastThrowChair),
           offsetof(TableInfo, chairTimes) - offsetof(TableInfo, nLastThrowChair));
    for (int32_t c = 0; c < VKBR_CHAIRS; ++c) {
        copy->chairTimes[c] = own->chairTimes[c];
        GetChairRecord(c)->nHandCount = GetHandCount(c);
        copy->nFinishPlace[c] = m_nPlace[c];
        copy->nStuck[c] = m_nStuck[c][0];
    }
    BOOL showOwn = !hideAll && ValidVkBrChair(chair) && HoldsCards(chair);
    // The masking works on the copy, so the table keeps its ids. For a card in hand, nThrowCount
    // is reused to carry the size of its owner's hand.
    for (CardRecord& record : copy->CardRecords) {
        if (record.nState != CS_IN_HAND)
            continue;
        int32_t owner = record.nChairNO;
        record.nThrowCount = GetHandCount(owner);
        if (showOwn && owner == chair)
            continue;
        // A hidden card shows nothing of itself.
        record.nCardID = -1;
        record.nRank = 0;
        record.nSuit = 0;
        record.nNumber = 0;
    }
    memcpy(copy->dwChairFlags, m_dwChairFlags, sizeof(copy->dwChairFlags));
    memcpy(copy->nHistory, m_nHistory, sizeof(copy->nHistory));
    memcpy(copy->nHistoryTotals, m_nHistoryTotals, sizeof(copy->nHistoryTotals));
    memcpy(copy->nYielded, m_nLeadChair, sizeof(copy->nYielded));
    return TRUE;
}

int32_t CVkBrTable::GetTableStateSize() { return static_cast<int32_t>(sizeof(VkBrTableState)); }

int32_t CVkBrTable::FillTableState(void* buffer, int32_t size)
{
    // A buffer too small for this game's state still gets the base part, without the history.
    if (buffer == nullptr || static_cast<size_t>(size) < sizeof(VkBrTableState))
        return CCardGameTable::FillTableState(buffer, size);
    CCardGameTable::FillTableState(buffer, size);
    auto* state = static_cast<VkBrTableState*>(buffer);
    memcpy(state->nHistory, m_nHistory, sizeof(state->nHistory));
    memcpy(state->nHistoryTotals, m_nHistoryTotals, sizeof(state->nHistoryTotals));
    return size;
}

int32_t CVkBrTable::GetResultSize() { return static_cast<int32_t>(sizeof(VkBrGameResult)); }

int32_t CVkBrTable::BuildGameResult(GameResult* result, int32_t a, int32_t b)
{
    auto* game = reinterpret_cast<VkBrGameResult*>(result);
    // Anything put in the result before this call is lost. The base class comes last, so that its
    // own fields survive the clearing.
    memset(game, 0, sizeof(*game));
    for (int32_t c = 0; c < VKBR_CHAIRS; ++c) {
        FillMinusOne(game->nChairCards[c], UNITE_CARD_MAX);
        game->nChairCardCount[c] = GetHandCards(c, game->nChairCards[c]);
        game->nPlace[c] = m_nPlace[c];
    }
    // Before the first deal the stored hands are empty, and rows of another length would land in
    // the wrong chairs, so both cases send -1 throughout.
    if (m_DealtHands.size() == static_cast<size_t>(VKBR_CHAIRS * UNITE_CARD_MAX))
        memcpy(game->nDealtHands, m_DealtHands.data(), sizeof(game->nDealtHands));
    else
        FillMinusOne(&game->nDealtHands[0][0], VKBR_CHAIRS * UNITE_CARD_MAX);
    game->nEndKind = m_nRoundEnd;
    // With a least count of 8, bout 3 gives 0 because the series goes on; bout 8, or no least
    // count, gives 1.
    game->nEndFlag = m_nBoutCount < m_nLeastBout ? 0 : 1;
    game->nNextStepWait = 5;
    return CCardGameTable::BuildGameResult(result, a, b);
}

void CVkBrTable::SetResultBaseScore(GameResult* result, int32_t a, int32_t b)
{
    CCardGameTable::SetResultBaseScore(result, a, b);
    auto* game = reinterpret_cast<VkBrGameResult*>(result);
    game->nResultBaseScore = GetBaseScore(0);
    char key[16];
    snprintf(key, sizeof(key), "%ld", static_cast<long>(m_nRoomID));
    int32_t fixed = static_cast<int32_t>(GetPrivateProfileIntA("basescore", key, 0, GetGameSettingsPath().c_str()));
    // Only a positive setting for the room replaces the computed base score; a missing or zero one
    // leaves it.
    if (fixed > 0)
        game->nResultBaseScore = fixed;
}

void CVkBrTable::ApplyResult(GameResult* result, int32_t a)
{
    CCardGameTable::ApplyResult(result, a);
    if (m_nBoutCount < 1)
        return;
    // The history is a ring: bout 1 goes to slot 0, and bout BOUT_HISTORY + 1 overwrites it. The
    // totals still include overwritten bouts. A bout count below 1 would give a negative slot,
    // hence the return above.
    int32_t slot = (m_nBoutCount - 1) % BOUT_HISTORY;
    for (int32_t c = 0; c < VKBR_CHAIRS; ++c) {
        int32_t value = m_nBaseDeposit != 0 ? result->nDepositDiffs[c] : result->nScoreDiffs[c];
        m_nHistory[c][slot] = value;
        m_nHistoryTotals[c] += value;
    }
}
