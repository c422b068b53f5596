#pragma once
// A robot player that plays by the rules' own hints: over a throw it plays the
// first set the rules' search offers, or passes; leading a trick (where it may
// not pass) it throws all cards of its lowest plain value, then 2s, jokers and
// the special card, and 3s only as its last, all-3s throw.

#include "rules/VkBrTable.h"

// Fills the throw request for the current chair; FALSE means pass.
BOOL ChooseRobotThrow(CVkBrTable& table, int32_t chair, CardsThrow* out);
