#include "cardtable/game/PhaseState.h"

#include "cardtable/game/PhaseRecords.h"
#include "rules/CardFunc.h"

namespace {

constexpr int kPlayOpenWithAlly = 1;
constexpr int kPlayDarkWithAlly = 2;
constexpr int kPlayOpenAlone = 3;
constexpr int kPlayDarkAlone = 4;
constexpr int kOpenMultiple = 2;
constexpr int kCallMinRank = 3;
constexpr int kCallMaxRank = 9;
constexpr int kCallCopies = 3;

bool IsCardOrNone(int nCard) { return nCard == -1 || IsCardID(nCard); }

} // namespace

bool IsCallRecordInBounds(const CallRecord& record)
{
    switch (record.nType) {
    case CALL_ASK:
    case CALL_PASS:
        return IsChairNO(record.nChair);
    case CALL_YIELD: {
        int cards[YIELD_CARDS_MAX];
        return IsChairNO(record.nChair) && IsChairNO(record.nOtherChair) && YieldedCards(record, cards) > 0;
    }
    case CALL_ALLY:
        for (int nCard : record.nShown)
            if (!IsCardOrNone(nCard))
                return false;
        return IsChairNO(record.nChair) && IsChairNO(record.nOtherChair) && IsCardID(record.nCalledCard);
    default:
        return true;
    }
}

bool ApplyAllyCall(TableInfo& table, const CallRecord& record)
{
    if (record.nType != CALL_ALLY || !IsCallRecordInBounds(record))
        return false;
    table.Start.nLandlordChair = record.nChair;
    table.Start.nSpecialCard = record.nCalledCard;
    table.Start.nAllyChair = record.nOtherChair;
    table.Start.nChairRole[record.nChair] = ROLE_LANDLORD;
    return true;
}

bool ApplyOpenPlay(TableInfo& table, const OpenPlayRecord& record)
{
    GameStartRecord& start = table.Start;
    const int nLandlord = start.nLandlordChair;
    const int nAlly = start.nAllyChair;
    if (!IsChairNO(record.nChair) || !IsChairNO(nLandlord))
        return false;
    const bool bAlone = nAlly == nLandlord;
    const bool bOpen = record.nChoice == PLAY_OPEN;
    if (bOpen) {
        start.nMultiple = kOpenMultiple;
        start.nPlayMode = bAlone ? kPlayOpenAlone : kPlayOpenWithAlly;
        for (int c = 0; c < VKBR_CHAIRS; ++c)
            start.nChairRole[c] = c == nLandlord ? ROLE_LANDLORD : c == nAlly ? ROLE_ALLY : ROLE_OTHER;
    } else {
        start.nPlayMode = bAlone ? kPlayDarkAlone : kPlayDarkWithAlly;
        for (int c = 0; c < VKBR_CHAIRS; ++c)
            start.nChairRole[c] = c == nLandlord ? ROLE_LANDLORD : ROLE_HIDDEN;
    }
    start.nCurrentChair = nLandlord;
    return true;
}

void SeenRoles(const TableInfo& table, int nOwnChair, bool bOwnHoldsCalledCard, int roles[VKBR_CHAIRS])
{
    for (int c = 0; c < VKBR_CHAIRS; ++c) {
        roles[c] = table.Start.nChairRole[c];
        if (bOwnHoldsCalledCard && c != nOwnChair && c != table.Start.nLandlordChair)
            roles[c] = ROLE_OTHER;
    }
}

std::vector<bool> CallableValues(const std::vector<int>& hand)
{
    int counts[CARDS_PER_DECK] = {};
    for (int nCard : hand) {
        if (!IsCardID(nCard))
            continue;
        const int nRank = GetCardRank(nCard, 0);
        if (nRank >= kCallMinRank && nRank <= kCallMaxRank)
            ++counts[nCard % CARDS_PER_DECK];
    }
    std::vector<bool> callable(CARDS_PER_DECK);
    for (int v = 0; v < CARDS_PER_DECK; ++v)
        callable[v] = counts[v] >= kCallCopies;
    return callable;
}
