#include "cardtable/game/PhaseRecords.h"

bool IsChairNO(int nChair) { return nChair >= 0 && nChair < VKBR_CHAIRS; }

bool IsCardID(int nCardID) { return nCardID >= 0 && nCardID < VKBR_CARDS; }

int YieldedCards(const CallRecord& record, int out[YIELD_CARDS_MAX])
{
    // The count word is the number of listed cards minus one: -1 lists none.
    const int nListed = record.nHandedLast + 1;
    if (nListed < 0 || nListed > CALL_HANDED_MAX)
        return -1;
    int n = 0;
    out[n++] = VKBR_TOP_CARD;
    for (int i = 0; i < nListed; ++i) {
        const int nCard = record.nHanded[i];
        if (nCard == -1)
            continue;
        if (!IsCardID(nCard))
            return -1;
        out[n++] = nCard;
    }
    return n;
}

int TributeMoves(const TributeRecord& record, TributeMove out[TRIBUTE_CARDS_MAX])
{
    if (!record.bUsed)
        return 0;
    int n = 0;
    for (int k = 0; k < TRIBUTE_CARDS_MAX; ++k) {
        if (!IsCardID(record.nCards[k]) || !IsChairNO(record.nReceiver[k]))
            break;
        out[n++] = {record.nReceiver[k], record.nCards[k]};
    }
    return n;
}

bool IsBuyThreeExchange(const BuyThreeRecord& record)
{
    return record.bUsed && IsChairNO(record.nBuyerChair) && IsChairNO(record.nSellerChair);
}
