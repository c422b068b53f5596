#pragma once
// Fixtures of the rules tests that need no test framework, so that the rules benchmarks
// share them: the card layer of the searches, the four decks, open start arguments.

#include <climits>
#include <memory>
#include <vector>

#include "rules/CardGameTable.h"

// The card layer with level rank 0.
inline std::unique_ptr<CCardGameTable> MakeSearchTable()
{
    return std::make_unique<CCardGameTable>(-1, -1, 1, 8, 0, 0, 3, 216, 4, 64, 0, 0, 0, 0, nullptr, 30, 4, 2, 400, 0,
                                            100, DefaultCardRank, DefaultCardSuit, DefaultCardNumber, DefaultCardScore,
                                            DefaultCardOrder, DefaultRankOrder);
}

// Ids 0 to 215: four decks of 54 cards.
inline std::vector<int32_t> FullDeck()
{
    std::vector<int32_t> deck(216);
    for (int32_t i = 0; i < 216; ++i)
        deck[i] = i;
    return deck;
}

// Start arguments that no score or bout limit refuses.
inline GameStartArgs OpenStartArgs()
{
    GameStartArgs args;
    args.nLeastScore = INT_MIN;
    args.nMostScore = INT_MAX;
    args.nMostPlayerBouts = INT_MAX;
    args.nMostTableBouts = INT_MAX;
    return args;
}
