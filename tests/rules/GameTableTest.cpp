/*
 * Checks the seating, removal, team, status and reset rules of a plain CGameTable with five
 * chairs. The fixture seats CountedPlayer objects, whose destructor raises a counter shared with
 * the fixture, so a test can tell whether the table or the caller freed a player. A successful
 * AddPlayer hands the player to the table; a refused one stays with the caller. Tests that need
 * teams call AssignOwnTeams first.
 */
#include <gtest/gtest.h>

#include "platform/win/Clock.h"
#include "rules/GameTable.h"

namespace {

// Counts its destructions so a test can see who freed a player.
struct CountedPlayer : CGamePlayer {
    CountedPlayer(int32_t userID, int32_t chair, int* destroyed) : m_destroyed(destroyed)
    {
        nUserID = userID;
        nChairNO = chair;
    }
    // An override, so the destructor of CGamePlayer is virtual and a delete through the base
    // pointer held by the table is counted too.
    ~CountedPlayer() override { ++*m_destroyed; }
    int* m_destroyed;
};

class GameTableTest : public ::testing::Test {
protected:
    CGameTable table{-1, -1, 1, 5, 0, 0, 3};
    int destroyed = 0;

    // Gives nullptr when the table refuses the player, and then frees him here, so each refusal
    // also adds one to destroyed.
    CountedPlayer* Seat(int32_t userID, int32_t chair)
    {
        auto* p = new CountedPlayer(userID, chair, &destroyed);
        if (table.AddPlayer(p) < 0) {
            delete p;
            return nullptr;
        }
        return p;
    }
};

TEST_F(GameTableTest, AddPlayerRefusals)
{
    EXPECT_NE(Seat(11, 0), nullptr);
    EXPECT_EQ(Seat(12, 0), nullptr); // chair taken
    EXPECT_EQ(Seat(13, 5), nullptr); // no such chair
    EXPECT_EQ(Seat(14, -1), nullptr);
    EXPECT_EQ(Seat(11, 1), nullptr); // user already at the table
    for (int32_t c = 1; c < 5; ++c)
        EXPECT_NE(Seat(20 + c, c), nullptr);
    EXPECT_TRUE(table.IsTableFull());
    EXPECT_EQ(table.GetPlayerCount(), 5);
    EXPECT_EQ(destroyed, 4); // the refused ones, freed by the test
}

TEST_F(GameTableTest, FullPlayerMapRefusesEvenAFreeChair)
{
    for (int32_t c = 0; c < 5; ++c)
        ASSERT_NE(Seat(100 + c, c), nullptr);
    table.ClearChair(4); // the seat is free, the player still listed
    EXPECT_EQ(table.GetPlayerAt(4), nullptr);
    EXPECT_EQ(Seat(200, 4), nullptr);
}

TEST_F(GameTableTest, RemoveWithoutDestroyHandsThePlayerBack)
{
    CountedPlayer* p = Seat(11, 2);
    // FALSE gives the ownership back to the caller, who has to delete the player; the return value
    // is the chair he left.
    EXPECT_EQ(table.RemovePlayer(11, FALSE), 2);
    EXPECT_EQ(destroyed, 0);
    delete p;
    EXPECT_EQ(destroyed, 1);
}

TEST_F(GameTableTest, RemovePlayer)
{
    Seat(11, 2);
    // An unknown user gives -1 and leaves the others seated.
    EXPECT_EQ(table.RemovePlayer(99, TRUE), -1);
    EXPECT_EQ(table.GetPlayerCount(), 1);
    EXPECT_EQ(table.RemovePlayer(11, TRUE), 2);
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(table.IsTableEmpty());
    EXPECT_EQ(table.GetPlayerAt(2), nullptr);
}

TEST_F(GameTableTest, RemovingAWatcherNeverFreesASeatedPlayer)
{
    // The seated player has the same user ID and chair that the watcher calls name, so a lookup
    // not confined to watchers would hit him.
    CountedPlayer* seated = Seat(11, 1);
    table.RemoveWatcher(11, 1);
    table.RemoveWatcherEverywhere(11, TRUE);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(table.GetPlayerAt(1), seated);
    EXPECT_TRUE(table.IsSeatedUser(11));
}

TEST_F(GameTableTest, HostPassesToTheFirstFollower)
{
    CountedPlayer* host = Seat(11, 0);
    CountedPlayer* a = Seat(12, 1);
    CountedPlayer* b = Seat(13, 2);
    // The host follows himself, which is how the group is marked: everyone in it carries the
    // host's user ID, 11.
    host->bFollow = 1;
    host->nFollowUserID = 11;
    a->bFollow = 1;
    a->nFollowUserID = 11;
    b->bFollow = 1;
    b->nFollowUserID = 11;
    // Frees the host, so his pointer must not be used afterwards. The follower in chair 1 becomes
    // the new host and, like the old one, follows his own ID.
    table.RemovePlayer(11, TRUE);
    EXPECT_EQ(a->nFollowUserID, 12);
    EXPECT_EQ(b->nFollowUserID, 12);
}

TEST_F(GameTableTest, ChairOrderAndTeams)
{
    EXPECT_EQ(table.GetPrevChair(0), 4);
    EXPECT_EQ(table.GetNextChair(4), 0);
    // Gives each chair a team of its own, so a chair has no team mate and four opponents.
    table.AssignOwnTeams();
    EXPECT_EQ(table.CountTeams(), 5);
    EXPECT_EQ(table.CountTeamMembers(3), 1);
    EXPECT_EQ(table.CountOtherTeamMembers(3), 4);
    EXPECT_EQ(table.FindTeamMateBefore(3, 3), -1); // a full circle finds nobody
    EXPECT_EQ(table.FindOpponentBefore(3, 3), 2);
    EXPECT_EQ(table.FindTeamMateBefore(9, 3), -1);
    // The same chair twice gives the third argument negated. That is nonzero, so the result must
    // be compared with TRUE and not just tested as a condition.
    EXPECT_EQ(table.IsOtherTeam(1, 1, 6), -6);
    EXPECT_EQ(table.IsOtherTeam(1, 2, 6), TRUE);
}

TEST_F(GameTableTest, SplitAmongOpponentsWithNobodyOnTheOtherTeam)
{
    // A fresh table has every team at -1: no chair is an opponent.
    EXPECT_EQ(table.SplitAmongOpponents(0, 1, 100), 0);
    EXPECT_EQ(table.SplitAmongOpponents(1, 1, 100), 0);
    table.AssignOwnTeams();
    // Four opponents share 10 at 2 each, and the 2 left over go to chair 2, the first opponent
    // before chair 3.
    EXPECT_EQ(table.SplitAmongOpponents(2, 3, 10), 2 + 2); // 10 / 4, the remainder to chair 2
    EXPECT_EQ(table.SplitAmongOpponents(1, 3, 10), 2);
}

TEST_F(GameTableTest, StatusWord)
{
    SteppedClock clock(5000);
    // Each call that changes the status returns the whole new word, so these checks see leftover
    // bits as well as the one that was set.
    table.SetStatus(TS_WAITING_START);
    EXPECT_EQ(table.AddStatus(TS_PLAYING), TS_PLAYING); // playing clears waiting-start
    EXPECT_TRUE(table.IsPlaying());
    EXPECT_FALSE(table.IsNotPlaying());
    EXPECT_EQ(table.SetHoldBit(), TS_PLAYING | TS_HOLD);
    EXPECT_EQ(table.ClearHoldBit(), TS_PLAYING);
    EXPECT_EQ(table.RemoveStatus(TS_PLAYING), 0u);
    EXPECT_TRUE(table.IsNotPlaying());
}

TEST_F(GameTableTest, SetTableRecordReadsBoutsAndWaits)
{
    TableRecord record{};
    record.nWords[1] = 1;
    record.nWords[30] = 7;
    // Word 30 is the bout count and word 31 the value that GetLevelValueOfLowest gives back below.
    record.nWords[31] = 42;
    table.SetTableRecord(&record);
    EXPECT_EQ(table.GetStatus(), TS_WAITING_START);
    EXPECT_EQ(table.GetBoutCount(), 7);
    EXPECT_TRUE(table.IsRecordFlagSet());
    const int32_t scores[8] = {};
    EXPECT_EQ(table.GetLevelValueOfLowest(scores, 0), 42);
}

TEST_F(GameTableTest, ResetRoundKeepsPlayersResetDropsThem)
{
    Seat(11, 0);
    table.SetChairFlag2(0);
    table.SetStatus(TS_PLAYING);
    // Ends the round only: the status becomes 0 and no chair has the turn. Players go only with
    // Reset(TRUE), which also frees them.
    table.ResetRound();
    EXPECT_EQ(table.GetStatus(), 0u);
    EXPECT_EQ(table.GetCurrentChair(), -1);
    EXPECT_TRUE(table.IsSeatedUser(11));
    table.Reset(FALSE);
    EXPECT_TRUE(table.IsSeatedUser(11));
    table.Reset(TRUE);
    EXPECT_FALSE(table.IsSeatedUser(11));
    EXPECT_EQ(destroyed, 1);
}

TEST_F(GameTableTest, FlagTestsWithEmptyFlagArrays)
{
    EXPECT_FALSE(table.HasOptionOrUserFlag100000());
    // With no flags set, a question for some user or room is false, while this one, asking whether
    // somebody lacks the flag, is true.
    EXPECT_TRUE(table.NotAllUserFlag4());
    EXPECT_FALSE(table.AnyUserFlag400());
    EXPECT_FALSE(table.AnyRoomFlag1());
    EXPECT_FALSE(table.AnyRoomFlag1000());
    EXPECT_EQ(table.IncChairCounter(2), 1);
    EXPECT_EQ(table.IncChairCounter(2), 2);
    EXPECT_EQ(table.IncChairCounter(7), 0); // outside the chair count
}

TEST_F(GameTableTest, LockedAccessors)
{
    CountedPlayer* p = Seat(11, 0);
    Seat(12, 1);
    // An absent player keeps his chair but does not count as active.
    p->bAbsent = 1;
    EXPECT_EQ(table.CountActivePlayers(), 1);
    EXPECT_FALSE(table.IsChairActive(0));
    EXPECT_TRUE(table.IsChairActive(1));
    EXPECT_FALSE(table.IsChairActive(-1));
    table.SetLockedValue(5);
    EXPECT_EQ(table.GetLockedValue(), 5);
}

} // namespace
