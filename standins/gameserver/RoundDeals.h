#pragma once
// The server's own decisions on the cards between the deal and the call: the buying of three
// and the tribute of the previous round's last place to its first.

#include "cardtable/protocol/GameRecords.h"
#include "rules/VkBrTable.h"

// The exchange when the chairs hold different numbers of 3s (bUsed 0 when they do not):
// the chair with the fewest buys a 3 from the chair with the most, ties going to the first in
// play order from firstChair, and gives back its lowest card that is not a 3.
BuyThreeRecord ChooseBuyThree(CVkBrTable& table, int32_t firstChair);

// The giver's highest card (order at level 1, then id) to the receiver.
TributeRecord ChooseTribute(CVkBrTable& table, int32_t giver, int32_t receiver);

// The order of a card at level 1, then its id: the sort key of the server's choices.
int32_t CardSortKey(int32_t card);

// The chair that holds the card in hand; -1 when none does.
int32_t HolderOf(CVkBrTable& table, int32_t card);
