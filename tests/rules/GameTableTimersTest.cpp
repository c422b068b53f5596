/*
 * Checks the time rules of CGameTable: turn budgets, idle and stale tables, turn time booked per
 * chair, elapsed game time and the countdown. A SteppedClock replaces the running time, so a test
 * moves it by exact milliseconds and can look at both sides of a limit. It has to exist before the
 * table makes its first time stamp. Small subclasses open what the base class hides or switches
 * off.
 */
#include <gtest/gtest.h>

#include <memory>

#include "RulesTestUtil.h"
#include "platform/win/Clock.h"
#include "rules/GameTable.h"

namespace {

class TimersTest : public ::testing::Test {
protected:
    // Declared before the table: members are built in this order, so the table already sees the
    // stepped time in its constructor, and the clock outlives it.
    SteppedClock clock{0x10000};
    CGameTable table{-1, -1, 1, 5, 0, 0, 3};

    // Returns void because ASSERT_GT leaves the function with a plain return.
    void SeatAll()
    {
        for (int32_t c = 0; c < 5; ++c) {
            auto* p = new CGamePlayer;
            p->nUserID = 100 + c;
            p->nChairNO = c;
            ASSERT_GT(table.AddPlayer(p), 0);
        }
    }
};

TEST_F(TimersTest, TurnBudgetAndExpiry)
{
    table.SetStatus(TS_PLAYING);
    EXPECT_EQ(table.SetCurrentChairTimed(2, 20), 2);
    clock.Advance(20999);
    EXPECT_FALSE(table.IsTurnExpired());
    clock.Advance(1);
    EXPECT_TRUE(table.IsTurnExpired()); // 21000 ms: (20 + 1) seconds
    // The two checks differ at the limit: IsTurnExpired is true at exactly 21000 ms, this one only
    // above it.
    EXPECT_FALSE(table.IsChairTurnExpired(2));
    clock.Advance(1);
    EXPECT_TRUE(table.IsChairTurnExpired(2));
    // Brings the sum to 51999 ms, one short of the idle limit of 52000.
    clock.Advance(52000 - 21001 - 1);
    EXPECT_FALSE(table.IsTableIdle());
    clock.Advance(1);
    EXPECT_TRUE(table.IsTableIdle()); // 2 x 21000 + 10000
}

TEST_F(TimersTest, IdleWhileNotPlayingNeedsMoreThanTwoMinutes)
{
    table.SetStatus(TS_WAITING_START);
    clock.Advance(120000);
    EXPECT_FALSE(table.IsTableIdle());
    clock.Advance(1);
    EXPECT_TRUE(table.IsTableIdle());
    // Starts the wait again, so the table is no longer idle at the same instant.
    table.TouchStatus();
    EXPECT_FALSE(table.IsTableIdle());
}

TEST_F(TimersTest, StatusStaleOnlyWithTheRecordWord)
{
    table.SetStatus(0);
    clock.Advance(60001);
    EXPECT_FALSE(table.IsStatusStale());
    TableRecord record{};
    record.nWords[34] = 1;
    // Also restarts the status time: 60000 ms later the table is not stale yet, although 120001 ms
    // have passed since SetStatus.
    table.SetTableRecord(&record);
    clock.Advance(60000);
    EXPECT_FALSE(table.IsStatusStale());
    clock.Advance(1);
    EXPECT_TRUE(table.IsStatusStale());
}

// Reads the turn time booked per chair.
struct BookingTable : CGameTable {
    BookingTable() : CGameTable(-1, -1, 1, 5, 0, 0, 3) {}
    DWORD TurnTime(int32_t chair) const { return m_nTurnTime[chair]; }
};

TEST(TurnBooking, EachTurnIsBookedToItsChair)
{
    SteppedClock clock(50000);
    BookingTable table;
    table.SetCurrentChair(1); // the first turn after a reset books nothing
    for (int32_t c = 0; c < 5; ++c)
        EXPECT_EQ(table.TurnTime(c), 0u);
    clock.Advance(700);
    table.SetCurrentChair(1); // the same chair: nothing is booked
    EXPECT_EQ(table.TurnTime(1), 0u);
    clock.Advance(300);
    // Books 700 + 300 = 1000 ms to chair 1: the untimed call for the same chair in between did not
    // restart its turn.
    table.SetCurrentChairTimed(3, 10);
    EXPECT_EQ(table.TurnTime(1), 1000u);
    clock.Advance(2500);
    table.SetCurrentChair(1);
    EXPECT_EQ(table.TurnTime(3), 2500u);
    clock.Advance(10);
    // The 10 ms since the last change are added to the 1000 already booked.
    table.SetCurrentChairTimed(1, 10); // the timed setter books even for the same chair
    EXPECT_EQ(table.TurnTime(1), 1010u);
    table.Reset(FALSE);
    EXPECT_EQ(table.TurnTime(1), 0u);
}

TEST_F(TimersTest, SetCurrentChairBooksThePreviousTurnOnly)
{
    table.SetCurrentChair(1); // first turn after a reset books nothing
    clock.Advance(700);
    EXPECT_EQ(table.SetCurrentChair(1), 1); // same chair: nothing changes
    EXPECT_EQ(table.GetActingChair(3, 1), 3);
    // Now 1001 ms since the turn began. The repeated call at 700 ms must not have restarted that
    // time, or the next check would still give 3.
    clock.Advance(301);
    EXPECT_EQ(table.GetActingChair(3, 1), 1); // quiet for more than a second: the current chair
    table.SetCurrentChair(4);
    EXPECT_EQ(table.GetActingChair(3, 1), 3);
}

TEST(TimersWrap, TickWrapKeepsTheElapsedTime)
{
    // The tick wraps after 501 ms. At 999 ms it reads 498, and only an unsigned 32-bit difference
    // from the start still gives 999.
    SteppedClock late(0xFFFFFFFFull - 500);
    CGameTable t(-1, -1, 1, 5, 0, 0, 3);
    t.SetCurrentChairTimed(0, 0); // a one-second budget
    late.Advance(999);
    EXPECT_FALSE(t.IsTurnExpired());
    late.Advance(1);
    EXPECT_TRUE(t.IsTurnExpired());
}

TEST_F(TimersTest, ElapsedGameTime)
{
    SeatAll();
    int32_t chair = -1;
    ASSERT_EQ(table.StartGame(&chair, OpenStartArgs()), 1);
    EXPECT_TRUE(table.IsGameYoungerThan(10));
    EXPECT_FALSE(table.IsGameYoungerThan(0));
    // The ull suffix makes the product 64-bit: 10800000 ms, or 10800 seconds and 180 minutes.
    clock.Advance(3ull * 3600 * 1000);
    int32_t s = 0, m = 0;
    EXPECT_TRUE(table.GetElapsedTime(&s, &m));
    EXPECT_EQ(s, 10800);
    EXPECT_EQ(m, 180);
    EXPECT_FALSE(table.IsGameYoungerThan(10));

    GameStartArgs args = OpenStartArgs();
    // The game later runs 10800 seconds, over this limit of 3600. The call still succeeds but
    // reports 0 for both values.
    args.nMaxGameSeconds = 3600;
    CGameTable other(-1, -1, 1, 1, 0, 0, 3);
    auto* p = new CGamePlayer;
    p->nChairNO = 0;
    other.AddPlayer(p);
    ASSERT_EQ(other.StartGame(&chair, args), 1);
    clock.Advance(3ull * 3600 * 1000);
    EXPECT_TRUE(other.GetElapsedTime(&s, &m));
    EXPECT_EQ(s, 0);
    EXPECT_EQ(m, 0);
}

TEST_F(TimersTest, NoStartTickNoElapsedTime)
{
    // Started at 9 so the zeros expected below must have been written by the call, even though it
    // fails.
    int32_t s = 9, m = 9;
    EXPECT_FALSE(table.GetElapsedTime(&s, &m));
    EXPECT_EQ(s, 0);
    EXPECT_EQ(m, 0);
}

// A table whose countdown is switched on, to test the countdown's arithmetic.
struct CountdownTable : CGameTable {
    CountdownTable() : CGameTable(-1, -1, 1, 5, 0, 0, 3) {}
    BOOL IsCountdownEnabled() override { return TRUE; }
};

TEST_F(TimersTest, Countdown)
{
    EXPECT_FALSE(table.StartCountdown(TRUE, 10)); // never in this program's classes
    CountdownTable t;
    DWORD start = GetTickCount();
    EXPECT_EQ(t.GetCountdownRemaining(start), 0);
    EXPECT_FALSE(t.StartCountdown(TRUE, 0));
    ASSERT_TRUE(t.StartCountdown(TRUE, 10));
    EXPECT_FALSE(t.StartCountdown(TRUE, 5)); // one is running
    // Once the ten seconds have run out, the value stays at 2, here at 10000 and at 60000 ms. It
    // is 0 before a start and after a stop.
    const struct {
        DWORD after;
        int32_t left;
    } cases[] = {{500, 9}, {3400, 7}, {9500, 1}, {10000, 2}, {60000, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(t.GetCountdownRemaining(start + c.after), c.left) << c.after;
    EXPECT_TRUE(t.StartCountdown(FALSE, 0));
    EXPECT_EQ(t.GetCountdownRemaining(start + 500), 0);
}

TEST_F(TimersTest, AgreementWithNobodyElseSeated)
{
    // With nobody else seated there is no one left to disagree; five players who have not agreed
    // make it false.
    EXPECT_TRUE(table.IsAgreedByAll(0));
    SeatAll();
    EXPECT_FALSE(table.IsAgreedByAll(0));
}

} // namespace
