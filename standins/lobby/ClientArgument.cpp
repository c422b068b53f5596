#include "standins/lobby/ClientArgument.h"

#include <cstdio>

std::string BuildClientArgument(const RoomConfig& room, const RoomUser& user, bool bWatcher, int nRoomID,
                                HWND hHallWindow)
{
    // The handle travels as the signed 32-bit number the client reads back with atoi.
    const int32_t nHallWindow = static_cast<int32_t>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(hHallWindow)));
    char text[512];
    std::snprintf(text, sizeof text, "\"%d|%s|%d|%d|%d|%d|%d|%d|%d|%d|%s|%d|%d|%d|%d\"", room.nGameID,
                  room.strServerHost.c_str(), nRoomID, nHallWindow, room.nHallWord4, user.nUserID, room.nTableNO,
                  user.nChair, bWatcher ? 1 : 0, 0, room.strTitle.c_str(), room.nServerPort,
                  static_cast<int>(room.dwOptions), static_cast<int>(room.dwConfigs),
                  static_cast<int>(room.dwHallFlags));
    return text;
}
