#include "framework/app/GameApp.h"

#include <algorithm>
#include <cstring>

#include "framework/protocol/TextField.h"
#include "framework/scene/GameFrameWnd.h"
#include "net/Support.h"
#include "platform/win/Window.h"

namespace {

// Where the parts of an ordinary start-up block lie, once every count is checked against
// the received length.
struct StartupLayout {
    size_t nPlayers = 0;
    size_t nWatchers = 0;
    size_t nRecordsAt = 0;
    size_t nStringsAt = 0;
    size_t nRoomListAt = 0;
};

bool MeasureStartupBlock(const RoomInfo& room, const TableBlock& table, size_t nLen, StartupLayout& layout)
{
    if (table.nPlayerCount < 0 || table.nWatcherCount < 0)
        return false;
    layout.nPlayers = static_cast<size_t>(table.nPlayerCount);
    layout.nWatchers = static_cast<size_t>(table.nWatcherCount);
    layout.nRecordsAt = sizeof(RoomInfo) + sizeof(TableBlock);
    const size_t nRoomForRecords = (nLen - layout.nRecordsAt) / sizeof(PlayerRecord);
    if (layout.nPlayers > nRoomForRecords || layout.nWatchers > nRoomForRecords - layout.nPlayers)
        return false;
    layout.nStringsAt = layout.nRecordsAt + (layout.nPlayers + layout.nWatchers) * sizeof(PlayerRecord);
    if (nLen - layout.nStringsAt < static_cast<size_t>(HALL_STRINGS_SIZE))
        return false;
    layout.nRoomListAt = layout.nStringsAt + HALL_STRINGS_SIZE;
    if (room.nRoomListCount > 0) {
        if (nLen - layout.nRoomListAt < sizeof(RoomListHead))
            return false;
        const size_t nRoomForEntries = (nLen - layout.nRoomListAt - sizeof(RoomListHead)) / sizeof(RoomListEntry);
        if (static_cast<size_t>(room.nRoomListCount) > nRoomForEntries)
            return false;
    }
    return true;
}

template <typename T> T ReadAt(const BYTE* pBlock, size_t nOffset)
{
    T value;
    std::memcpy(&value, pBlock + nOffset, sizeof value);
    return value;
}

} // namespace

BOOL CGameApp::ImportStartupBlock(const BYTE* pBlock, int nLen)
{
    if (!pBlock || nLen < static_cast<int>(STARTUP_BLOCK_MIN_SIZE))
        return FALSE;
    const size_t nSize = static_cast<size_t>(nLen);
    const auto room = ReadAt<RoomInfo>(pBlock, 0);
    const auto table = ReadAt<TableBlock>(pBlock, sizeof(RoomInfo));
    StartupLayout layout;
    if (!MeasureStartupBlock(room, table, nSize, layout))
        return FALSE;

    m_RoomInfo = room;
    m_TableBlock = table;
    std::memset(m_Players, 0, sizeof m_Players);
    std::memset(m_Watchers, 0, sizeof m_Watchers);

    int nCopied = 0;
    const bool bSkipStatus12 = (room.dwConfigs & ROOM_CONFIG_BIT6) && !(room.dwConfigs & ROOM_CONFIG_BIT1);
    for (size_t i = 0; i < layout.nPlayers; ++i) {
        const auto record = ReadAt<PlayerRecord>(pBlock, layout.nRecordsAt + i * sizeof(PlayerRecord));
        if (bSkipStatus12 && record.nChairNO != m_nChairNO && record.nStatus == PLAYER_STATUS_12)
            continue;
        if (record.nChairNO < 0 || record.nChairNO >= PLAYER_CHAIR_MAX)
            continue;
        m_Players[record.nChairNO] = record;
        ++nCopied;
    }
    const size_t nWatchersAt = layout.nRecordsAt + layout.nPlayers * sizeof(PlayerRecord);
    for (size_t i = 0; i < layout.nWatchers && i < static_cast<size_t>(TABLE_WATCHER_MAX); ++i)
        m_Watchers[i] = ReadAt<PlayerRecord>(pBlock, nWatchersAt + i * sizeof(PlayerRecord));

    if (room.bHasHallStrings) {
        char szStrings[HALL_STRINGS_SIZE + 1] = {};
        std::memcpy(szStrings, pBlock + layout.nStringsAt, HALL_STRINGS_SIZE);
        char* fields[HALL_STRINGS_MAX] = {};
        const int nFields = SplitString(szStrings, fields, HALL_STRINGS_MAX, nullptr);
        for (int i = 0; i < nFields && fields[i][0] != '\0'; ++i)
            m_HallStrings[i] = fields[i];
    }

    if (room.nRoomListCount > 0) {
        const auto head = ReadAt<RoomListHead>(pBlock, layout.nRoomListAt);
        if (head.nCount == room.nRoomListCount) {
            ClearRoomList(head.nMode);
            const size_t nEntriesAt = layout.nRoomListAt + sizeof(RoomListHead);
            for (int i = 0; i < room.nRoomListCount; ++i)
                m_RoomList.push_back(ReadAt<RoomListEntry>(pBlock, nEntriesAt + i * sizeof(RoomListEntry)));
        }
    }

    // Records that share a chair count once each time they were copied; the count still
    // never exceeds the table.
    m_TableBlock.nPlayerCount = std::min(nCopied, PLAYER_CHAIR_MAX);

    const PlayerRecord* pSelf = FindUser(m_nUserID);
    return pSelf && pSelf->nLookOn == m_bLookOn && pSelf->nChairNO == m_nChairNO;
}

BOOL CGameApp::ImportMatchStartupBlock(const BYTE* pBlock, int nLen)
{
    if (!pBlock || nLen < static_cast<int>(sizeof(MatchStartupBlock)))
        return FALSE;
    const auto block = ReadAt<MatchStartupBlock>(pBlock, 0);
    m_RoomInfo = block.head.room;
    m_TableBlock = block.head.table;
    m_TableBlock.nPlayerCount = std::clamp(m_TableBlock.nPlayerCount, 0, PLAYER_CHAIR_MAX);
    m_Players[0] = block.head.self;
    m_MatchTail = block.tail;
    m_nChairNO = 0;
    if (m_pMainFrame && m_pMainFrame->GetSafeHwnd())
        SetWindowTextA(m_pMainFrame->GetSafeHwnd(), GetMatchName().c_str());
    return TRUE;
}
