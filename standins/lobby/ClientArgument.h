#pragma once
// The client's one argument (HallCommandLine) for a player or a watcher of the room.

#include <string>

#include "platform/win/Types.h"
#include "standins/room/RoomIni.h"

// GBK. A watcher gets field 8 = 1 and the watched chair as field 7.
std::string BuildClientArgument(const RoomConfig& room, const RoomUser& user, bool bWatcher, int nRoomID,
                                HWND hHallWindow);
