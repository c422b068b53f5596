/*
 * Checks how room bits, match mode, replay records and blocks of other players change what the
 * application reports about its room, seats and players. Most tests get a filled room from the
 * fixture's helper, which parses a command line and imports a start-up block. The replay tests
 * start from an application without a hall and feed it records or switch its mode directly. Seats
 * and players are separate stores, and much of what is checked is which of the two a notice may
 * change.
 */
#include "tests/framework/app/AppFixture.h"
#include "tests/framework/app/StartupBlockBuilder.h"

#include <cstring>

namespace {

class RoomRulesTest : public AppFixture {
protected:
    // Makes an application that has gone through parsing and import, with user 1001 on chair 2, so
    // a line passed in must name the same user and chair. Parsing comes first because the player's
    // look-on state is taken from the parsed line. The checks are EXPECT ones because ASSERT needs
    // a function that returns nothing.
    TestGameApp& Room(const char* line, DWORD dwOptions, DWORD dwConfigs, DWORD dwHallFlags, bool bMatch = false)
    {
        // The settings file has to be there before the application that reads the match flag is
        // made.
        if (bMatch)
            WriteFile(GameIniFile(), "[Test]\r\nIsMatch=1\r\n");
        TestGameApp& app = MakeApp(line);
        EXPECT_TRUE(app.ParseHallCommandLine());
        StartupBlockBuilder b;
        b.room.dwOptions = dwOptions;
        b.room.dwConfigs = dwConfigs;
        b.room.dwHallFlags = dwHallFlags;
        b.players = {MakePlayer(1001, 2, "乙", 0, app.IsLookOn())};
        const auto block = b.Build();
        EXPECT_TRUE(app.ImportStartupBlock(block.data(), static_cast<int>(block.size())));
        return app;
    }
};

} // namespace

TEST_F(RoomRulesTest, RoomBitsDecideTransferQuitAndRecording)
{
    // The first two cases differ only in the line's last field, the look-on flag: a looker-on may
    // not transfer silver although the room allows it. The fourth drops the transfer bit and loses
    // the transfer even in a silver room. Recording and the last flag each follow one hall bit.
    const struct {
        const char* line;
        DWORD options, configs, hallFlags;
        BOOL transfer, quit, record, flag40000;
    } cases[] = {
        {"1|h|7|0|0|1001|12|2|0", ROOM_OPTION_SILVER, ROOM_CONFIG_TRANSFER, 0, TRUE, TRUE, FALSE, FALSE},
        {"1|h|7|0|0|1001|12|2|1", ROOM_OPTION_SILVER, ROOM_CONFIG_TRANSFER, 0, FALSE, TRUE, FALSE, FALSE},
        {"1|h|7|0|0|1001|12|2|0", 0, ROOM_CONFIG_TRANSFER | ROOM_CONFIG_BIT1, HALL_FLAG_RECORD_REPLAY, FALSE, FALSE,
         TRUE, FALSE},
        {"1|h|7|0|0|1001|12|2|0", ROOM_OPTION_SILVER, 0, HALL_FLAG_40000, FALSE, TRUE, FALSE, TRUE},
    };
    for (const auto& c : cases) {
        TestGameApp& app = Room(c.line, c.options, c.configs, c.hallFlags);
        EXPECT_EQ(app.CanTransferSilver(), c.transfer) << c.line << " " << c.configs;
        EXPECT_EQ(app.CanQuitDirectly(), c.quit);
        EXPECT_EQ(app.CanRecordReplay(), c.record);
        EXPECT_EQ(app.IsHallFlag40000(), c.flag40000);
    }
}

// In a match room the silver and score notices change the seat's points, not the player.
TEST_F(RoomRulesTest, MatchRoomNoticesChangeTheSeatPoints)
{
    TestGameApp& app = Room("22378|h|7|0|0|1001|12|2|0", 0, 0, 0, true);
    ASSERT_TRUE(app.IsMatch());
    // Without a badge the answer is -1; with one it is the badge number.
    EXPECT_EQ(app.GetChairDuan(2), -1);
    app.GetSeat(2)->bHasBadge = 1;
    app.GetSeat(2)->nBadge = 6;
    EXPECT_EQ(app.GetChairDuan(2), 6);

    // Silver goes to the seat's nPointsB and score to its nPointsA, while the player's own silver
    // and score stay 0.
    app.SetChairSilver(ChairValueNotice{0, 2, 1, 0, 70, 0, {}});
    app.SetChairScore(ChairValueNotice{0, 2, 0, 0, 80, 0, {}});
    EXPECT_EQ(app.GetSeat(2)->nPointsB, 70);
    EXPECT_EQ(app.GetSeat(2)->nPointsA, 80);
    EXPECT_EQ(app.GetPlayer(2)->nSilver, 0);
    EXPECT_EQ(app.GetPlayer(2)->nScore, 0);

    SilverNotice notice{};
    notice.nUserID = 1001;
    notice.nChairNO = 2;
    notice.nKind = VALUE_NOTICE_KIND_GAME;
    // Has to equal the game number in the command line's first field, or the notice is ignored.
    notice.nGameID = 22378;
    notice.nWhich = VALUE_NOTICE_SILVER;
    notice.nValue = 90;
    app.OnSilverNotice2(notice);
    EXPECT_EQ(app.GetSeat(2)->nPointsB, 90);
    notice.nGameID = 1; // another game's notice changes nothing
    notice.nValue = 91;
    app.OnSilverNotice2(notice);
    EXPECT_EQ(app.GetSeat(2)->nPointsB, 90);

    GameResult result{};
    // The count comes with the result and must not lead to seats beyond the table.
    result.nChairCount = 20; // more seats than a table has
    result.nOldScores[2] = 100;
    result.nScoreDiffs[2] = -5;
    result.nOldDeposits[2] = 10;
    result.nDepositDiffs[2] = 1;
    app.OnRoundResult(result);
    // The new points are the result's old value plus its difference: 100 - 5 = 95 and 10 + 1 = 11.
    // The seat's present 80 and 90 are replaced, not added to. The player's bout count does not
    // move in a match room.
    EXPECT_EQ(app.GetSeat(2)->nPointsA, 95);
    EXPECT_EQ(app.GetSeat(2)->nPointsB, 11);
    EXPECT_EQ(app.GetPlayer(2)->nBouts, 0);
}

TEST_F(RoomRulesTest, ReplayRecordsFillTheRoomAndThePlayers)
{
    TestGameApp& app = MakeApp();
    ReplayTableRecord table{};
    table.nRoomID = 3;
    table.nTableNO = 4;
    // Too many chairs for a table; the count is cut to PLAYER_CHAIR_MAX.
    table.nChairCount = 99;
    table.dwRoomOptions = ROOM_OPTION_SILVER;
    table.dwRoomConfigs = ROOM_CONFIG_BIT7;
    app.SetRoomInfo(table);
    EXPECT_EQ(app.GetRoomID(), 3);
    EXPECT_EQ(app.GetTableNO(), 4);
    EXPECT_EQ(app.GetTableChairs(), PLAYER_CHAIR_MAX);
    EXPECT_TRUE(app.IsSilverRoom());
    EXPECT_TRUE(app.IsRoomConfigBit7());

    ReplayChairRecord chair{};
    chair.nUserID = 77;
    chair.nChairNO = 1;
    chair.nSilver = 5;
    chair.nOnlineSeconds = 600;
    SetFieldText(chair.szUserName, "回放");
    SetFieldText(chair.szLevelName, "高手");
    PlayerRecord record{};
    // A leftover value: it has to be 0 afterwards, which shows that the record is cleared and not
    // just partly overwritten.
    record.nField164 = 9;
    app.ApplyReplayPlayer(record, chair);
    EXPECT_EQ(record.nUserID, 77);
    EXPECT_EQ(record.nChairNO, 1);
    EXPECT_EQ(record.nSilver, 5);
    EXPECT_EQ(record.nOnlineSeconds, 600);
    EXPECT_EQ(FieldText(record.szUserName), "回放");
    EXPECT_EQ(FieldText(record.szLevelName), "高手");
    EXPECT_EQ(record.nField164, 0);
}

TEST_F(RoomRulesTest, OtherPlayersLeaveTheOwnChairAlone)
{
    TestGameApp& app = Room("22378|h|7|0|0|1001|12|2|0", 0, 0, 0);
    OtherPlayersHead head{};
    head.nCount = 3;
    PlayerInfo infos[3] = {};
    infos[0].nUserID = 5;
    infos[0].nChairNO = 0;
    infos[1].nUserID = 6;
    infos[1].nChairNO = 1;
    infos[2].nUserID = 7;
    infos[2].nChairNO = 2; // the own chair: skipped
    // The block is the head followed directly by as many player records as its count says, here
    // three.
    std::vector<BYTE> block(sizeof head + sizeof infos);
    std::memcpy(block.data(), &head, sizeof head);
    std::memcpy(block.data() + sizeof head, infos, sizeof infos);
    // One byte short of what the count calls for, so the block is refused.
    EXPECT_FALSE(app.ApplyOtherPlayers(block.data(), static_cast<int>(block.size()) - 1));
    ASSERT_TRUE(app.ApplyOtherPlayers(block.data(), static_cast<int>(block.size())));
    EXPECT_EQ(app.GetChairUserID(0), 5);
    EXPECT_EQ(app.GetChairUserID(1), 6);
    EXPECT_EQ(app.GetChairUserID(2), 1001);
}

TEST_F(RoomRulesTest, OfflineTestEntersAtOnce)
{
    TestGameApp& app = MakeApp();
    app.SetReplayMode(TRUE);
    EXPECT_TRUE(app.IsReplayMode());
    EXPECT_TRUE(app.EnterTable());
    // In replay mode an empty reply is enough to set the game running, on chair 0.
    app.OnEnterReply2(nullptr, 0);
    EXPECT_TRUE(app.IsGameRunning());
    EXPECT_EQ(app.GetChairNO(), 0);
}
