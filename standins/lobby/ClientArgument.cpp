#include "standins/lobby/ClientArgument.h"

#include "framework/protocol/HallCommandLine.h"

std::string BuildClientArgument(const RoomConfig& room, const RoomUser& user, bool bWatcher, int nRoomID,
                                HWND hHallWindow)
{
    HallCommandLine line;
    line.nHallGameID = room.nGameID;
    line.strServerHost = room.strServerHost;
    line.nHallRoomID = nRoomID;
    // The handle travels as the signed 32-bit number the client reads back with atoi.
    line.nHallWindow = static_cast<int32_t>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(hHallWindow)));
    line.nHallWord4 = room.nHallWord4;
    line.nUserID = user.nUserID;
    line.nHallTableNO = room.nTableNO;
    line.nChairNO = user.nChair;
    line.bLookOn = bWatcher ? 1 : 0;
    line.strTitle = room.strTitle;
    line.nServerPort = room.nServerPort;
    line.dwOptions = room.dwOptions;
    line.dwConfigs = room.dwConfigs;
    line.dwHallFlags = room.dwHallFlags;
    return BuildHallCommandLine(line);
}
