// Throws, passes, turns, the round end with its finishing places, and the
// scoring of a round with its zero-sum check.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "net/Log.h"
#include "platform/win/Clock.h"
#include "rules/VkBrTable.h"

namespace {

// Takes a throw or pass from its check to its effect, then ends the round and scores it.
// ValidateThrow and ValidatePass change no table state; ThrowCards then marks the cards and notes
// the previous thrower, and AdvanceAfterThrow or AdvanceAfterPass moves the turn. The order
// matters, because AdvanceAfterThrow needs the emptied hand and the previous thrower that
// ThrowCards leaves behind. IsRoundOver hands out the places still open, and ComputeScores turns
// the places into scores that add up to zero.
BOOL SameIdSet(const CardUnite& a, const CardUnite& b, int32_t count)
{
    int32_t x[UNITE_CARD_MAX], y[UNITE_CARD_MAX];
    memcpy(x, a.nCardIDs, sizeof(x));
    memcpy(y, b.nCardIDs, sizeof(y));
    // Sorting the copies makes the order of the ids irrelevant, so 7, 3 equals 3, 7, and leaves
    // both unites as they were.
    std::sort(x, x + count);
    std::sort(y, y + count);
    return memcmp(x, y, sizeof(int32_t) * static_cast<size_t>(count)) == 0 ? TRUE : FALSE;
}

} // namespace

//---- Checks ----

BOOL CVkBrTable::IsThrowInHand(const CardsThrow* pCardsThrow)
{
    // Each id is looked up by itself, so the same card named twice passes here; ValidateThrow
    // checks for that separately. Entries past the count must be -1, so no card can be carried
    // along uncounted.
    const CardUnite& unite = pCardsThrow->Unite;
    int32_t count = unite.nCardCount < 0 ? 0 : unite.nCardCount;
    for (int32_t i = 0; i < UNITE_CARD_MAX; ++i) {
        int32_t id = unite.nCardIDs[i];
        if (i >= count) {
            if (id != -1)
                return FALSE;
        } else if (!IsValidCardID(id) || !IsCardInHand(pCardsThrow->nChairNO, &id, 1)) {
            return FALSE;
        }
    }
    return TRUE;
}

BOOL CVkBrTable::ValidateThrow(CardsThrow* pCardsThrow)
{
    const CardUnite& unite = pCardsThrow->Unite;
    const int32_t count = unite.nCardCount;
    const int32_t chair = pCardsThrow->nChairNO;
    // The upper bound comes first because later steps use the count as a length into arrays of
    // fixed size.
    if (count > THROW_CARD_MAX) {
        LogPrintf("ValidateThrow false nCardCount [%d] > 44", count);
        return FALSE;
    }
    if ((m_dwStatus & TS_WAITING_THROW) == 0) {
        LogPrintf("ValidateThrow false m_dwStatus not TS_WAITING_THROW");
        return FALSE;
    }
    if (chair != GetCurrentChair()) {
        LogPrintf("ValidateThrow false pCardsThrow.nChairNO!=GetCurrentChair");
        return FALSE;
    }
    if (!ValidateChair(chair)) {
        LogPrintf("ValidateThrow false ValidateChair false [%d]", chair);
        return FALSE;
    }
    // Every one of the first nCardCount ids is a card of this hand, and the rest are empty.
    if (!IsThrowInHand(pCardsThrow)) {
        LogPrintf("ValidateThrow false IsCardInHand false");
        return FALSE;
    }
    // A negative count is read as zero by IsThrowInHand and fails here, since the number of valid
    // cards cannot be negative.
    if (CountValidCards(unite.nCardIDs, UNITE_CARD_MAX) != count)
        return FALSE;
    if (!AreIdsUnique(unite.nCardIDs, count)) {
        LogPrintf("Card not Unique!");
        return FALSE;
    }
    // Threes may only go out as a whole last hand. From a hand of three threes, throwing two fails
    // because 3 is not 2; a three beside any other card fails the second test. The special card
    // does not count as a three.
    if (ContainsThree(unite.nCardIDs, count) && (GetHandCount(chair) != count || !IsHandAllThrees(chair)))
        return FALSE;
    UniteDetails details{};
    if (!GetUniteDetails(unite.nCardIDs, UNITE_CARD_MAX, &details, unite.dwType)) {
        LogPrintf("ValidateThrow false GetUniteDetails false");
        return FALSE;
    }
    // The combination is the one the cards make, not the one the thrower declares.
    const CardUnite& rebuilt = details.uniteCards[0];
    // Type, beat mask, count and set of ids must all agree with what was declared; only the order
    // of the ids may differ.
    if (rebuilt.dwType != unite.dwType || rebuilt.dwBeatMask != unite.dwBeatMask || rebuilt.nCardCount != count ||
        !SameIdSet(rebuilt, unite, count)) {
        LogPrintf("ValidateThrow false declared unite differs");
        return FALSE;
    }
    // A last thrower of -1 means this throw opens a trick, so there is nothing to beat.
    if (GetTableInfo()->nLastThrowChair != -1 && !CompareCards(GetLastThrow(), &rebuilt)) {
        std::string text;
        char id[16];
        for (int32_t i = 0; i < count; ++i) {
            snprintf(id, sizeof(id), "[%d]", static_cast<int>(unite.nCardIDs[i]));
            text += id;
        }
        LogPrintf("ValidateThrow false CompareCards false %s ", text.c_str());
        return FALSE;
    }
    // unite refers to this same object, so assigning any earlier would have compared the rebuilt
    // combination with itself.
    pCardsThrow->Unite = rebuilt;
    return TRUE;
}

BOOL CVkBrTable::ValidatePass(const CardsPass* record)
{
    if ((m_dwStatus & TS_PLAYING) == 0 || (m_dwStatus & TS_WAITING_THROW) == 0)
        return FALSE;
    if (!ValidateChair(record->nChairNO) || !ValidateChair(GetCurrentChair()))
        return FALSE;
    // The chair that opens a trick has to throw: with no last throw on the table, a pass is
    // refused.
    return record->nChairNO == GetCurrentChair() && GetTableInfo()->nLastThrowChair != -1 ? TRUE : FALSE;
}

BOOL CVkBrTable::ContainsThree(const int32_t* ids, int32_t n)
{
    for (int32_t i = 0; i < n; ++i) {
        // Rank 2 is the rank of the threes. Invalid ids are skipped, so -1 entries do no harm.
        if (IsValidCardID(ids[i]) && ids[i] != m_nSpecialCard && GetCardRank(ids[i], 0) == 2)
            return TRUE;
    }
    return FALSE;
}

BOOL CVkBrTable::IsHandAllThrees(int32_t chair)
{
    if (!ValidVkBrChair(chair))
        return FALSE;
    int32_t hand[UNITE_CARD_MAX];
    int32_t n = GetHandCards(chair, hand);
    // An empty hand must not count as all threes, or AdvanceAfterThrow would mark a chair that has
    // just gone out as stuck.
    if (n == 0)
        return FALSE;
    for (int32_t i = 0; i < n; ++i) {
        if (hand[i] == m_nSpecialCard || GetCardRank(hand[i], 0) != 2)
            return FALSE;
    }
    return TRUE;
}

//---- Applying a throw ----

int32_t CVkBrTable::ThrowCards(CardsThrow* pCardsThrow)
{
    const int32_t chair = pCardsThrow->nChairNO;
    if (!ValidVkBrChair(chair))
        return 0;
    TableInfo* info = GetTableInfo();
    // The previous thrower is saved before it is overwritten, as AdvanceAfterThrow needs it for
    // the stuck mark. It is -1 when this throw opens a trick.
    m_nPrevThrower = info->nLastThrowChair;
    info->nLastThrowChair = chair;
    info->LastUnite = pCardsThrow->Unite;

    const CardUnite& unite = pCardsThrow->Unite;
    int32_t count = unite.nCardCount < UNITE_CARD_MAX ? unite.nCardCount : UNITE_CARD_MAX;
    for (int32_t i = 0; i < count && unite.nCardIDs[i] != -1; ++i) {
        int32_t id = unite.nCardIDs[i];
        CardRecord* record = GetCardRecord(id);
        if (record != nullptr) {
            record->nChairNO = chair;
            record->nState = CS_THROWN;
            record->nThrowIndex = i;
            record->nThrowCount = unite.nCardCount;
            int32_t rank = GetCardRank(id, 0);
            if (m_nRankCount[chair][rank] > 0)
                --m_nRankCount[chair][rank];
        }
        // Throwing the special card reveals all roles. The landlord is tested first, so when he
        // plays alone and is also stored as the ally, he still gets ROLE_LANDLORD.
        if (id == m_nSpecialCard) {
            for (int32_t c = 0; c < VKBR_CHAIRS; ++c)
                m_nRole[c] = c == m_nLandlordChair ? ROLE_LANDLORD : (c == m_nAllyChair ? ROLE_ALLY : ROLE_OTHER);
        }
    }

    // With a limit of 10, a chair's auto throws number 1 and 7 are reported through nAutoThrow and
    // nAutoCount, and number 10 gives the chair its order. Later ones change nothing but the
    // count.
    if (m_nAutoThrowRecord != 0 && pCardsThrow->nAutoThrow == 1) {
        int32_t n = ++m_nAutoCount[chair];
        if (n < m_nAutoThrowMax) {
            if (n == 1 || n == m_nAutoThrowMax - 3) {
                pCardsThrow->nAutoThrow = m_nAutoThrowMax;
                pCardsThrow->nAutoCount = n;
            }
        } else if (m_nAutoOrder[chair] == 0) {
            // The order is one more than the number of chairs that already have one, so the first
            // chair to reach the limit gets 1. ApplyAutoPlayPenalty looks for the lowest order,
            // and 0 means the limit was not reached.
            int32_t ordered = 0;
            for (int32_t order : m_nAutoOrder)
                ordered += order != 0 ? 1 : 0;
            m_nAutoOrder[chair] = ordered + 1;
            pCardsThrow->nAutoThrow = m_nAutoThrowMax;
            pCardsThrow->nAutoCount = n;
        }
    }

    ResetChairClock(chair);
    if (m_dwChairFlags[chair] & (CF_OFFLINE | CF_GIVEN_UP | CF_STATE10))
        ++GetChairRecord(chair)->nGivenUpThrows;
    SetStatus(TS_PLAYING | TS_WAITING_THROW);
    return 0;
}

int32_t CVkBrTable::ResetChairClock(int32_t chair)
{
    ChairTimes* times = GetChairRecord(chair);
    if (times != nullptr) {
        // Whole seconds are added, so 7900 ms count as 7.
        times->nUsed += static_cast<int32_t>((GetTickCount() - m_dwStatusTick) / 1000);
        times->nWait = m_nThrowWait;
    }
    return m_nThrowWait;
}

// When several waiting bits are set, the first one tested decides, and a throw comes before the
// two choices.
int32_t CVkBrTable::GetStatusWaitSeconds()
{
    if (m_dwStatus & TS_WAITING_THROW)
        return m_nThrowWait;
    if (m_dwStatus & TS_WAITING_CALL_ALLY)
        return m_nCallWait;
    if (m_dwStatus & TS_WAITING_OPEN_CHOICE)
        return m_nMinganWait;
    return m_nThrowWait;
}

//---- Turns ----

int32_t CVkBrTable::CountFinished()
{
    int32_t n = 0;
    for (int32_t finished : GetTableInfo()->nChairFinished)
        n += finished != 0 ? 1 : 0;
    return n;
}

// The place is kept twice: GetChairByPlace reads the table info, while ComputeScores and the
// result read m_nPlace. Writing both here keeps them equal. The chair must be valid, as nothing
// checks it.
void CVkBrTable::SetPlace(int32_t chair, int32_t place)
{
    GetTableInfo()->nFinishPlace[chair] = place;
    m_nPlace[chair] = place;
}

BOOL CVkBrTable::AdvanceAfterThrow(CardsThrow* pCardsThrow)
{
    TableInfo* info = GetTableInfo();
    const int32_t c = GetCurrentChair();
    // ThrowCards does not move the turn, so the current chair is still the thrower. The finished
    // flag keeps a chair from being placed twice.
    if (ValidVkBrChair(c) && !HoldsCards(c) && info->nChairFinished[c] == 0) {
        info->nChairFinished[c] = 1;
        // The flag is set before counting, so the chair counts itself: with two chairs already out
        // it gets place 3.
        int32_t place = CountFinished();
        SetPlace(c, place);
        pCardsThrow->nPlace = place;
        // A chair with a hidden role that goes out is shown as one of the others, but a hidden
        // ally keeps ROLE_HIDDEN, so going out does not give him away.
        if (m_nRole[c] == ROLE_HIDDEN && !(c == m_nAllyChair && c != m_nLandlordChair))
            m_nRole[c] = ROLE_OTHER;
    }
    // The chair whose throw has just been beaten is marked when only threes are left in its hand.
    // The mark goes into the result as nMenFlag, and the second entry names the chair that beat
    // it.
    if (ValidVkBrChair(m_nPrevThrower) && m_nPrevThrower != c && IsHandAllThrees(m_nPrevThrower)) {
        m_nStuck[m_nPrevThrower][0] = 1;
        m_nStuck[m_nPrevThrower][1] = pCardsThrow->nChairNO;
    }
    // This has to follow the placing above, because IsRoundOver gives the remaining chairs the
    // places after it.
    if (IsRoundOver()) {
        pCardsThrow->nNextChair = pCardsThrow->nChairNO;
        return TRUE;
    }
    // Turns run through GetPrevChair, and chairs without cards are passed over. Each chair reached
    // has its earlier throw aged, even one that is skipped. One full circle is the limit, so the
    // loop ends even when no hand has cards.
    for (int32_t i = 0; i < VKBR_CHAIRS; ++i) {
        int32_t next = SetCurrentChairTimed(GetPrevChair(GetCurrentChair()), m_nThrowWait + TURN_SPARE_SECONDS);
        AgeChairThrows(next);
        if (HoldsCards(next))
            break;
    }
    pCardsThrow->nNextChair = GetCurrentChair();
    if (!HoldsCards(GetCurrentChair()))
        LogPrintf("当前玩家手牌数为0,RoomID:%d, TableNo:%d, ChairNo:%d!", m_nRoomID, m_nTableNO, GetCurrentChair());
    return FALSE;
}

// Every path returns 0; the outcome is in the record, where bNewTrick tells whether the trick
// ended and nNextChair who plays next.
BOOL CVkBrTable::AdvanceAfterPass(CardsPass* record)
{
    TableInfo* info = GetTableInfo();
    const int32_t budget = m_nThrowWait + TURN_SPARE_SECONDS;
    for (int32_t i = 0; i < VKBR_CHAIRS; ++i) {
        int32_t current = SetCurrentChairTimed(GetPrevChair(GetCurrentChair()), budget);
        // The turn has come back to the last thrower, so every other chair has passed or has no
        // cards.
        if (current == info->nLastThrowChair) {
            int32_t lead = current;
            for (int32_t k = 1; k < VKBR_CHAIRS; ++k) {
                lead = GetPrevChair(lead);
                if (m_nLeadChair[lead] && HoldsCards(lead)) {
                    SetCurrentChairTimed(lead, budget);
                    record->nNextChair = lead;
                    return 0;
                }
            }
            // Everyone else passed: a new trick, led by its winner.
            int32_t winner = info->nLastThrowChair;
            record->nTrickWinner = winner;
            // With -1 here, the next throw has nothing to beat and ValidatePass refuses a pass, so
            // the new leader must throw.
            info->nLastThrowChair = -1;
            memset(&info->LastUnite, 0, sizeof(info->LastUnite));
            memset(info->nYielded, 0, sizeof(info->nYielded));
            AgeAllThrows();
            record->bNewTrick = 1;
            if (HoldsCards(winner)) {
                record->nNextChair = winner;
                return 0;
            }
            // The winner went out with the winning throw, so the lead goes on in turn order to the
            // first chair with cards. Four steps reach all the other chairs of the five.
            int32_t next = winner;
            for (int32_t k = 0; k < 4; ++k) {
                next = GetPrevChair(next);
                if (HoldsCards(next)) {
                    record->nNextChair = next;
                    SetCurrentChairTimed(next, budget);
                    break;
                }
            }
            return 0;
        }
        // A chair without cards is skipped, and its last throw stays current until the trick ends.
        if (HoldsCards(current)) {
            AgeChairThrows(current);
            record->nNextChair = current;
            record->bNewTrick = 0;
            return 0;
        }
    }
    return 0;
}

//---- Round end and scores ----

void CVkBrTable::AssignRemainingPlaces(BOOL excludeLandlord)
{
    TableInfo* info = GetTableInfo();
    for (int32_t c = 0; c < VKBR_CHAIRS; ++c) {
        // Places go out in chair order after those already earned: with chairs 0 and 2 out, chairs
        // 1, 3 and 4 get 3, 4 and 5. An excluded landlord stays unplaced, so the caller can give
        // him the last place.
        if (info->nChairFinished[c] != 0 || (excludeLandlord && c == m_nLandlordChair))
            continue;
        info->nChairFinished[c] = 1;
        SetPlace(c, CountFinished());
    }
}

// More than a question: when the round is over, this also fills in the remaining places. A second
// call gives the same places, because finished chairs are skipped and the landlord's 5 is simply
// written again.
BOOL CVkBrTable::IsRoundOver()
{
    BOOL withAlly = m_nGameMode == MODE_ALLY_OPEN || m_nGameMode == MODE_ALLY_DARK;
    BOOL alone = m_nGameMode == MODE_ALONE_OPEN || m_nGameMode == MODE_ALONE_DARK;
    if (!withAlly && !alone)
        return FALSE;
    m_nRoundEnd = 1;
    BOOL othersOut = TRUE;
    for (int32_t c = 0; c < VKBR_CHAIRS; ++c) {
        if (c != m_nLandlordChair && c != m_nAllyChair && HoldsCards(c))
            othersOut = FALSE;
    }
    BOOL landlordHolds = HoldsCards(m_nLandlordChair);
    BOOL allyHolds = HoldsCards(m_nAllyChair);
    if (withAlly) {
        // In the ally modes the round ends when both partners are out, however many cards the
        // others hold.
        if (!landlordHolds && !allyHolds) {
            AssignRemainingPlaces(FALSE);
            return TRUE;
        }
        if (!othersOut)
            return FALSE;
        // Both partners still hold cards while the three others are out in places 1 to 3. The ally
        // gets 4 and the landlord 5, which scores -3 - 1 = -4 units in ComputeScores.
        if (landlordHolds && allyHolds) {
            AssignRemainingPlaces(TRUE);
            GetTableInfo()->nChairFinished[m_nLandlordChair] = 1;
            SetPlace(m_nLandlordChair, 5);
        } else {
            // One partner is already out, so the other is the only chair left and takes place 5.
            AssignRemainingPlaces(FALSE);
        }
        return TRUE;
    }
    // Alone, the landlord ends the round as soon as he is out; his own place is already set and
    // the others share the rest.
    if (!landlordHolds) {
        AssignRemainingPlaces(FALSE);
        return TRUE;
    }
    if (othersOut) {
        AssignRemainingPlaces(TRUE);
        GetTableInfo()->nChairFinished[m_nLandlordChair] = 1;
        SetPlace(m_nLandlordChair, 5);
        return TRUE;
    }
    return FALSE;
}

// Scores only move between chairs of one side, so the sum stays zero. With scores 4, 2, -2, -2,
// -2, the first of the three losers past the limit takes -6 and the other two get 0.
void CVkBrTable::ApplyAutoPlayPenalty(int32_t* scores)
{
    auto onSide = [&](int32_t c) { return c == m_nLandlordChair || c == m_nAllyChair; };
    int32_t landlordScore = scores[m_nLandlordChair];
    if (landlordScore > 0) {
        int32_t offender = -1;
        for (int32_t c = 0; c < VKBR_CHAIRS; ++c) {
            if (!onSide(c) && m_nAutoOrder[c] != 0 && (offender == -1 || m_nAutoOrder[c] < m_nAutoOrder[offender]))
                offender = c;
        }
        if (offender == -1)
            return;
        // The first chair past the auto-play limit takes its whole side's loss.
        int32_t sideLoss = 0;
        for (int32_t c = 0; c < VKBR_CHAIRS; ++c) {
            if (!onSide(c)) {
                sideLoss += scores[c];
                scores[c] = 0;
            }
        }
        scores[offender] = sideLoss;
        return;
    }
    // A lone landlord has no partner to take a loss from, so only the ally modes go on. Here one
    // partner takes both losses: -4 and -2 become -6 and 0. When both passed the limit, the one
    // with the lower order pays.
    BOOL withAlly = m_nGameMode == MODE_ALLY_OPEN || m_nGameMode == MODE_ALLY_DARK;
    if (landlordScore >= 0 || !withAlly)
        return;
    int32_t l = m_nLandlordChair, a = m_nAllyChair;
    int32_t takes = -1;
    if (m_nAutoOrder[l] != 0 && m_nAutoOrder[a] == 0)
        takes = l;
    else if (m_nAutoOrder[a] != 0 && m_nAutoOrder[l] == 0)
        takes = a;
    else if (m_nAutoOrder[l] != 0 && m_nAutoOrder[a] != 0 && m_nAutoOrder[l] != m_nAutoOrder[a])
        takes = m_nAutoOrder[l] < m_nAutoOrder[a] ? l : a;
    if (takes == -1)
        return;
    int32_t partner = takes == l ? a : l;
    scores[takes] += scores[partner];
    scores[partner] = 0;
}

int32_t CVkBrTable::ComputeScores(GameResult* result, int32_t, int32_t, int32_t* scores)
{
    auto* game = reinterpret_cast<VkBrGameResult*>(result);
    game->nEndKind = m_nRoundEnd;
    int32_t s[VKBR_CHAIRS] = {};
    BOOL withAlly = m_nGameMode == MODE_ALLY_OPEN || m_nGameMode == MODE_ALLY_DARK;
    BOOL alone = m_nGameMode == MODE_ALONE_OPEN || m_nGameMode == MODE_ALONE_DARK;
    BOOL placed =
        ValidVkBrChair(m_nLandlordChair) && m_nPlace[m_nLandlordChair] >= 1 && m_nPlace[m_nLandlordChair] <= 5;
    if (withAlly && placed && ValidVkBrChair(m_nAllyChair) && m_nAllyChair != m_nLandlordChair &&
        m_nPlace[m_nAllyChair] >= 1 && m_nPlace[m_nAllyChair] <= 5) {
        static const int32_t kLandlord[5] = {3, 1, 0, -1, -3};
        static const int32_t kAlly[5] = {2, 1, 0, -1, -2};
        // Landlord first and ally third give 3 + 0 = 3 units: the landlord gets 6, the ally 3 and
        // each of the three others -3, which adds up to zero.
        int32_t unit = kLandlord[m_nPlace[m_nLandlordChair] - 1] + kAlly[m_nPlace[m_nAllyChair] - 1];
        for (int32_t c = 0; c < VKBR_CHAIRS; ++c)
            s[c] = c == m_nLandlordChair ? 2 * unit : (c == m_nAllyChair ? unit : -unit);
    } else if (alone && placed) {
        // Each row holds the landlord's score and that of each of the four others, so the first
        // must be minus four times the second, as in 16 and -4. Place 3 is a draw.
        static const int32_t kAlone[5][2] = {{16, -4}, {4, -1}, {0, 0}, {-4, 1}, {-16, 4}};
        const int32_t* row = kAlone[m_nPlace[m_nLandlordChair] - 1];
        for (int32_t c = 0; c < VKBR_CHAIRS; ++c)
            s[c] = c == m_nLandlordChair ? row[0] : row[1];
    }
    int32_t landlordScore = ValidVkBrChair(m_nLandlordChair) ? s[m_nLandlordChair] : 0;
    m_nLandlordOutcome = landlordScore > 0 ? 1 : (landlordScore < 0 ? 2 : 0);
    // Win and loss are noted before the penalty moves any score, so a chair relieved of its loss
    // is still marked 2, as a loser.
    for (int32_t c = 0; c < VKBR_CHAIRS; ++c)
        game->nResult[c] = s[c] > 0 ? 1 : (s[c] < 0 ? 2 : 0);
    if ((withAlly || alone) && placed)
        ApplyAutoPlayPenalty(s);
    for (int32_t c = 0; c < VKBR_CHAIRS; ++c)
        game->nMenFlag[c] = m_nStuck[c][0];
    // The cap is written back to the member, so the limited multiplier is also what later start
    // records show.
    if (m_nMultiplier > 100)
        m_nMultiplier = 100;
    int32_t sum = 0;
    for (int32_t c = 0; c < VKBR_CHAIRS; ++c) {
        s[c] *= m_nMultiplier;
        sum += s[c];
    }
    // The score tables and the penalty keep the sum at zero. If a change to them breaks that, the
    // round is logged and scored as zero for everyone, so no points arise from nothing.
    if (sum != 0) {
        LogPrintf("错误的记分错误，记分总和不为0!");
        memset(s, 0, sizeof(s));
    }
    memcpy(scores, s, sizeof(s));
    return 1;
}

int32_t CVkBrTable::ScaleScores(GameResult* result, int32_t, int32_t* scoreDiffs, int32_t* depositDiffs)
{
    for (int32_t c = 0; c < VKBR_CHAIRS; ++c) {
        // The score units must be in the result before this call. With -3 units and a base score
        // of 10, the chair's difference is -30.
        scoreDiffs[c] = result->nScoreUnits[c] * m_nBaseScore;
        // Without a base deposit depositDiffs is left as it came, so the caller has to initialise
        // it.
        if (m_nBaseDeposit != 0)
            depositDiffs[c] = result->nScoreUnits[c] * m_nBaseDeposit;
    }
    return 0;
}
