#pragma once
// What the game's phase notifications change in the table state, and the answers the view
// reads off it: the ally call, open or dark play, the roles a player sees and the cards that
// can make a call. A record that names a chair or a card outside the table changes nothing.

#include <vector>

#include "cardtable/protocol/GameRecords.h"

// A call record whose chairs and cards lie within the table for its type; types above 3
// are let through (the view ignores them).
bool IsCallRecordInBounds(const CallRecord& record);
// Type 2: the caller becomes the landlord (role 1), the holder of the called card the ally.
bool ApplyAllyCall(TableInfo& table, const CallRecord& record);
// Open play: multiplier 2, roles 1, 2 and 3; dark play: roles 1 and 4 (4 hidden). The play
// mode says whether the landlord plays alone; the landlord throws first. False, with the
// table unchanged, when the chooser or the landlord lies outside the table.
bool ApplyOpenPlay(TableInfo& table, const OpenPlayRecord& record);
// The roles this player sees: the ally knows every side.
void SeenRoles(const TableInfo& table, int nOwnChair, bool bOwnHoldsCalledCard, int roles[VKBR_CHAIRS]);
// The card values (id mod 54) of the own hand held three times or more among the faces four
// to ten: the cards that can call an ally.
std::vector<bool> CallableValues(const std::vector<int>& hand);
