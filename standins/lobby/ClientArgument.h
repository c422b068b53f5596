#pragma once
// The client's one argument: its fifteen hall fields, '|'-separated, in double quotes.

#include <string>

#include "platform/win/Types.h"
#include "standins/room/RoomIni.h"

// GBK. A watcher gets field 8 = 1 and the watched chair as field 7.
std::string BuildClientArgument(const RoomConfig& room, const RoomUser& user, bool bWatcher, int nRoomID,
                                HWND hHallWindow);
