#pragma once
// The check of the own hand against the server's deal: when the server's list of the 216
// cards and the view's cards disagree, cards the server does not give to the own chair go
// back to the previous chair as hidden cards, and cards it gives are taken from that chair.

#include <string>
#include <vector>

#include "cardtable/protocol/GameRecords.h"

// One card sprite as the check sees it, in the view's sprite order.
struct CheckedCard {
    int nCardID; // -1 hidden
    int nChair;
    int nState;      // 1 in a hand
    int nChange = 0; // CARD_CHECK_*, set by the repair
};

constexpr int CARD_CHECK_KEPT = 0;
constexpr int CARD_CHECK_TO_PREVIOUS = 1; // now the previous chair's, hidden, face down
constexpr int CARD_CHECK_TAKEN = 2;       // now the own chair's, face up

struct CardCheckReport {
    std::vector<std::string> log; // the daily log's lines
    bool bRepaired = false;       // some card changed hands
    bool bRearrange = false;      // the counts agree after the repair: the hands are laid out again
};

// Compares and repairs the own hand in cards. Records and cards with a chair outside the
// table are not counted, and own records with a card outside the deck are not taken.
CardCheckReport RepairOwnHand(const CardCheckNotice& notice, int nOwnChair, int nPrevChair,
                              std::vector<CheckedCard>& cards);
