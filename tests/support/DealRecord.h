#pragma once
// The game-start record of a deal as the banker's chair is told it: its cards face up, the
// banker's count in its hand and the others' in every other hand, the buy-three step next,
// no landlord, ally or called card yet.

#include <algorithm>
#include <iterator>
#include <vector>

#include "rules/TableInfo.h"

inline GameStartRecord DealRecord(int nBankerChair, const std::vector<int32_t>& cards)
{
    GameStartRecord start{};
    start.nBoutNO = 1;
    start.nBaseScore = 100;
    start.nFirstChair = start.nCurrentChair = nBankerChair;
    start.dwStatus = 0x20001;
    start.nThrowWait = 20;
    start.nCallWait = 15;
    start.nMingAnWait = 10;
    std::fill(std::begin(start.nDealtCards), std::end(start.nDealtCards), -1);
    const size_t nCards = std::min(cards.size(), std::size(start.nDealtCards));
    std::copy_n(cards.begin(), nCards, start.nDealtCards);
    start.nHandCount = static_cast<int32_t>(nCards);
    for (int c = 0; c < VKBR_CHAIRS; ++c)
        start.nChairCards[c] = c == nBankerChair ? VKBR_BANKER_CARDS : VKBR_OTHER_CARDS;
    start.nLandlordChair = start.nAllyChair = start.nSpecialCard = -1;
    start.nMultiple = 1;
    return start;
}
