#include "standins/gameserver/RoundDeals.h"

#include "rules/CardFunc.h"

namespace {

constexpr int32_t kTwoRank = 1;   // the face "2"
constexpr int32_t kThreeRank = 2; // the face "3"

bool IsThree(int32_t card) { return GetCardRank(card, 0) == kThreeRank; }

// The chairs from firstChair on in play order (c, then c - 1 mod 5, ...).
void PlayOrder(int32_t firstChair, int32_t* out)
{
    int32_t c = IsValidChair(firstChair) ? firstChair : 0;
    for (int32_t i = 0; i < VKBR_CHAIRS; ++i, c = (c + VKBR_CHAIRS - 1) % VKBR_CHAIRS)
        out[i] = c;
}

} // namespace

int32_t CardSortKey(int32_t card) { return GetCardOrder(card, 1, 0) * 1000 + card; }

int32_t HolderOf(CVkBrTable& table, int32_t card)
{
    const CardRecord* record = table.GetCardRecord(card);
    return record && record->nState == CS_IN_HAND ? record->nChairNO : -1;
}

BuyThreeNotice ChooseBuyThree(CVkBrTable& table, int32_t firstChair)
{
    BuyThreeNotice notice{};
    for (BuyThreeRecord& record : notice.records)
        record = BuyThreeRecord{0, -1, -1, -1, -1};
    int32_t order[VKBR_CHAIRS], threes[VKBR_CHAIRS] = {};
    PlayOrder(firstChair, order);
    int32_t hands[VKBR_CHAIRS][UNITE_CARD_MAX];
    for (int32_t c = 0; c < VKBR_CHAIRS; ++c) {
        const int32_t n = table.GetHandCards(c, hands[c]);
        for (int32_t i = 0; i < n; ++i)
            threes[c] += IsThree(hands[c][i]) ? 1 : 0;
    }
    int32_t nUsed = 0;
    for (int32_t buyer : order) {
        if (threes[buyer] > 0)
            continue;
        int32_t seller = order[0];
        for (int32_t c : order)
            seller = threes[c] > threes[seller] ? c : seller;
        if (threes[seller] < 2)
            break; // nobody can spare one
        int32_t three = -1, back = -1;
        const int32_t nSeller = table.GetHandCards(seller, hands[seller]);
        for (int32_t i = 0; i < nSeller; ++i)
            if (IsThree(hands[seller][i]) && (three == -1 || hands[seller][i] < three))
                three = hands[seller][i];
        const int32_t nBuyer = table.GetHandCards(buyer, hands[buyer]);
        for (int32_t i = 0; i < nBuyer; ++i)
            if (back == -1 || CardSortKey(hands[buyer][i]) < CardSortKey(back))
                back = hands[buyer][i];
        if (!table.GiveCard(seller, buyer, three))
            break;
        if (back != -1)
            table.GiveCard(buyer, seller, back);
        --threes[seller];
        ++threes[buyer];
        notice.records[nUsed++] = BuyThreeRecord{1, buyer, seller, three, back};
    }
    return notice;
}

TributeRecord ChooseTribute(CVkBrTable& table, int32_t giver, const int32_t* receivers, int32_t nReceivers)
{
    TributeRecord tribute{};
    FillMinusOne(tribute.nReceiver, TRIBUTE_CARDS_MAX);
    FillMinusOne(tribute.nCards, TRIBUTE_CARDS_MAX);
    if (!IsValidChair(giver))
        return tribute;
    for (int32_t k = 0; k < nReceivers && k < TRIBUTE_CARDS_MAX; ++k) {
        const int32_t receiver = receivers[k];
        int32_t hand[UNITE_CARD_MAX];
        const int32_t n = IsValidChair(receiver) && receiver != giver ? table.GetHandCards(giver, hand) : 0;
        int32_t best = -1;
        for (int32_t i = 0; i < n; ++i)
            if (best == -1 || CardSortKey(hand[i]) > CardSortKey(best))
                best = hand[i];
        if (best == -1 || !table.GiveCard(giver, receiver, best))
            break; // the list ends here
        tribute.bUsed = 1;
        tribute.nReceiver[k] = receiver;
        tribute.nCards[k] = best;
    }
    return tribute;
}

int32_t ChooseYieldTwo(CVkBrTable& table, int32_t chair)
{
    int32_t hand[UNITE_CARD_MAX];
    const int32_t n = IsValidChair(chair) ? table.GetHandCards(chair, hand) : 0;
    int32_t two = -1;
    for (int32_t i = 0; i < n; ++i)
        if (GetCardRank(hand[i], 0) == kTwoRank && (two == -1 || hand[i] < two))
            two = hand[i];
    return two;
}
