#include "cardtable/game/CardCheck.h"

#include <cstdio>

#include "cardtable/game/PhaseRecords.h"

namespace {

constexpr int kInHand = 1;

struct ChairCounts {
    int n[VKBR_CHAIRS] = {};
};

ChairCounts ServerCounts(const CardCheckNotice& notice)
{
    ChairCounts counts;
    for (const CardCheckRecord& record : notice.cards)
        if (IsChairNO(record.nChairNO))
            ++counts.n[record.nChairNO];
    return counts;
}

ChairCounts ViewCounts(const std::vector<CheckedCard>& cards)
{
    ChairCounts counts;
    for (const CheckedCard& card : cards)
        if (IsChairNO(card.nChair))
            ++counts.n[card.nChair];
    return counts;
}

bool IsOwnRecord(const CardCheckRecord& record, int nOwnChair)
{
    return record.nChairNO == nOwnChair && IsCardID(record.nCardID);
}

bool ServerGivesOwn(const CardCheckNotice& notice, int nOwnChair, int nCardID)
{
    for (const CardCheckRecord& record : notice.cards)
        if (IsOwnRecord(record, nOwnChair) && record.nCardID == nCardID)
            return true;
    return false;
}

CheckedCard* FindCard(std::vector<CheckedCard>& cards, int nChair, int nCardID)
{
    for (CheckedCard& card : cards)
        if ((nChair < 0 || card.nChair == nChair) && card.nCardID == nCardID)
            return &card;
    return nullptr;
}

// The chair's card holding the id, else its first card in hand.
CheckedCard* FindHandCard(std::vector<CheckedCard>& cards, int nChair, int nCardID)
{
    CheckedCard* pFirst = nullptr;
    for (CheckedCard& card : cards) {
        if (card.nChair != nChair || card.nState != kInHand)
            continue;
        if (card.nCardID == nCardID)
            return &card;
        if (!pFirst)
            pFirst = &card;
    }
    return pFirst;
}

bool OwnHandIsRight(const CardCheckNotice& notice, int nOwnChair, std::vector<CheckedCard>& cards)
{
    const ChairCounts server = ServerCounts(notice);
    const ChairCounts view = ViewCounts(cards);
    for (int c = 0; c < VKBR_CHAIRS; ++c)
        if (server.n[c] != view.n[c])
            return false;
    for (const CardCheckRecord& record : notice.cards)
        if (IsOwnRecord(record, nOwnChair) && !FindCard(cards, -1, record.nCardID))
            return false;
    return true;
}

} // namespace

CardCheckReport RepairOwnHand(const CardCheckNotice& notice, int nOwnChair, int nPrevChair,
                              std::vector<CheckedCard>& cards)
{
    CardCheckReport report;
    if (!IsChairNO(nOwnChair) || !IsChairNO(nPrevChair) || OwnHandIsRight(notice, nOwnChair, cards))
        return report;
    report.log.push_back("check card not same, updata!");

    for (CheckedCard& card : cards) {
        if (card.nChair != nOwnChair || ServerGivesOwn(notice, nOwnChair, card.nCardID))
            continue;
        card = {-1, nPrevChair, kInHand, CARD_CHECK_TO_PREVIOUS};
        report.bRepaired = true;
    }
    for (const CardCheckRecord& record : notice.cards) {
        if (!IsOwnRecord(record, nOwnChair) || FindCard(cards, nOwnChair, record.nCardID))
            continue;
        if (CheckedCard* pCard = FindHandCard(cards, nPrevChair, record.nCardID)) {
            *pCard = {record.nCardID, nOwnChair, kInHand, CARD_CHECK_TAKEN};
            report.bRepaired = true;
        }
    }

    const ChairCounts server = ServerCounts(notice);
    const ChairCounts view = ViewCounts(cards);
    for (int c = 0; c < VKBR_CHAIRS; ++c) {
        if (server.n[c] == view.n[c])
            continue;
        if (c == nOwnChair) {
            char line[96];
            std::snprintf(line, sizeof line, "check card not same, updata err [%d--%d]!", view.n[c], server.n[c]);
            report.log.push_back(line);
        }
        return report;
    }
    report.bRearrange = true;
    return report;
}
