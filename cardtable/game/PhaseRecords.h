#pragma once
// The lists inside the game's phase records, cut at their bounds before anything is
// indexed with them: the server's bytes decide only what lies within the record.

#include "cardtable/protocol/GameRecords.h"

// The cards a yield hands over: card 215, then the listed ones.
constexpr int YIELD_CARDS_MAX = 1 + CALL_HANDED_MAX;

struct TributeMove {
    int nReceiver;
    int nCardID;
};

bool IsChairNO(int nChair);
bool IsCardID(int nCardID);

// The cards of a type-1 record into out: card 215 and the listed ids other than -1. A count
// word outside -1 .. 15 or a listed id outside the deck refuses the record: -1.
int YieldedCards(const CallRecord& record, int out[YIELD_CARDS_MAX]);
// The moves of a tribute record, ending at the first -1, the first card outside the deck
// or the first receiver outside the table; none for an unused record.
int TributeMoves(const TributeRecord& record, TributeMove out[TRIBUTE_CARDS_MAX]);
// A buy-three record that names an exchange between two chairs of the table.
bool IsBuyThreeExchange(const BuyThreeRecord& record);
