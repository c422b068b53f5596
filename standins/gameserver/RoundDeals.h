#pragma once
// The server's own decisions on the cards between the deal and the call: the buying of three,
// the tributes after a round and the 2 that a yield hands over with card 215.

#include "cardtable/protocol/GameRecords.h"
#include "rules/VkBrTable.h"

// The exchanges, applied to the table: in play order from firstChair, every chair that holds
// no 3 buys one (the lowest id) from the chair that holds the most, ties going to the first in
// play order, and gives back its lowest card that is not a 3. None when every chair holds a 3;
// the used records come first.
BuyThreeNotice ChooseBuyThree(CVkBrTable& table, int32_t firstChair);

// The giver's highest cards (order at level 1, then id), one to each receiver in turn, highest
// first; applied to the table. Unused when the giver cannot give to the first receiver.
TributeRecord ChooseTribute(CVkBrTable& table, int32_t giver, const int32_t* receivers, int32_t nReceivers);

// The 2 that a yielding chair hands over besides card 215: its lowest-id 2; -1 when it holds none.
int32_t ChooseYieldTwo(CVkBrTable& table, int32_t chair);

// The order of a card at level 1, then its id: the sort key of the server's choices.
int32_t CardSortKey(int32_t card);

// The chair that holds the card in hand; -1 when none does.
int32_t HolderOf(CVkBrTable& table, int32_t card);
