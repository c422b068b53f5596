#pragma once
// The server's own decisions on the cards between the deal and the call: the buying of three
// and the tribute of the previous round's last place to its first.

#include "cardtable/protocol/GameRecords.h"
#include "rules/VkBrTable.h"

// The exchanges, applied to the table: in play order from firstChair, every chair that holds
// no 3 buys one (the lowest id) from the chair that holds the most, ties going to the first in
// play order, and gives back its lowest card that is not a 3. None when every chair holds a 3;
// the used records come first.
BuyThreeNotice ChooseBuyThree(CVkBrTable& table, int32_t firstChair);

// The giver's highest card (order at level 1, then id) to the receiver.
TributeRecord ChooseTribute(CVkBrTable& table, int32_t giver, int32_t receiver);

// The order of a card at level 1, then its id: the sort key of the server's choices.
int32_t CardSortKey(int32_t card);

// The chair that holds the card in hand; -1 when none does.
int32_t HolderOf(CVkBrTable& table, int32_t card);
