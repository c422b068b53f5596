/*
 * Checks how a CGameTable turns a round's score units into score and silver changes, fees, levels
 * and player records, and which starts it refuses. ScoringTable replaces the two virtual scoring
 * steps: FinishGame takes the units a test has set through ComputeScores, and ScaleScores
 * multiplies them by the base score and the base deposit. The fee and loss helpers are also called
 * directly on plain eight-slot arrays, several of which they rewrite in place. Settings and
 * players have to be in place before the call under test. Random rounds use fixed seeds, so a
 * failing round comes back on the next run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "RulesTestUtil.h"
#include "platform/win/Clock.h"
#include "rules/GameTable.h"

namespace {

// A table whose score units and fee settings a test sets directly.
struct ScoringTable : CGameTable {
    // Five chairs in each test, so slots 5 to 7 of the eight-slot arrays stay unused; only the
    // options word varies.
    explicit ScoringTable(DWORD options = 0) : CGameTable(-1, -1, 1, 5, options, 0, 3) {}
    int32_t units[8] = {};
    int32_t ComputeScores(GameResult*, int32_t, int32_t, int32_t* scores) override
    {
        // Copies eight slots, 32 bytes, whatever the chair count is, so the caller's array must
        // have room for eight values.
        memcpy(scores, units, sizeof(units));
        return 0;
    }
    // Scales without a limit: at a base deposit of 100, -5 units become -500 even for a player who
    // has 300. Keeping deposits at zero or above is left to the code that calls this.
    int32_t ScaleScores(GameResult* result, int32_t, int32_t* scoreDiffs, int32_t* depositDiffs) override
    {
        for (int32_t c = 0; c < m_nChairCount; ++c) {
            scoreDiffs[c] = result->nScoreUnits[c] * m_nBaseScore;
            depositDiffs[c] = result->nScoreUnits[c] * m_nBaseDeposit;
        }
        return 0;
    }
    void SetArgs(const GameStartArgs& args) { m_StartArgs = args; }
    // Switches the rule on through its flag on the table; the deposit check of StartGame is tested
    // with flag 0x4 on each user instead.
    void SetDepositRules(int32_t baseDeposit)
    {
        m_bAllFlag4 = TRUE;
        m_nBaseDeposit = baseDeposit;
    }
    // User IDs follow from the chair, so they differ and AddPlayer does not refuse a player as
    // already seated. Its result is not looked at: the chair must be free and below 5. The table
    // owns the player from then on, and the returned pointer is good only while he stays there.
    CGamePlayer* Seat(int32_t chair, int32_t score, int32_t deposit)
    {
        auto* p = new CGamePlayer;
        p->nUserID = 100 + chair;
        p->nChairNO = chair;
        p->nScore = score;
        p->nDeposit = deposit;
        AddPlayer(p);
        return p;
    }
};

// Each refusal comes from one changed limit on otherwise open arguments, or from one empty chair,
// so the code returned points to a single cause. The start at the end succeeds on the same table,
// which shows that a refused start leaves it ready for another.
TEST(StartGame, RefusalsNameTheChairAndRaiseNoBoutCounter)
{
    ScoringTable table;
    for (int32_t c = 0; c < 4; ++c)
        table.Seat(c, 50, 1000);
    int32_t chair = -1;
    EXPECT_EQ(table.StartGame(&chair, OpenStartArgs()), SG_CHAIR_MISSING);
    EXPECT_EQ(chair, 4);

    CGamePlayer* last = table.Seat(4, 50, 1000);
    GameStartArgs args = OpenStartArgs();
    // All five players have 50, less than 60, so the chair named is the first one, 0.
    args.nLeastScore = 60;
    EXPECT_EQ(table.StartGame(&chair, args), SG_SCORE_LOW);
    EXPECT_EQ(chair, 0);
    args = OpenStartArgs();
    args.nMostScore = 40;
    EXPECT_EQ(table.StartGame(&chair, args), SG_SCORE_HIGH);

    // Three bouts against a limit of 3 already refuse the start: the limit is the number of bouts
    // allowed, not the last one still permitted to begin.
    last->nBouts = 3;
    args = OpenStartArgs();
    args.nMostPlayerBouts = 3;
    EXPECT_EQ(table.StartGame(&chair, args), SG_PLAYER_BOUTS);
    EXPECT_EQ(chair, 4);
    args = OpenStartArgs();
    // The same holds for the table's own count: 0 bouts played meets a limit of 0.
    args.nMostTableBouts = 0;
    EXPECT_EQ(table.StartGame(&chair, args), SG_TABLE_BOUTS);
    // None of the refused starts counted a bout.
    EXPECT_EQ(last->nBouts, 3);
    EXPECT_EQ(table.GetPlayerAt(0)->nBouts, 0);

    // Only this start counts: chair 4 goes from 3 bouts to 4 and the table from 0 to 1. The first
    // turn belongs to the banker.
    EXPECT_EQ(table.StartGame(&chair, OpenStartArgs()), 1);
    EXPECT_EQ(last->nBouts, 4);
    EXPECT_EQ(table.GetBoutCount(), 1);
    EXPECT_TRUE(table.IsPlaying());
    EXPECT_EQ(table.GetCurrentChair(), table.GetBankerChair());
}

TEST(StartGame, DepositCheckWithTheDepositRules)
{
    ScoringTable table;
    for (int32_t c = 0; c < 5; ++c) {
        // Chair 3 alone is short, with 10 against a least deposit of 100, so the refusal has to
        // name 3 and not the first chair.
        table.Seat(c, 0, c == 3 ? 10 : 1000);
        table.m_dwUserFlags[c] = 0x4;
    }
    GameStartArgs args = OpenStartArgs();
    args.nDepositMultiplier = 1;
    args.nLeastDeposit = 100;
    int32_t chair = -1;
    EXPECT_EQ(table.StartGame(&chair, args), SG_DEPOSIT_LOW);
    EXPECT_EQ(chair, 3);
}

TEST(Deposits, DepositMultipleOverTheChairs)
{
    ScoringTable table;
    const int32_t deposits[8] = {850, 2000, 3000, 900, 5000};
    EXPECT_EQ(table.GetDepositMultiple(deposits, 25), 24);
}

// What the losers cannot pay the winners give back by their gains, to the unit: a round's
// silver changes sum to zero as its scores do, with losers at 0, short of their loss or rich.
TEST(Deposits, LimitedLossesAreGivenBackWholeByTheWinners)
{
    // The limited array is what LimitLosses must leave in diffs. With losers at 0, 0 and 50 who
    // owe 100 each, 250 cannot be collected, so two winners of 150 give back 125 each and keep 25.
    // Without the option, the smallest positive deposit, 300, limits all losers, even the one at
    // 0: losses of 500 and 400 become 300 each, and the 300 let off costs three winners 100 each.
    struct Case {
        const char* what;
        DWORD options;
        int32_t deposits[5];
        int32_t diffs[5];
        int32_t limited[5];
    } cases[] = {
        // 200 x 134 / 400 is whole; the two halves of 66.5 leave one unit, from the lower chair.
        {"a loser at 0",
         TO_LIMIT_OWN_DEPOSIT,
         {0, 1000, 1000, 1000, 1000},
         {-200, -200, 134, 133, 133},
         {0, -200, 67, 66, 67}},
        {"losers at 0 and one short",
         TO_LIMIT_OWN_DEPOSIT,
         {0, 0, 50, 1000, 1000},
         {-100, -100, -100, 150, 150},
         {0, 0, -50, 25, 25}},
        // Shares of 5/11, 3/11 and 3/11: the unit comes from the share the rounding cut most.
        {"one unit short", TO_LIMIT_OWN_DEPOSIT, {10, 1000, 1000, 1000, 1000}, {-11, 0, 5, 3, 3}, {-10, 0, 4, 3, 3}},
        {"the example of a loser short by 200",
         TO_LIMIT_OWN_DEPOSIT,
         {300, 1000, 1000, 1000, 1000},
         {-500, 300, 100, 100, 0},
         {-300, 180, 60, 60, 0}},
        {"rich losers",
         TO_LIMIT_OWN_DEPOSIT,
         {5000, 5000, 5000, 5000, 5000},
         {-300, -300, 200, 200, 200},
         {-300, -300, 200, 200, 200}},
        {"a loss of all he has",
         TO_LIMIT_OWN_DEPOSIT,
         {300, 1000, 1000, 1000, 1000},
         {-300, 100, 100, 100, 0},
         {-300, 100, 100, 100, 0}},
        {"the smallest positive deposit limits",
         0,
         {0, 300, 1000, 2000, 4000},
         {-500, -400, 300, 300, 300},
         {-300, -300, 200, 200, 200}},
        {"nobody won", TO_LIMIT_OWN_DEPOSIT, {0, 0, 1000, 1000, 1000}, {-100, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        ScoringTable table(c.options);
        int32_t diffs[8] = {};
        // LimitLosses changes its second array in place and the cases are const, so each one works
        // on a copy padded with zeros to eight slots.
        std::copy(c.diffs, c.diffs + 5, diffs);
        int32_t deposits[8] = {};
        std::copy(c.deposits, c.deposits + 5, deposits);
        const int32_t sum = table.LimitLosses(deposits, diffs);
        EXPECT_EQ(std::vector<int32_t>(diffs, diffs + 5), std::vector<int32_t>(c.limited, c.limited + 5)) << c.what;
        EXPECT_EQ(sum, 0) << c.what;
    }
}

// Any round: nobody loses more than he has, no winner gives back more than he won, and what
// was given back is what was let off.
TEST(Deposits, LimitedLossesKeepEveryRoundZeroSum)
{
    std::mt19937 random(66);
    for (int round = 0; round < 2000; ++round) {
        ScoringTable table(TO_LIMIT_OWN_DEPOSIT);
        int32_t deposits[8] = {}, diffs[8] = {};
        int32_t sum = 0;
        for (int32_t c = 0; c < 4; ++c) {
            // About a third of the deposits are forced to 0, which a plain draw from 0 to 2999
            // would hardly ever give.
            deposits[c] = random() % 3 == 0 ? 0 : static_cast<int32_t>(random() % 3000);
            // The cast comes before the subtraction because the generator returns unsigned values;
            // subtracting first would wrap instead of giving -1000 to 1000.
            diffs[c] = static_cast<int32_t>(random() % 2001) - 1000;
            sum += diffs[c];
        }
        deposits[4] = static_cast<int32_t>(random() % 3000);
        // The fifth chair takes whatever balances the other four, so the round sums to zero before
        // the losses are limited.
        diffs[4] = -sum;
        int32_t before[8];
        std::copy(diffs, diffs + 8, before);
        ASSERT_EQ(table.LimitLosses(deposits, diffs), 0) << "round " << round;
        for (int32_t c = 0; c < 5; ++c) {
            // The lower bound for a loser is the smaller of his loss and his deposit: a loss of
            // 500 with 300 in hand may end at -300 but not below. A winner may drop to 0 but never
            // turn into a loser.
            EXPECT_GE(diffs[c], before[c] < 0 ? std::max(before[c], -deposits[c]) : 0) << "round " << round;
            EXPECT_LE(diffs[c], before[c] < 0 ? 0 : before[c]) << "round " << round;
        }
    }
}

// The fee is counted in units of 100 won: 50000 is 500 units, 200000 is 2000 units. The return
// value is the sum of the fees, 11550 here, and each fee is also taken off its value in place,
// while a loser's value stays as it was.
TEST(Fees, ModeSixByWinSize)
{
    ScoringTable table;
    GameStartArgs args;
    args.nFeeMode = 6;
    args.nFeePer100 = 1;
    table.SetArgs(args);
    int32_t values[8] = {50000, 100, 5000, 200000, -3000};
    int32_t fees[8] = {};
    EXPECT_EQ(table.TakeTableFee(values, fees), 1500 + 0 + 50 + 10000 + 0);
    EXPECT_EQ(fees[0], 1500); // 500 x ceil(2.5), under the cap of 2500
    EXPECT_EQ(values[0], 48500);
    EXPECT_EQ(fees[1], 0);     // 100 or less pays nothing
    EXPECT_EQ(fees[2], 50);    // up to 10000 the fee is not multiplied
    EXPECT_EQ(fees[3], 10000); // above 100000: five times, at the cap of 5 per unit
    EXPECT_EQ(values[4], -3000);
}

TEST(Fees, ModeOneNeverPaysOut)
{
    ScoringTable table;
    // Only these two chairs are taken. The total of 60 is two fixed fees of 30, so the three empty
    // chairs are charged nothing.
    table.Seat(0, 0, 0);
    table.Seat(1, 0, 500);
    GameStartArgs args;
    args.nFeeMode = 1;
    args.nFixedFee = 30;
    table.SetArgs(args);
    // Chair 0 has a deposit of 0 and loses 200, while chair 1 has 500 and wins 200; the second
    // therefore has to carry both fees.
    int32_t values[8] = {-200, 200};
    int32_t fees[8] = {};
    int32_t total = table.TakeTableFee(values, fees);
    EXPECT_EQ(fees[0], 0); // nothing left to pay with: no fee, and surely no refund
    EXPECT_EQ(values[0], -200);
    EXPECT_EQ(fees[1], 30 + 30); // its own fee and what chair 0 could not pay
    EXPECT_EQ(values[1], 140);
    EXPECT_EQ(total, 60);
}

TEST(Fees, WinFeeModes)
{
    ScoringTable table;
    GameStartArgs args;
    args.nFeeMode = 7;
    args.nFixedFee = 50;
    table.SetArgs(args);
    const int32_t source[8] = {1000, 20, 0, 300, 77};
    int32_t rest[8] = {}, fees[8] = {};
    // Mode 7 takes the fixed 50 but no more than the value itself: 20 pays 20 and keeps 0, and 0
    // pays nothing. The source array stays unchanged, and what is left goes to rest.
    EXPECT_EQ(table.TakeWinFee(source, rest, 0, fees), 50 + 20 + 0 + 50 + 50);
    EXPECT_EQ(rest[1], 0);
    EXPECT_EQ(rest[0], 950);

    args.nFeeMode = 9;
    args.nFeePer10000 = 15;
    // Values below 100 are free of the fee in mode 9, so 20 and 77 pay nothing, while 300 pays
    // ceil(0.45) = 1.
    args.nLeastFeeDeposit = 100;
    table.SetArgs(args);
    // The fees array still holds the results of mode 7, so finding 2 in slot 0 and not 52 shows
    // that fees are written anew, not added up.
    EXPECT_EQ(table.TakeWinFee(source, rest, 0, fees), 2 + 0 + 0 + 1 + 0);
    EXPECT_EQ(fees[0], 2); // ceil(15 x 1000 / 10000)
}

TEST(Deposits, ClampAndClear)
{
    ScoringTable table;
    int32_t y = -500;
    // The result tells whether the loss fitted: 500 against a deposit of 300 is cut to -300 and
    // gives FALSE, while 100 passes unchanged.
    EXPECT_FALSE(table.ClampToDeposit(300, &y));
    EXPECT_EQ(y, -300);
    y = -100;
    EXPECT_TRUE(table.ClampToDeposit(300, &y));
    int32_t a = 5, b = -5;
    EXPECT_TRUE(table.ClearIfNoSum(&a, &b));
    // The pair no longer cancels out, so the call gives FALSE and sets both values to 0.
    b = -4;
    EXPECT_FALSE(table.ClearIfNoSum(&a, &b));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
}

TEST(Deposits, ComputeLossStopsAtTheDepositAndTheCap)
{
    ScoringTable table;
    table.Seat(0, 0, 300);
    table.SetDepositRules(100);
    GameStartArgs args;
    args.nLossFeePercent = 10;
    table.SetArgs(args);
    int32_t fee = 0;
    // Five units at 100 make 500, cut to the deposit of 300. The fee is 10 percent of the cut
    // loss, 30, not of the full 500.
    EXPECT_EQ(table.ComputeLoss(0, -5, &fee), -300);
    EXPECT_EQ(fee, 30);
    EXPECT_EQ(table.ComputeLoss(1, -5, &fee), 0); // empty chair
    // The cap of 120 is below the deposit of 300, so the tighter of the two limits decides.
    args.nMaxLoss = 120;
    table.SetArgs(args);
    EXPECT_EQ(table.ComputeLoss(0, -5, &fee), -120);
}

// Random games with the deposit rules: no deposit ever goes below zero.
TEST(Deposits, NeverNegativeAfterAResult)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 300; ++round) {
        // Odd rounds limit each loser by his own deposit, even rounds run without that option.
        ScoringTable table(round % 2 ? TO_LIMIT_OWN_DEPOSIT : 0);
        for (int32_t c = 0; c < 5; ++c)
            table.Seat(c, static_cast<int32_t>(rng() % 500), static_cast<int32_t>(rng() % 3000));
        GameStartArgs args;
        const int32_t modes[] = {0, 1, 6, 7, 8, 9};
        args.nFeeMode = modes[rng() % 6];
        args.nFixedFee = static_cast<int32_t>(rng() % 100);
        args.nFeePer100 = static_cast<int32_t>(rng() % 3);
        args.nFeePer10000 = static_cast<int32_t>(rng() % 200);
        args.nLeastFeeDeposit = static_cast<int32_t>(rng() % 500);
        table.SetArgs(args);
        // The added 1 keeps the base deposit between 1 and 300; at 0 no silver would move and the
        // round would test nothing.
        table.SetDepositRules(static_cast<int32_t>(rng() % 300) + 1);
        int32_t sum = 0;
        for (int32_t c = 0; c < 4; ++c) {
            // Units run from -4 to 4, and the fifth chair balances them, so it can reach 16 either
            // way and far exceed a deposit.
            table.units[c] = static_cast<int32_t>(rng() % 9) - 4;
            sum += table.units[c];
        }
        table.units[4] = -sum;
        GameResult result{};
        ASSERT_TRUE(table.FinishGame(&result, 0, 0, FALSE, nullptr));
        for (int32_t c = 0; c < 5; ++c) {
            ASSERT_GE(table.GetPlayerAt(c)->nDeposit, 0) << round << " chair " << c;
            ASSERT_GE(result.nFees[c], 0) << round << " chair " << c;
        }
    }
}

TEST(Results, LevelsTitlesAndPlayerRecords)
{
    // The stepped clock must exist before StartGame, so that the start tick and the later advance
    // come from the same time.
    SteppedClock clock(100000);
    ScoringTable table;
    for (int32_t c = 0; c < 5; ++c)
        table.Seat(c, 95, 0);
    int32_t chair = -1;
    ASSERT_EQ(table.StartGame(&chair, OpenStartArgs()), 1);
    // Chairs 2 to 4 keep 0 units, so their records must show neither a win nor a loss nor a draw.
    table.units[0] = 4;
    table.units[1] = -4;
    LevelTitleMap titles;
    LevelTitle four{4, {}};
    strcpy(four.szTitle, "0123456789ABCDEFGHIJ");
    titles[4] = four;
    GameResult result{};
    ASSERT_TRUE(table.FinishGame(&result, 0, 0, FALSE, &titles));
    int32_t base = result.nBaseScore;
    EXPECT_EQ(result.nScoreDiffs[0], 4 * base);
    EXPECT_EQ(table.GetPlayerAt(0)->nScore, 95 + 4 * base);
    EXPECT_EQ(result.nNewLevels[0], ScoreToLevel(95 + 4 * base, 1));
    EXPECT_STREQ(result.szLevelTitles[0], "0123456789ABCDE"); // cut to 15 characters

    // 61000 ms give 61 seconds but only 1 full minute.
    clock.Advance(61000);
    NoticeHeader header{};
    PlayerResult records[5] = {};
    table.BuildEndNotice(&result, 0, 0, 9, &header, records);
    EXPECT_EQ(header.nRecordCount, 5);
    EXPECT_EQ(records[0].nUserID, 100);
    EXPECT_EQ(records[0].nExtra, 9);
    EXPECT_EQ(records[0].bWin, 1);
    EXPECT_EQ(records[1].bLoss, 1);
    EXPECT_EQ(records[2].bWin + records[2].bLoss + records[2].bDraw, 0);
    EXPECT_EQ(records[0].nSeconds, 61);
    EXPECT_EQ(records[0].nMinutes, 1);
    // Played time goes to each seated player: chair 3 neither won nor lost and still gets the
    // minute.
    table.AddPlayedMinutes(records);
    EXPECT_EQ(table.GetPlayerAt(3)->nMinutes, 1);
}

// A table holding a stored result block, as a server restores one.
struct StoredTable : ScoringTable {
    // The block is kept as whole 32-bit words, so the size of GameResult must be a multiple of 4,
    // or the copy would run past the vector.
    void Store(const GameResult& result)
    {
        m_StoredResult.assign(sizeof(GameResult) / sizeof(int32_t), 0);
        memcpy(m_StoredResult.data(), &result, sizeof(result));
    }
    // Valid only after Store, since it copies a whole GameResult out of the vector. Copying avoids
    // reading the words through a pointer of another type.
    GameResult Stored() const
    {
        GameResult result;
        memcpy(&result, m_StoredResult.data(), sizeof(result));
        return result;
    }
};

TEST(Results, FinishStoredGameReadsOnlyInsideEachEntry)
{
    StoredTable table;
    for (int32_t c = 0; c < 5; ++c)
        table.Seat(c, 10, 0);
    // Eight words are far fewer than the 145 that five entries take, so the refusal has to come
    // before the entries are read.
    const int32_t record[8] = {};
    EXPECT_FALSE(table.FinishStoredGame(record, 5)); // nothing stored
    table.Store(GameResult{});
    // Exactly five 29-word entries: a read past the last one would leave the vector.
    std::vector<int32_t> entries(5 * 29, 0);
    for (int32_t c = 0; c < 5; ++c) {
        entries[29 * c + 15] = 10;     // score before
        // Each chair gets another difference, 0 to 80, so a value read from the wrong entry would
        // show. Chair 4 goes from 10 by 80 to 90.
        entries[29 * c + 24] = c * 20; // score difference
    }
    EXPECT_FALSE(table.FinishStoredGame(entries.data(), 4)); // not one entry per chair
    ASSERT_TRUE(table.FinishStoredGame(entries.data(), 5));
    GameResult stored = table.Stored();
    EXPECT_EQ(stored.nScoreDiffs[4], 80);
    EXPECT_EQ(stored.nFees[4], 0);
    EXPECT_EQ(stored.nNewLevels[4], ScoreToLevel(90, 1));
    EXPECT_EQ(table.GetPlayerAt(4)->nScore, 90);
}

TEST(Results, StateAndReadyList)
{
    ScoringTable table;
    unsigned char state[88];
    // Filled with a pattern first, so the zero expected in byte 87 can only have been written by
    // FillTableState, up to the very end.
    memset(state, 0xAB, sizeof(state));
    EXPECT_EQ(table.FillTableState(state, sizeof(state)), 88);
    TableStateBase base;
    memcpy(&base, state, sizeof(base));
    EXPECT_EQ(base.nChairCount, 5);
    EXPECT_EQ(base.nKickTime, 120);
    EXPECT_EQ(state[87], 0);

    ReadyList list{};
    EXPECT_FALSE(table.FillReadyList(&list, nullptr));
}

} // namespace
