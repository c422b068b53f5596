/*
 * Checks how the app's state changes through the messages that follow start-up, and through the
 * score history, ranking and room search built on that state. All but the last two tests begin
 * with Seated, which parses a command line and imports a small room; they then call app methods
 * and read the result back through the getters. Their expected values rest on that start: user
 * 1000 at chair 0 and the own user 1001 at chair 2. Block packs a head and its records into bytes,
 * so a test can pass a size or a count that does not fit.
 */
#include "tests/framework/app/AppFixture.h"
#include "tests/framework/app/StartupBlockBuilder.h"

#include <cstring>
#include <vector>

namespace {

constexpr const char* kLine = "22378|127.0.0.1|7|4660|3|1001|12|2|0";

// Places the items directly behind the head. The count inside the head is left as the caller set
// it, so it has to be kept in step with items by hand, or set apart on purpose. Both types must be
// trivially copyable, because they are copied as raw bytes.
template <typename Head, typename Item> std::vector<BYTE> Block(const Head& head, const std::vector<Item>& items)
{
    std::vector<BYTE> block(sizeof head + items.size() * sizeof(Item));
    std::memcpy(block.data(), &head, sizeof head);
    if (!items.empty())
        std::memcpy(block.data() + sizeof head, items.data(), items.size() * sizeof(Item));
    return block;
}

PlayerInfo MakeInfo(int nUserID, int nChair, int nLevel, int nOnline)
{
    PlayerInfo info{};
    info.nUserID = nUserID;
    info.nChairNO = nChair;
    info.nLevel = nLevel;
    info.nOnlineSeconds = nOnline;
    SetFieldText(info.szUserName, "名字");
    return info;
}

// nPointsB is the value that comes out as the player's nSilver once the app has built a player
// from the seat.
SeatRecord MakeSeat(int nUserID, int nPointsB)
{
    SeatRecord seat{};
    seat.nUserID = nUserID;
    seat.nPointsB = nPointsB;
    seat.nWins = 3;
    SetFieldText(seat.szUserName, "座");
    return seat;
}

class StateTest : public AppFixture {
protected:
    // Uses EXPECT, not ASSERT, since GoogleTest's fatal assertions cannot be used in a function
    // that returns a value. A failed import is therefore reported, but the test goes on.
    TestGameApp& Seated()
    {
        TestGameApp& app = MakeApp(kLine);
        EXPECT_TRUE(app.ParseHallCommandLine());
        StartupBlockBuilder b;
        // In a silver room OnRoundResult judges win or loss by the deposit change; the round
        // result test depends on this option.
        b.room.dwOptions = ROOM_OPTION_SILVER;
        b.bStrings = true;
        b.strings = "L0|L1|L2";
        b.players = {MakePlayer(1000, 0, "甲"), MakePlayer(1001, 2, "乙")};
        // User 1000 is in both lists, and only its watcher record carries the flag, so a lookup
        // reveals which of the two records it used.
        b.watchers = {MakePlayer(1000, 0, "甲", 0, 1)};
        b.watchers[0].dwFlags = PLAYER_FLAG_UNTHROTTLED;
        const auto block = b.Build();
        EXPECT_TRUE(app.ImportStartupBlock(block.data(), static_cast<int>(block.size())));
        return app;
    }
};

} // namespace

TEST_F(StateTest, PlayerInfoConvertsBothWays)
{
    TestGameApp& app = Seated();
    // 3599 seconds give nExperience 59, as 3599 / 60 is rounded down. The way back must yield 3599
    // again, which 59 * 60 = 3540 could not, so the record has to keep the exact value as well.
    PlayerInfo info = MakeInfo(5, 3, 1, 3599);
    info.nSilver = 77;
    PlayerRecord record{};
    app.ApplyPlayerInfo(record, info);
    EXPECT_EQ(record.nChairNO, 3);
    EXPECT_EQ(record.nSilver, 77);
    // Level 1 picks hall string 1 from the list that Seated imported; the PlayerInfo itself was
    // given no level name.
    EXPECT_EQ(FieldText(record.szLevelName), "L1");
    EXPECT_EQ(record.nExperience, 59);
    PlayerInfo back{};
    app.MakePlayerInfo(back, record);
    // Comparing the whole struct reveals a field lost in either direction, including those not
    // checked above.
    EXPECT_EQ(std::memcmp(&back, &info, sizeof info), 0);
}

TEST_F(StateTest, FindUserPrefersThePlayerAndFlag1000TheWatcher)
{
    TestGameApp& app = Seated();
    ASSERT_NE(app.FindUser(1000), nullptr);
    // nLookOn is 0 in the player record and 1 in the watcher record, so this tells them apart.
    EXPECT_EQ(app.FindUser(1000)->nLookOn, 0);
    EXPECT_TRUE(app.IsPlayer(1000));
    // A user with both records counts as a player and not as a watcher, yet the flag is still
    // found on the watcher record.
    EXPECT_FALSE(app.IsWatcher(1000));
    EXPECT_TRUE(app.IsUserFlag1000(1000));
    EXPECT_EQ(app.GetUserChair(1000), 0);
    EXPECT_EQ(app.GetUserChair(999), -1);
    EXPECT_EQ(app.GetChairDisplayName(0), "甲");
    // GetPlayer gives access to the live record, so this edit is seen by the next getter. The
    // brackets appear once there is a nickname.
    SetFieldText(app.GetPlayer(0)->szNickName, "小甲");
    EXPECT_EQ(app.GetChairDisplayName(0), "甲[小甲]");
    std::memset(app.GetPlayer(0)->szUserName, 'n', PLAYER_NAME_SIZE); // no terminator
    EXPECT_EQ(app.GetChairUserName(0), std::string(PLAYER_NAME_SIZE, 'n'));
}

TEST_F(StateTest, TablePlayersKeepTheOwnChairWhenTheOwnUserIsAbsent)
{
    TestGameApp& app = Seated();
    TablePlayersHead head{};
    head.nTableNO = 40;
    head.nCount = 2;
    // The users are named twice, here and in the records behind the head; change both together.
    head.nUserIDs[0] = 7;
    head.nUserIDs[1] = 1001;
    auto block = Block(head, std::vector<PlayerInfo>{MakeInfo(7, 0, 0, 0), MakeInfo(1001, 1, 0, 0)});
    // One byte short is refused as a whole, so the own chair is still 2 afterwards.
    EXPECT_FALSE(app.ApplyTablePlayers(block.data(), static_cast<int>(block.size()) - 1));
    EXPECT_EQ(app.GetChairNO(), 2);
    ASSERT_TRUE(app.ApplyTablePlayers(block.data(), static_cast<int>(block.size())));
    EXPECT_EQ(app.GetChairNO(), 1);
    EXPECT_EQ(app.GetTableNO(), 40);
    EXPECT_EQ(app.GetTableChairs(), 2);
    EXPECT_EQ(app.GetChairUserID(0), 7);
    // The list replaces the table instead of adding to it: chair 2 was taken at start-up and is
    // now empty.
    EXPECT_FALSE(app.HasChairPlayer(2));

    // User 8 takes the place of the own user. The block is still accepted, and the own chair keeps
    // its last value, 1.
    head.nUserIDs[1] = 8;
    block = Block(head, std::vector<PlayerInfo>{MakeInfo(7, 0, 0, 0), MakeInfo(8, 1, 0, 0)});
    ASSERT_TRUE(app.ApplyTablePlayers(block.data(), static_cast<int>(block.size())));
    EXPECT_EQ(app.GetChairNO(), 1);
}

TEST_F(StateTest, TableSeatsPlaceEachPlayerByItsChair)
{
    TestGameApp& app = Seated();
    TableSeatsHead head{};
    head.nTableNO = 5;
    head.nChairNO = 4;
    head.nCount = 3;
    // The records are not in chair order, and chair 9 is outside the table. User 9 must be skipped
    // without losing user 8 behind it.
    const auto block =
        Block(head, std::vector<PlayerInfo>{MakeInfo(1001, 4, 0, 0), MakeInfo(9, 9, 0, 0), MakeInfo(8, 1, 0, 0)});
    EXPECT_FALSE(app.ApplyTableSeats(block.data(), static_cast<int>(block.size()) - 1));
    ASSERT_TRUE(app.ApplyTableSeats(block.data(), static_cast<int>(block.size())));
    EXPECT_EQ(app.GetChairNO(), 4);
    EXPECT_EQ(app.GetChairUserID(4), 1001);
    EXPECT_EQ(app.GetChairUserID(1), 8);
    EXPECT_FALSE(app.HasChairPlayer(0));
}

TEST_F(StateTest, TableHeaderRebuildsThePlayersFromTheSeats)
{
    TestGameApp& app = Seated();
    TableHeader header{};
    header.nRoomID = 31;
    header.nTableWord = 17;
    header.nTableNO = 6;
    header.nSeatCount = 2;
    header.nTableOption = 99;
    const auto block = Block(header, std::vector<SeatRecord>{MakeSeat(50, 300), MakeSeat(1001, 400)});
    for (int n : {0, 243, static_cast<int>(block.size()) - 1})
        EXPECT_FALSE(app.SetTableHeader(block.data(), n)) << n;
    ASSERT_TRUE(app.SetTableHeader(block.data(), static_cast<int>(block.size())));
    EXPECT_EQ(app.GetRoomID(), 31);
    EXPECT_EQ(app.GetTableHeaderWord61(), 17);
    EXPECT_EQ(app.GetTableNO(), 6);
    EXPECT_EQ(app.GetTableOption(), 99);
    // Seats count by position: the own user is in the second record and so moves from chair 2 to
    // chair 1.
    EXPECT_EQ(app.GetChairNO(), 1);
    EXPECT_EQ(app.GetHallTableNO(), 6);
    const PlayerRecord* pSeated = app.GetPlayer(1);
    EXPECT_EQ(pSeated->nUserID, 1001);
    // The silver is the seat's nPointsB, while the table number below comes from the header.
    EXPECT_EQ(pSeated->nSilver, 400);
    EXPECT_EQ(pSeated->nWins, 3);
    EXPECT_EQ(pSeated->nTableNO, 6);
    EXPECT_FALSE(app.HasChairPlayer(2));
    EXPECT_EQ(app.FindSeatInfo(50)->nPointsB, 300);
    // Replay mode hides the option 99 that the header brought; the getter then gives 0.
    app.SetReplayMode(TRUE);
    EXPECT_EQ(app.GetTableOption(), 0);
}

// A header that counts more seats than the table has chairs gives its first 8; one that
// counts more than it carries, or fewer than none, changes nothing.
TEST_F(StateTest, TableHeaderTakesAtMostEightSeats)
{
    // The size is checked against the seats that will be used, not against the announced count.
    // Count 10 with 8 records passes because 8 are enough; count 9 with 7 records is one short of
    // 8 and is refused.
    const struct {
        int count;   // the header's seat count
        int records; // the seat records the block carries
        bool accepted;
        int players; // the chairs with a player afterwards
    } cases[] = {
        {10, 8, true, 8},
        {10, 10, true, 8},
        {9, 7, false, 2},
        {-1, 0, false, 2},
    };
    for (const auto& c : cases) {
        TestGameApp& app = Seated();
        TableHeader first{};
        // A valid header with two seats goes in first, so the refused rows must still find exactly
        // 2 players.
        first.nSeatCount = 2;
        const auto before = Block(first, std::vector<SeatRecord>{MakeSeat(50, 1), MakeSeat(51, 2)});
        ASSERT_TRUE(app.SetTableHeader(before.data(), static_cast<int>(before.size())));
        TableHeader header{};
        header.nTableNO = 6;
        header.nSeatCount = c.count;
        std::vector<SeatRecord> seats;
        for (int i = 0; i < c.records; ++i)
            seats.push_back(MakeSeat(100 + i, i));
        const auto block = Block(header, seats);
        EXPECT_EQ(c.accepted, app.SetTableHeader(block.data(), static_cast<int>(block.size())) != FALSE) << c.count;
        int players = 0;
        for (int chair = 0; chair < PLAYER_CHAIR_MAX; ++chair)
            players += app.HasChairPlayer(chair) ? 1 : 0;
        EXPECT_EQ(c.players, players) << c.count;
        if (c.accepted) {
            // The IDs start at 100, so chair 7 holds the eighth record, the last one taken.
            EXPECT_EQ(107, app.GetChairUserID(7)) << c.count;
        }
    }
}

TEST_F(StateTest, RoundResultUpdatesEveryChairNotMasked)
{
    TestGameApp& app = Seated();
    GameResult result{};
    result.nOldScores[0] = 10;
    // The score rises, 10 + 5 = 15, while the deposit falls, 100 - 20 = 80. The opposite signs
    // show which of the two is counted as the result.
    result.nScoreDiffs[0] = 5;
    result.nOldDeposits[0] = 100;
    result.nDepositDiffs[0] = -20;
    result.nNewLevels[0] = 2;
    std::memset(result.szLevelTitles[0], 'L', LEVEL_NAME_SIZE); // fills the field
    result.nScoreDiffs[2] = 3;
    result.nDepositDiffs[2] = 20;
    // Bit 2 stands for chair 2. That player's record is left alone, so nBouts stays 0, but the
    // chair's deposit change of 20 still enters the score history.
    result.dwAbsentMask = 1u << 2;
    app.OnRoundResult(result);
    const PlayerRecord* p0 = app.GetPlayer(0);
    EXPECT_EQ(p0->nScore, 15);
    EXPECT_EQ(p0->nSilver, 80);
    EXPECT_EQ(p0->nLevel, 2);
    // The title arrives without a terminator; the stored copy gives up its last letter to make
    // room for one.
    EXPECT_EQ(FieldText(p0->szLevelName), std::string(LEVEL_NAME_SIZE - 1, 'L'));
    EXPECT_EQ(p0->nLosses, 1); // the silver change decides in a silver room
    EXPECT_EQ(p0->nBouts, 1);
    EXPECT_EQ(app.GetPlayer(2)->nBouts, 0);
    EXPECT_EQ(app.GetScoreRound(), 1);
    // The history takes the deposit change here, not the score change of 5.
    EXPECT_EQ(app.GetHistoryScore(0, 0), -20);
    EXPECT_EQ(app.GetHistoryScore(2, 0), 20);
}

TEST_F(StateTest, PlayerResultAlwaysCountsALossAndKeepsTheServersNumbersInRange)
{
    TestGameApp& app = Seated();
    LeaveRecord notice{};
    notice.nChairNO = 2;
    notice.nScore = 10;
    // Both changes are gains, 10 + 4 = 14 and 50 + 6 = 56, and still a loss is counted: this
    // notice does not look at the sign.
    notice.nScoreDiff = 4;
    notice.nDeposit = 50;
    notice.nDepositDiff = 6;
    notice.nNewLevel = 1;
    SetFieldText(notice.szTitle, "升级了");
    app.OnPlayerResult(notice);
    const PlayerRecord* p = app.GetPlayer(2);
    EXPECT_EQ(p->nScore, 14);
    EXPECT_EQ(p->nSilver, 56);
    EXPECT_EQ(p->nLosses, 1);
    EXPECT_EQ(p->nBouts, 1);
    // The notice's own title becomes the level name, not hall string "L1" that belongs to level 1.
    EXPECT_EQ(FieldText(p->szLevelName), "升级了");
    notice.nChairNO = 8;
    app.OnPlayerResult(notice); // outside the table: nothing

    // The server's numbers at their ends stay there instead of wrapping.
    notice.nChairNO = 2;
    // The plain sum would be 4294967294 for the score, beyond 32 bits, so the addition has to stop
    // at the limit. The loss and bout counters start at their limit too and must not count on.
    notice.nScore = notice.nScoreDiff = INT32_MAX;
    notice.nDeposit = notice.nDepositDiff = INT32_MIN;
    app.GetPlayer(2)->nLosses = app.GetPlayer(2)->nBouts = INT32_MAX;
    app.OnPlayerResult(notice);
    EXPECT_EQ(p->nScore, INT32_MAX);
    EXPECT_EQ(p->nSilver, INT32_MIN);
    EXPECT_EQ(p->nLosses, INT32_MAX);
    EXPECT_EQ(p->nBouts, INT32_MAX);
}

TEST_F(StateTest, ChairNoticesChangeOnlyTheirUser)
{
    TestGameApp& app = Seated();
    ChairValueNotice value{};
    value.nChairNO = 2;
    value.nFlag = 0;
    value.nValue = 900;
    app.SetChairSilver(value);
    EXPECT_EQ(app.GetPlayer(2)->nSilver, 0);
    value.nFlag = 1;
    app.SetChairSilver(value);
    EXPECT_EQ(app.GetPlayer(2)->nSilver, 900);
    // The two setters read nFlag differently: SetChairSilver ignored 0 above, whereas
    // SetChairScore ignores -1 and accepts 0.
    value.nFlag = -1;
    app.SetChairScore(value);
    EXPECT_EQ(app.GetPlayer(2)->nScore, 0);
    value.nFlag = 0;
    app.SetChairScore(value);
    EXPECT_EQ(app.GetPlayer(2)->nScore, 900);

    ScoreNotice score{};
    score.nUserID = 1001;
    score.nChairNO = 2;
    score.nKind = VALUE_NOTICE_KIND_GAME;
    score.nGameID = 22378;
    score.nWhich = VALUE_NOTICE_SCORE;
    score.nValue = 5;
    app.OnScoreNotice(score);
    EXPECT_EQ(app.GetPlayer(2)->nScore, 5);
    score.nUserID = 1000; // not the user of chair 2
    score.nValue = 6;
    app.OnScoreNotice(score);
    EXPECT_EQ(app.GetPlayer(2)->nScore, 5);

    // The return value reports a real change. A repeated value, a wrong chair, a negative ID and
    // an unknown user all give false and leave 14 in place.
    CharacterNotice character{1001, 2, 14};
    EXPECT_TRUE(app.SetPlayerCharacter(character));
    EXPECT_FALSE(app.SetPlayerCharacter(character)); // unchanged
    EXPECT_FALSE(app.SetPlayerCharacter(CharacterNotice{1001, 3, 15}));
    EXPECT_FALSE(app.SetPlayerCharacter(CharacterNotice{1001, 2, -1}));
    EXPECT_FALSE(app.SetPlayerCharacter(CharacterNotice{4242, 2, 1}));
    EXPECT_EQ(app.GetPlayer(2)->nCharacterID, 14);

    EXPECT_TRUE(app.SetPlayerFlag1(PlayerFlagNotice{1001, 2, 1}));
    EXPECT_FALSE(app.SetPlayerFlag1(PlayerFlagNotice{1001, 2, 1}));
    EXPECT_TRUE(app.IsUserFlag1(1001));
    // User 1001 sits at chair 2, so neither chair 0 nor chair 9, which is outside the table,
    // matches.
    EXPECT_FALSE(app.SetPlayerFlag1(PlayerFlagNotice{1001, 0, 0}));
    EXPECT_FALSE(app.SetPlayerFlag1(PlayerFlagNotice{1001, 9, 0}));

    PlayerNamesNotice names{};
    // The index is the chair. This entry fills its field and is cut to PLAYER_NAME_SIZE - 1
    // letters; the name given for the empty chair 1 must not create a player there.
    std::memset(names.szNames[0], 'a', PLAYER_NAMES_ENTRY_SIZE);
    SetFieldText(names.szNames[1], "空位");
    SetFieldText(names.szNames[2], "新名");
    app.SetPlayerNames(names);
    EXPECT_EQ(app.GetChairUserName(0), std::string(PLAYER_NAME_SIZE - 1, 'a'));
    EXPECT_FALSE(app.HasChairPlayer(1));
    EXPECT_EQ(app.GetChairUserName(2), "新名");
}

// After 31 rounds the ring holds rounds 2 to 31, with round 31 in slot 0.
TEST_F(StateTest, ScoreRingKeepsTheLastThirtyRounds)
{
    TestGameApp& app = Seated();
    for (int round = 1; round <= 31; ++round) {
        int32_t scores[PLAYER_CHAIR_MAX] = {};
        // Round and chair can both be read from the value: 314 is round 31 at chair 4.
        for (int c = 0; c < PLAYER_CHAIR_MAX; ++c)
            scores[c] = round * 10 + c;
        app.RecordRoundScores(scores);
    }
    EXPECT_EQ(app.GetScoreRound(), 31);
    EXPECT_EQ(app.GetHistoryScore(0, 0), 310);
    EXPECT_EQ(app.GetHistoryScore(4, 0), 314);
    // The second argument is the slot, not the age of a round: slot 1 still holds round 2 and slot
    // 29 holds round 30.
    EXPECT_EQ(app.GetHistoryScore(0, 1), 20);
    EXPECT_EQ(app.GetHistoryScore(0, 29), 300);
    EXPECT_EQ(app.GetHistoryScore(5, 0), 0); // beyond the game's five chairs
    // The total also includes round 1, which the ring has already lost: 496 * 10 + 31 * 1 = 4991.
    EXPECT_EQ(app.GetScoreTotal(1), 31 * 32 / 2 * 10 + 31);
    app.ClearScoreHistory();
    EXPECT_EQ(app.GetScoreRound(), 0);
    EXPECT_EQ(app.GetScoreTotal(1), 0);
    EXPECT_EQ(app.GetHistoryScore(0, 0), 0);
}

TEST_F(StateTest, MatchRankingPutsTheOwnEntryFirstThenTheLeadingZone)
{
    TestGameApp& app = Seated();
    // Head and entries are the app's own storage, filled in place here and sorted in place later.
    MatchRankHead& head = app.GetMatchRankHead();
    MatchRankEntry* entries = app.GetMatchRankEntries();
    const int keys[] = {5, 3, 9, 1, 3, 7};
    const int ids[] = {11, 12, 13, 1001, 15, 16};
    for (int k = 0; k < 6; ++k) {
        entries[k] = MatchRankEntry{};
        entries[k].nUserID = ids[k];
        entries[k].nRankKey = keys[k];
    }
    head.nEntryCount = 6;
    head.nLeadingCount = 2;
    head.bLeadingFlag = 0;
    // Without the leading flag the keys simply ascend behind the own entry; 12 and 15 share key 3
    // and keep their order.
    app.SortMatchRanking();
    std::vector<int> order;
    for (int k = 0; k < 6; ++k)
        order.push_back(entries[k].nUserID);
    EXPECT_EQ(order, (std::vector<int>{1001, 12, 15, 11, 16, 13}));

    // The sort has moved the entries, so the starting order is restored before the second run.
    for (int k = 0; k < 6; ++k) {
        entries[k].nUserID = ids[k];
        entries[k].nRankKey = keys[k];
    }
    // Now the first two entries as filled in, 11 and 12, form a zone of their own. They are sorted
    // among themselves, 12 (key 3) before 11 (key 5), and stay ahead of 15 although its key is 3.
    head.bLeadingFlag = 1;
    app.SortMatchRanking();
    order.clear();
    for (int k = 0; k < 6; ++k)
        order.push_back(entries[k].nUserID);
    EXPECT_EQ(order, (std::vector<int>{1001, 12, 11, 15, 16, 13}));

    head.nEntryCount = 1000; // more than the table holds
    app.SortMatchRanking();
    EXPECT_EQ(entries[0].nUserID, 1001);
}

TEST_F(StateTest, AdjacentRoomsByScoreAndBySilver)
{
    TestGameApp& app = MakeApp("22378|h|7|0|0|1001|12|2|0");
    ASSERT_TRUE(app.ParseHallCommandLine());
    StartupBlockBuilder b;
    b.players = {MakePlayer(1001, 2, "乙")};
    b.players[0].nScore = 50;
    b.players[0].nSilver = 1000;
    b.room.nRoomListCount = 3;
    b.head.nCount = 3;
    b.head.nMode = ROOM_LIST_MODE_SCORE;
    // TRUE looks at the entry before room 7, FALSE at the one after it. With score 50, room 6 (40
    // to 50) is open and room 8 (50 to 60) is not: equal to the high bound is enough, equal to the
    // low bound is not.
    b.entries = {MakeRoomEntry(6, 0, 0, 40, 50), MakeRoomEntry(7, 0, 0, 0, 0), MakeRoomEntry(8, 0, 0, 50, 60)};
    auto block = b.Build();
    ASSERT_TRUE(app.ImportStartupBlock(block.data(), static_cast<int>(block.size())));
    EXPECT_EQ(app.FindAdjacentRoom(TRUE), 6);
    EXPECT_EQ(app.FindAdjacentRoom(FALSE), -1);
    // While a game runs, the search that has just found room 6 finds nothing.
    app.SetGameRunning();
    EXPECT_EQ(app.FindAdjacentRoom(TRUE), -1);
    app.ClearGameRunning();

    b.head.nMode = ROOM_LIST_MODE_SILVER;
    // The own user has silver 1000 and score 50; against these limits room 6 is open and room 8 is
    // not.
    b.entries = {MakeRoomEntry(6, 999, 50, 0, 0), MakeRoomEntry(7, 0, 0, 0, 0), MakeRoomEntry(8, 1000, 100, 0, 0)};
    block = b.Build();
    ASSERT_TRUE(app.ImportStartupBlock(block.data(), static_cast<int>(block.size())));
    EXPECT_EQ(app.FindAdjacentRoom(TRUE), 6);
    EXPECT_EQ(app.FindAdjacentRoom(FALSE), -1);

    b.head.nMode = 5; // any other mode takes the neighbour
    block = b.Build();
    ASSERT_TRUE(app.ImportStartupBlock(block.data(), static_cast<int>(block.size())));
    // Room 8 was refused just before with the same entries, so this mode applies neither limit.
    EXPECT_EQ(app.FindAdjacentRoom(FALSE), 8);

    b.entries[1].nRoomID = 70; // the hall's room is not in the list
    block = b.Build();
    ASSERT_TRUE(app.ImportStartupBlock(block.data(), static_cast<int>(block.size())));
    EXPECT_EQ(app.FindAdjacentRoom(TRUE), -1);
}

TEST_F(StateTest, MatchLoginReplyFillsTheFirstSeat)
{
    TestGameApp& app = MakeApp("22378|h|7|0|0|1001|12|-1|0");
    ASSERT_TRUE(app.ParseHallCommandLine());
    std::vector<BYTE> body(328);
    SeatRecord seat = MakeSeat(1001, 250);
    // The reply is packed by hand: the first 260 bytes of the seat, the match info behind them,
    // and at offset 296 a word that ends up in the seat's nWord264.
    std::memcpy(body.data(), &seat, 260);
    MatchInfo info{};
    info.nRoomKind = 500;
    info.nSignUpCount = 12;
    std::memcpy(body.data() + 260, &info, sizeof info);
    const int32_t word = 4242;
    std::memcpy(body.data() + 296, &word, sizeof word);
    // The command line gave chair -1. Even a refused body turns that into chair 0, but it seats
    // nobody.
    app.OnMatchEntered(body.data(), 327); // too short: only the chair fix
    EXPECT_EQ(app.GetChairNO(), 0);
    EXPECT_FALSE(app.HasChairPlayer(0));
    app.OnMatchEntered(body.data(), static_cast<int>(body.size()));
    EXPECT_TRUE(app.IsRoomKind500());
    EXPECT_FALSE(app.IsRoomKind600());
    EXPECT_EQ(app.GetMatchInfo().nSignUpCount, 12);
    EXPECT_EQ(app.GetSeat(0)->nWord264, 4242);
    EXPECT_EQ(app.GetPlayer(0)->nSilver, 250);
    EXPECT_EQ(app.GetPlayer(0)->nTableNO, 12);
}
