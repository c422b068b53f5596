// The order of the hands on the table: the own hand by the sort modes, another chair's
// hand by card order. Each card takes its position in the order and redraws itself there.

#include "cardtable/cardgame/CardTableView.h"

#include <vector>

#include "cardtable/protocol/GameRecords.h"
#include "framework/app/GameApp.h"
#include "rules/CardFunc.h"

namespace {

// The level rank by which the hands order: the 2s as level cards.
constexpr int32_t SORT_LEVEL = 1;
constexpr int32_t RANK_COUNTERS = 16;

struct Keyed {
    int32_t key;
    CCardSprite* pSprite;
};

// The exchange order of the hands: entries i < j change places only when out of order, so
// equal keys keep their array order.
void ExchangeSort(std::vector<Keyed>& list, bool bHighestFirst)
{
    for (size_t i = 0; i + 1 < list.size(); ++i)
        for (size_t j = i + 1; j < list.size(); ++j)
            if (bHighestFirst ? list[i].key < list[j].key : list[j].key < list[i].key)
                std::swap(list[i], list[j]);
}

void Renumber(const std::vector<Keyed>& list)
{
    for (size_t k = 0; k < list.size(); ++k) {
        list[k].pSprite->m_nPosition = static_cast<int32_t>(k);
        list[k].pSprite->Redraw();
    }
}

// The table's called card, -1 while there is none.
int32_t CalledCard(CGameApp* pApp)
{
    DWORD nSize = 0;
    const TableInfo* pTable = pApp->GetTableInfo(&nSize);
    return pTable && nSize >= sizeof(TableInfo) ? pTable->Start.nSpecialCard : -1;
}

} // namespace

void CCardTableView::SortOwnHand(int nMode)
{
    CGameApp* pApp = GetApp();
    if (!pApp)
        return;
    const int32_t nCalled = CalledCard(pApp);
    const bool bByCount = nMode == 5 || nMode == 6;
    int32_t nRankCounts[RANK_COUNTERS] = {};
    if (bByCount)
        GetOwnRankCounts(nRankCounts, RANK_COUNTERS);
    std::vector<Keyed> list;
    for (CCardSprite* pSprite : m_pCards) {
        if (!IsOwnHandCard(pSprite))
            continue;
        const int32_t c = pSprite->m_nCardID;
        int32_t key = 0;
        if (c < 0) {
            key = 0;
        } else if (bByCount) {
            // The called card goes to an end of its own; the others by how many of their
            // rank the hand holds, then by order and suit.
            const int32_t rank = GetCardRank(c, 0);
            const int32_t k = rank > 0 && rank < RANK_COUNTERS ? nRankCounts[rank] : 0;
            key = c == nCalled ? 0 : (GetCardOrder(c, SORT_LEVEL, 0) + k * 10000) * 10 + GetCardSuit(c, 0);
        } else {
            key = GetCardOrder(c, SORT_LEVEL, 0) * 10 + GetCardSuit(c, 0);
            key += c == nCalled ? 10000 : c == VKBR_TOP_CARD ? 1000 : 0;
        }
        list.push_back({key, pSprite});
    }
    // Modes 1 and 6 lay the highest key first, 4 and 5 the lowest.
    ExchangeSort(list, nMode == 1 || nMode == 6);
    Renumber(list);
}

void CCardTableView::SortChairCards(int nChair)
{
    std::vector<Keyed> list;
    for (CCardSprite* pSprite : m_pCards) {
        if (!pSprite || pSprite->m_nChair != nChair || pSprite->m_nState != CARD_STATE_HAND)
            continue;
        const int32_t c = pSprite->m_nCardID;
        list.push_back({c < 0 ? 0 : GetCardOrder(c, SORT_LEVEL, 0), pSprite});
    }
    ExchangeSort(list, false);
    Renumber(list);
}
