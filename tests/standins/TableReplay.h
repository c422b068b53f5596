#pragma once
// A replay of vkbr's table as the framework's recorder writes it, for the tests that play it
// with the real client: room 1001, table 3, five players "玩家N" with 5000 silver, the events
// recorded at the stepped clock's times, the file saved and copied where the test wants it.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

#include "cardtable/protocol/CardLayerIds.h"
#include "cardtable/protocol/GameRecords.h"
#include "framework/replay/ReplayRecorder.h"
#include "rules/TableInfo.h"
#include "tests/framework/replay/ReplayFixture.h"
#include "tests/support/DealRecord.h"

namespace e2etest {

struct ReplayEvent {
    DWORD dwAfterMs; // the stepped clock's move before it
    DWORD dwId;
    std::string body;
};

template <typename T> ReplayEvent RecordedEvent(DWORD dwAfterMs, DWORD dwId, const T& record)
{
    return {dwAfterMs, dwId, std::string(reinterpret_cast<const char*>(&record), sizeof record)};
}

// The deal of the own chair: cards 10 upwards.
inline ReplayEvent DealEvent(DWORD dwAfterMs, int nOwnChair)
{
    std::vector<int32_t> cards(VKBR_BANKER_CARDS);
    std::iota(cards.begin(), cards.end(), 10);
    return RecordedEvent(dwAfterMs, NOTIFY_GAME_START, DealRecord(nOwnChair, cards));
}

// The round's end: scores that add up to zero, no hand left to show, more bouts to come.
inline ReplayEvent ResultEvent(DWORD dwAfterMs)
{
    VkBrGameResult result{};
    for (auto& cards : result.nChairCards)
        std::fill(std::begin(cards), std::end(cards), -1);
    for (auto& cards : result.nDealtHands)
        std::fill(std::begin(cards), std::end(cards), -1);
    const int kScores[VKBR_CHAIRS] = {100, -25, -25, -25, -25};
    std::copy(std::begin(kScores), std::end(kScores), result.Base.nScoreDiffs);
    result.Base.nChairCount = VKBR_CHAIRS;
    result.nNextStepWait = 5;
    result.nResultBaseScore = 50;
    return RecordedEvent(dwAfterMs, NOTIFY_GAME_DATA, result);
}

// Records the table and the events with the framework's recorder in the application's scene
// and copies the saved file to `file`; the test fails when nothing was saved.
inline void RecordTableReplay(ReplayApp& app, ObjectModule& objects, const std::vector<ReplayEvent>& events,
                              const std::filesystem::path& file)
{
    ReplayTableRecord table{};
    table.nRoomID = 1001;
    table.nTableNO = 3;
    table.nChairCount = 5;
    table.dwRoomOptions = 0x4;
    app.SetRoomInfo(table);
    for (int c = 0; c < 5; ++c) {
        PlayerRecord& player = *app.GetPlayer(c);
        player = PlayerRecord{};
        player.nUserID = 1000 + c;
        player.nChairNO = c;
        player.nSilver = 5000;
        std::snprintf(player.szUserName, sizeof player.szUserName, "玩家%d", c);
    }
    auto* recorder = new CReplayRecorder;
    objects.AddObject(recorder, nullptr);
    recorder->Start();
    recorder->WriteTable();
    for (const ReplayEvent& event : events) {
        EngineUiClock().Advance(event.dwAfterMs);
        recorder->RecordEvent(event.dwId, event.body.data(), static_cast<int>(event.body.size()));
    }
    const std::string saved = recorder->SaveReplay(TRUE);
    objects.DeleteObject(recorder->GetId());
    ASSERT_FALSE(saved.empty());
    std::string posix;
    MapPath(saved.c_str(), posix);
    std::filesystem::copy_file(posix, file);
}

} // namespace e2etest
