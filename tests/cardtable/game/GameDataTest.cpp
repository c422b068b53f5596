// The game data holder: defaults, ready bits by chair, the start and result records.

#include "cardtable/game/VkBrGameData.h"

#include <gtest/gtest.h>

#include <cstring>

// Checks the holder through its public calls, with a fresh CVkBrGameData in each test, so no state
// passes from one to the next. Records are reached through pointers into the holder: a test writes
// fields there and reads them back through the getters, or seeds values and sees which of them a
// reset, a game start or a result leaves standing. The playing state follows from the table
// status, so tests set that word rather than a flag.
TEST(VkBrGameData, StartsResetAndIdle)
{
    CVkBrGameData data;
    EXPECT_FALSE(data.IsTablePlaying());
    EXPECT_EQ(data.GetCurrentChair(), 0);
    EXPECT_EQ(data.GetTableInfo()->nLastThrowChair, -1);
    EXPECT_EQ(data.GetTableInfo()->Start.nAllyChair, -1);
    EXPECT_EQ(data.GetTableInfo()->nLevelRank, 1);
    EXPECT_EQ(data.GetLevelRank(), 1);
    EXPECT_EQ(data.GetViewTableInfo(), data.GetTableInfo());
}

TEST(VkBrGameData, ReadyBitsByChair)
{
    struct Case {
        int nChair;
        bool bKept;
    };
    // Both edges of the eight chairs are tried from each side: 0 and 7 are kept, -1 and 8 are not.
    // 1 << 30 is an index far beyond the array.
    const Case cases[] = {{-1, false}, {0, true}, {4, true}, {7, true}, {8, false}, {1 << 30, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nChair);
        CVkBrGameData data;
        // The chair number travels in word 3 of the body, so the body must hold at least 16 bytes.
        int32_t body[4] = {0, 0, 0, c.nChair};
        data.SetChairReady(reinterpret_cast<const BYTE*>(body), sizeof body);
        EXPECT_EQ(data.IsChairReady(c.nChair) != FALSE, c.bKept);
        if (c.bKept) {
            EXPECT_EQ(data.GetEnterReply()->Base.dwChairFlags[c.nChair], CHAIR_STATUS_READY);
            data.ClearChairReady(c.nChair);
            EXPECT_FALSE(data.IsChairReady(c.nChair));
        }
        // Runs for refused chairs too: a mark may not bring any other bit into the eight status
        // words.
        for (DWORD dwStatus : data.GetEnterReply()->Base.dwChairFlags)
            EXPECT_EQ(dwStatus & ~CHAIR_STATUS_READY, 0u);
        data.ClearChairReady(c.nChair); // outside 0..7 ignored
    }
    // A body without word 3 marks nobody.
    CVkBrGameData data;
    int32_t shortBody[3] = {0, 0, 0};
    data.SetChairReady(reinterpret_cast<const BYTE*>(shortBody), sizeof shortBody);
    EXPECT_FALSE(data.IsChairReady(0));
}

// The reset clears the ready marks with the framework's forced-exit count and keeps the
// chairs' other status bits.
TEST(VkBrGameData, ResetClearsReadyMarksAndTheForcedExitCount)
{
    CVkBrGameData data;
    // All three low bits are set, so the reset has a ready mark to clear and neighbours to keep:
    // 0x7 becomes 0x5.
    for (DWORD& dwStatus : data.GetEnterReply()->Base.dwChairFlags)
        dwStatus = 0x7;
    data.CountForceQuitRequest(1234);
    data.Reset();
    EXPECT_EQ(data.GetForceQuitCount(), 0);
    EXPECT_EQ(data.GetExitRequestTick(), 0u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_FALSE(data.IsChairReady(i));
        EXPECT_EQ(data.GetEnterReply()->Base.dwChairFlags[i], 0x5u);
    }
}

TEST(VkBrGameData, SettersAndGetters)
{
    CVkBrGameData data;
    // A reference into the holder's own record. It stays usable after ResetTableInfo, which the
    // last check relies on.
    TableInfo& info = *data.GetTableInfo();
    info.Start.nBoutNO = 7;
    info.Start.nBaseDeposit = 300;
    info.Start.nBaseScore = 20;
    info.Start.nFirstChair = 2;
    info.Start.nWord12 = 12;
    info.Start.nWord17 = 90;
    info.Start.nWord18 = 3;
    info.Start.nThrowWait = 25;
    data.SetCurrentChair(4);
    // Bit 0x1 is what makes the table count as playing; the higher bit must come back unchanged.
    data.SetTableStatus(0x101);
    EXPECT_EQ(data.GetBoutNO(), 7);
    EXPECT_EQ(data.GetBaseDeposit(), 300);
    EXPECT_EQ(data.GetBaseScore(), 20);
    EXPECT_EQ(data.GetFirstChair(), 2);
    EXPECT_EQ(data.GetWord12(), 12);
    EXPECT_EQ(data.GetWord17(), 90);
    EXPECT_EQ(data.GetWord18(), 3);
    EXPECT_EQ(data.GetThrowWait(), 25);
    EXPECT_EQ(data.GetCurrentChair(), 4);
    EXPECT_EQ(data.GetTableStatus(), 0x101u);
    EXPECT_TRUE(data.IsTablePlaying());
    data.ResetTableInfo();
    EXPECT_EQ(data.GetTableStatus(), 0u);
    EXPECT_EQ(info.nLastThrowChair, -1);
}

TEST(VkBrGameData, GameStartReplacesOnlyTheStartRecord)
{
    CVkBrGameData data;
    TableInfo& info = *data.GetTableInfo();
    // These three values lie outside the Start record and must survive the new start.
    info.CardRecords[5].nState = 2;
    info.nHistoryTotals[1] = 77;
    info.nLastThrowChair = 3;
    // The old result and the ready mark belong to the finished game, so the start clears both; the
    // chair's other bit 0x1 stays.
    data.GetGameDataBlock()->nPlace[0] = 1;
    data.GetEnterReply()->Base.dwChairFlags[2] = CHAIR_STATUS_READY | 0x1;
    GameStartRecord start{};
    start.nBoutNO = 9;
    start.dwStatus = 0x1;
    data.SetGameStart(start);
    EXPECT_EQ(data.GetBoutNO(), 9);
    EXPECT_TRUE(data.IsTablePlaying());
    EXPECT_EQ(info.CardRecords[5].nState, 2);
    EXPECT_EQ(info.nHistoryTotals[1], 77);
    EXPECT_EQ(info.nLastThrowChair, 3);
    EXPECT_EQ(data.GetGameDataBlock()->nPlace[0], 0);
    EXPECT_EQ(data.GetEnterReply()->Base.dwChairFlags[2], 0x1u);
}

TEST(VkBrGameData, GameDataClearsTheStatusWhateverTheBodySays)
{
    CVkBrGameData data;
    // The playing bit is set first, so the zero status below can only come from SetGameData.
    data.SetTableStatus(0x400001);
    VkBrGameResult result{};
    result.nPlace[3] = 5;
    result.nEndFlag = 1;
    data.SetGameData(result);
    EXPECT_EQ(data.GetTableStatus(), 0u);
    EXPECT_FALSE(data.IsTablePlaying());
    EXPECT_EQ(std::memcmp(data.GetGameDataBlock(), &result, sizeof result), 0);
}
