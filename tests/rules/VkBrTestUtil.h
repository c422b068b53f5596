#pragma once
// A rules object whose hands, places and auto-play orders a test lays out by hand.

#include <cstring>
#include <vector>

#include "RulesTestUtil.h"
#include "rules/VkBrTable.h"

class TestVkBrTable : public CVkBrTable {
public:
    // Every card record k holds id k, not dealt; then the given hands.
    void LayOutHands(const std::vector<std::vector<int32_t>>& hands)
    {
        TableInfo* info = GetTableInfo();
        for (int32_t k = 0; k < VKBR_CARDS; ++k)
            info->CardRecords[k] =
                CardRecord{k, GetCardRank(k, 0), GetCardSuit(k, 0), GetCardNumber(k, 0), CS_NOT_DEALT, -1, k, 0};
        for (size_t c = 0; c < hands.size(); ++c) {
            for (int32_t id : hands[c]) {
                info->CardRecords[id].nState = CS_IN_HAND;
                info->CardRecords[id].nChairNO = static_cast<int32_t>(c);
            }
        }
    }
    void SetPlaces(const int32_t* places) { memcpy(m_nPlace, places, sizeof(m_nPlace)); }
    void SetAutoOrders(const int32_t* orders) { memcpy(m_nAutoOrder, orders, sizeof(m_nAutoOrder)); }
    void SetWaitingThrow(int32_t chair)
    {
        SetStatus(TS_PLAYING | TS_WAITING_THROW);
        SetCurrentChairTimed(chair, m_nThrowWait + 3);
    }
    void SetLastThrow(int32_t chair, const CardUnite& unite)
    {
        GetTableInfo()->nLastThrowChair = chair;
        GetTableInfo()->LastUnite = unite;
    }
    int32_t AutoCount(int32_t chair) const { return m_nAutoCount[chair]; }
    int32_t AutoOrder(int32_t chair) const { return m_nAutoOrder[chair]; }
    int32_t Stuck(int32_t chair) const { return m_nStuck[chair][0]; }
};

// A combination as this game recognises the ids, or an empty record.
inline CardUnite Recognised(CVkBrTable& table, const std::vector<int32_t>& ids)
{
    UniteDetails details{};
    std::vector<int32_t> padded = Padded(ids);
    table.GetUniteDetails(padded.data(), UNITE_CARD_MAX, &details, UT_SINGLE);
    return details.uniteCards[0];
}

inline CardsThrow ThrowOf(int32_t chair, const CardUnite& unite)
{
    CardsThrow t{};
    t.nChairNO = chair;
    t.Unite = unite;
    return t;
}
