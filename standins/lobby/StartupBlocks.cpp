/*
 * Builds the raw bytes a client is given about its room. Each record is zeroed, filled from the
 * room configuration and then copied byte for byte onto the end of one vector. The ordinary block
 * grows record by record, and counts in its early records tell how many of the later ones follow.
 * The match block is a single fixed structure holding only the client's own player. Both take
 * their room data from MakeRoomInfo and their players from MakePlayerRecord, which puts the stored
 * standing before the configured one.
 */
#include "standins/lobby/StartupBlocks.h"

#include <cstdio>
#include <cstring>

#include "framework/protocol/MatchRecords.h"
#include "framework/protocol/RoomRecords.h"
#include "net/HallHelpers.h"

namespace {

// room.ini has checked every text against its field.
template <size_t N> void Put(char (&field)[N], const std::string& text) { std::snprintf(field, N, "%s", text.c_str()); }

// The braces zero the record, so short texts are followed by zero bytes. The list count here has
// to agree with the entries BuildStartupBlock appends from the same roomList.
RoomInfo MakeRoomInfo(const RoomConfig& room, int nRoomID)
{
    RoomInfo info{};
    info.nRoomID = nRoomID;
    info.nNoticeWord = room.nRoomWord;
    info.dwOptions = room.dwOptions;
    Put(info.szRoomName, room.strRoomName);
    Put(info.szAdvertHost, room.strAdvertHost);
    Put(info.szNoticeHost, room.strNoticeHost);
    Put(info.szWelcomeName, room.strWelcomeName);
    info.dwConfigs = room.dwConfigs;
    info.nConfigWord = room.nConfigWord;
    info.nConfigWord3 = room.nConfigWord3;
    info.dwHallFlags = room.dwHallFlags;
    info.bHasHallStrings = room.strLevels.empty() ? 0 : 1;
    info.nRoomListCount = static_cast<int32_t>(room.roomList.size());
    return info;
}

void Append(std::vector<uint8_t>& block, const void* pData, size_t nSize)
{
    // resize + memcpy: GCC 12 at -O3 sees a false overflow in vector::insert here.
    const size_t nOld = block.size();
    // Growing may move the buffer, so its address is taken only after the resize. The old size is
    // where the new bytes start.
    block.resize(nOld + nSize);
    if (nSize > 0)
        std::memcpy(block.data() + nOld, pData, nSize);
}

} // namespace

// A watcher is never looked up in the store. His silver, score, level and counts come from the
// RoomUser, where ReadUser leaves them at 0 because it reads only the chair for a watcher.
PlayerRecord MakePlayerRecord(const RoomConfig& room, const CStandingStore& standings, const RoomUser& user,
                              bool bWatcher)
{
    const UserStanding* pStanding = bWatcher ? nullptr : standings.Find(user.nUserID);
    // The fallback fills UserStanding by position: silver, score, level, wins, losses, draws,
    // bouts. A change to the order of its fields has to be repeated here.
    const UserStanding standing =
        pStanding ? *pStanding : UserStanding{user.nSilver, user.nScore, user.nLevel, user.nWins,
                                              user.nLosses, user.nDraws, user.nBouts};
    PlayerRecord record{};
    record.nUserID = user.nUserID;
    record.dwFlags = user.dwFlags;
    record.nStatus = user.nStatus;
    Put(record.szUserName, user.strName);
    Put(record.szNickName, user.strNick);
    record.nCharacterID = user.nCharacter;
    record.nSilver = standing.nSilver;
    record.nLevel = standing.nLevel;
    // Loading bounds the whole Levels text but no single name, so the name goes through
    // TruncateDbcsString with the field's size instead of Put.
    TruncateDbcsString(room.LevelName(standing.nLevel).c_str(), record.szLevelName, LEVEL_NAME_SIZE);
    record.nScore = standing.nScore;
    // Whole minutes, rounded down: 3599 seconds online give 59.
    record.nExperience = user.nOnlineSeconds / 60;
    record.nBreakOff = user.nBreakOff;
    record.nNetSpeed = user.nNetSpeed;
    record.nWins = standing.nWins;
    record.nLosses = standing.nLosses;
    record.nDraws = standing.nDraws;
    record.nBouts = standing.nBouts;
    record.nOnlineSeconds = user.nOnlineSeconds;
    record.nTableNO = room.nTableNO;
    // For a watcher this is the chair he watches, so he shares the number with the seated player;
    // nLookOn tells the two apart.
    record.nChairNO = user.nChair;
    record.nLookOn = bWatcher ? 1 : 0;
    return record;
}

std::vector<uint8_t> BuildStartupBlock(const RoomConfig& room, const CStandingStore& standings, int nRoomID,
                                       const std::vector<const RoomUser*>& watchers)
{
    std::vector<uint8_t> block;
    const RoomInfo info = MakeRoomInfo(room, nRoomID);
    Append(block, &info, sizeof info);
    TableBlock table{};
    table.nTableNO = room.nTableNO;
    // Counts by the same test, a non-zero user id, as the loop that appends the seats. If the two
    // differed, the count would not match the records that follow.
    for (const RoomUser& seat : room.seats)
        table.nPlayerCount += seat.nUserID ? 1 : 0;
    table.nWatcherCount = static_cast<int32_t>(watchers.size());
    Append(block, &table, sizeof table);
    for (const RoomUser& seat : room.seats) {
        if (seat.nUserID) {
            const PlayerRecord record = MakePlayerRecord(room, standings, seat, false);
            Append(block, &record, sizeof record);
        }
    }
    for (const RoomUser* watcher : watchers) {
        const PlayerRecord record = MakePlayerRecord(room, standings, *watcher, true);
        Append(block, &record, sizeof record);
    }
    char strings[HALL_STRINGS_SIZE] = {};
    // The length is not checked here: it rests on LoadRoomConfig, which admits at most 359 bytes
    // of Levels. The zeroed array ends the text.
    std::memcpy(strings, room.strLevels.data(), room.strLevels.size());
    Append(block, strings, sizeof strings);
    // An empty list adds nothing, not even its head, in step with the count of 0 in RoomInfo.
    if (!room.roomList.empty()) {
        RoomListHead head{};
        head.nCount = static_cast<int32_t>(room.roomList.size());
        head.nMode = room.nRoomListMode;
        Append(block, &head, sizeof head);
        for (const RoomListItem& item : room.roomList) {
            RoomListEntry entry{};
            entry.nRoomID = item.nRoomID;
            entry.nMinSilver = item.nMinSilver;
            entry.nMaxScore = item.nMaxScore;
            entry.nLowScore = item.nLowScore;
            entry.nHighScore = item.nHighScore;
            Append(block, &entry, sizeof entry);
        }
    }
    return block;
}

std::vector<uint8_t> BuildMatchStartupBlock(const RoomConfig& room, const CStandingStore& standings, int nRoomID,
                                            const RoomUser& own, bool bWatcher)
{
    MatchStartupBlock match{};
    match.head.room = MakeRoomInfo(room, nRoomID);
    const int32_t seconds = room.nNoticeSeconds;
    // The period overlays the end of the welcome name and has no field of its own, hence the copy
    // by offset. It must follow the assignment of the room record, which would overwrite it.
    std::memcpy(reinterpret_cast<uint8_t*>(&match.head.room) + ROOM_INFO_NOTICE_SECONDS_OFFSET, &seconds,
                sizeof seconds);
    match.head.table.nTableNO = room.nTableNO;
    match.head.table.nPlayerCount = 1;
    match.head.self = MakePlayerRecord(room, standings, own, bWatcher);
    match.head.self.nChairNO = 0; // the client plays a match from chair 0
    match.tail.nFeeKind = room.nFeeKind;
    match.tail.nFeeAmount = room.nFee;
    Put(match.tail.szMatchName, room.strMatchName);
    Put(match.tail.szAwardUrl, room.strAwardUrl);
    Put(match.tail.szFormatName, room.strFormatName);
    Put(match.tail.szFormatDesc, room.strFormatDesc);
    std::vector<uint8_t> block;
    Append(block, &match, sizeof match);
    return block;
}
