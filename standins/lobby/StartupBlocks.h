#pragma once
// The records the lobby sends about its room: players and watchers, and the start-up
// blocks of an ordinary and of a match room.

#include <cstdint>
#include <vector>

#include "framework/protocol/PlayerRecords.h"
#include "standins/room/RoomIni.h"
#include "standins/room/StandingStore.h"

// A seated player's silver, score, level and round counts are his standing when the store
// holds him, else room.ini's.
PlayerRecord MakePlayerRecord(const RoomConfig& room, const CStandingStore& standings, const RoomUser& user,
                              bool bWatcher);

// RoomInfo, TableBlock, the seated players in chair order, the watchers given, the level
// names and the room list.
std::vector<uint8_t> BuildStartupBlock(const RoomConfig& room, const CStandingStore& standings, int nRoomID,
                                       const std::vector<const RoomUser*>& watchers);
// RoomInfo (with the notice period), the unused 128 bytes, TableBlock, the own record and
// the match tail.
std::vector<uint8_t> BuildMatchStartupBlock(const RoomConfig& room, const CStandingStore& standings, int nRoomID,
                                            const RoomUser& own, bool bWatcher);
