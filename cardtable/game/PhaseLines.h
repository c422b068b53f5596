#pragma once
// The chat lines of the game's phases. Names are escaped, so a name never reads as markup.

#include <string>
#include <vector>

#include "cardtable/protocol/GameRecords.h"

// The names of the five chairs, as the application gives them.
struct ChairNames {
    std::string names[VKBR_CHAIRS];
};

enum class TributeKind { Pull = 0, Hold = 1 }; // "拉贡", "憋贡"

// One line per exchange between two chairs of the table, in record order.
std::vector<std::string> BuyThreeLines(const BuyThreeNotice& notice, const ChairNames& names);
// Hold: one line per giving chair, for its first card; Pull: one line per card.
std::vector<std::string> TributeLines(const TributeNotice& notice, TributeKind kind, const ChairNames& names);
std::string OpenPlayLine(const std::string& name);
