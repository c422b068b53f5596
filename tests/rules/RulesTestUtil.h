#pragma once
// Small helpers shared by the rules tests: card ids by face, a card layer as the
// card table builds it for its searches, open start arguments and a throwaway folder per test.

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "RulesFixtures.h"
#include "rules/CardGameTable.h"
#include "tests/support/TempFolder.h"

// rank 1..13 = faces 2..A; suit 0..3; deck 0..3.
inline int32_t Card(int32_t rank, int32_t suit = 0, int32_t deck = 0) { return deck * 54 + suit * 13 + rank - 1; }
inline int32_t SmallJoker(int32_t deck = 0) { return deck * 54 + 52; }
inline int32_t BigJoker(int32_t deck = 0) { return deck * 54 + 53; }

// n cards of one rank, over suits then decks.
inline std::vector<int32_t> Cards(int32_t rank, int32_t n)
{
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < n; ++i)
        ids.push_back(Card(rank, i % 4, i / 4));
    return ids;
}

inline std::vector<int32_t> Join(std::initializer_list<std::vector<int32_t>> parts)
{
    std::vector<int32_t> ids;
    for (const auto& p : parts)
        ids.insert(ids.end(), p.begin(), p.end());
    return ids;
}

// The ids padded with -1 to a full combination's 64 entries.
inline std::vector<int32_t> Padded(std::vector<int32_t> ids)
{
    ids.resize(UNITE_CARD_MAX, -1);
    return ids;
}

using TempFolder = qrwtest::TempFolder;
