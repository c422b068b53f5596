/*
 * Lays out the bytes that the tests feed to ImportStartupBlock. A test fills the public fields,
 * then Build writes them in a fixed order: room, table, players, watchers, a text area of constant
 * size and, when the room announces a list, a list head with its entries. The announced counts can
 * differ from the records really written, which is how malformed blocks are made.
 */
#pragma once
// Builds the hall's start-up blocks byte by byte, as the hall lays them out.

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "framework/protocol/MatchRecords.h"
#include "framework/protocol/RoomRecords.h"
#include "framework/protocol/TextField.h"

inline PlayerRecord MakePlayer(int nUserID, int nChair, const char* pszName, int nStatus = 0, int nLookOn = 0)
{
    PlayerRecord record{};
    record.nUserID = nUserID;
    record.nChairNO = nChair;
    record.nStatus = nStatus;
    record.nLookOn = nLookOn;
    SetFieldText(record.szUserName, pszName);
    return record;
}

struct StartupBlockBuilder {
    RoomInfo room{};
    TableBlock table{};
    std::vector<PlayerRecord> players;
    std::vector<PlayerRecord> watchers;
    std::string strings; // up to 360 bytes; exactly 360 leaves no terminator
    bool bStrings = false;
    RoomListHead head{};
    std::vector<RoomListEntry> entries;
    std::optional<int> nAnnouncedPlayers; // else the real counts
    std::optional<int> nAnnouncedWatchers;

    std::vector<BYTE> Build() const
    {
        // Work on copies, so that Build stays const and a builder can be changed and built again.
        // Player count, watcher count or bHasHallStrings set directly in table or room are
        // overwritten here.
        RoomInfo r = room;
        TableBlock t = table;
        t.nPlayerCount = nAnnouncedPlayers.value_or(static_cast<int>(players.size()));
        t.nWatcherCount = nAnnouncedWatchers.value_or(static_cast<int>(watchers.size()));
        r.bHasHallStrings = bStrings;
        std::vector<BYTE> block;
        Append(block, &r, sizeof r);
        Append(block, &t, sizeof t);
        for (const PlayerRecord& p : players)
            Append(block, &p, sizeof p);
        for (const PlayerRecord& w : watchers)
            Append(block, &w, sizeof w);
        // The text area is present and zero-filled even when bStrings is false; longer text is cut
        // to fit.
        std::vector<BYTE> text(HALL_STRINGS_SIZE, 0);
        std::memcpy(text.data(), strings.data(), std::min(strings.size(), text.size()));
        Append(block, text.data(), text.size());
        // The count comes from room, not from entries: 0 drops head and entries, while 0x7FFFFFFF
        // still writes just the entries that exist.
        if (r.nRoomListCount > 0) {
            Append(block, &head, sizeof head);
            for (const RoomListEntry& e : entries)
                Append(block, &e, sizeof e);
        }
        return block;
    }

    static void Append(std::vector<BYTE>& block, const void* data, size_t size)
    {
        const BYTE* bytes = static_cast<const BYTE*>(data);
        block.insert(block.end(), bytes, bytes + size);
    }
};

inline RoomListEntry MakeRoomEntry(int nRoomID, int nMinSilver, int nMaxScore, int nLowScore, int nHighScore)
{
    RoomListEntry entry{};
    entry.nRoomID = nRoomID;
    entry.nMinSilver = nMinSilver;
    entry.nMaxScore = nMaxScore;
    entry.nLowScore = nLowScore;
    entry.nHighScore = nHighScore;
    return entry;
}
