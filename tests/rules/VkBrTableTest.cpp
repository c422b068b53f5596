/*
 * Tests the table around the play itself: settings read per room, resets, dealing, the records
 * filled for each viewer, card transfers and the bout rules. Tests that need settings write an ini
 * file into a temporary folder before they build a table. Tests that need a deal seat five players
 * first and then start a round through CRoundDriver, as DealtTable does for its tests. The record
 * tests then compare what one chair is shown with what the table really holds, so that no hand
 * leaks to another chair.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "VkBrTestUtil.h"
#include "platform/win/Path.h"
#include "rules/RoundDriver.h"
#include "rules/ServerSettings.h"

namespace {

// Points the module path into a temporary folder for as long as the object lives. The destructor
// body runs before the folder member is destroyed, so the override is gone before the folder is.
// Create it and call Write before building a table that should see the settings.
class SettingsFolder {
public:
    SettingsFolder() { SetModuleFileNameOverride((folder.Path() + "/vkbr").c_str()); }
    ~SettingsFolder() { SetModuleFileNameOverride(nullptr); }
    void Write(const std::string& text)
    {
        // The stream closes at the end of Write, so the text is on disk before a table reads it.
        std::ofstream ini(folder.Path() + "/VkBrSvr.ini");
        ini << text;
    }

private:
    TempFolder folder;
};

TEST(VkBrTable, SettingsAreKeyedByRoom)
{
    SettingsFolder settings;
    settings.Write("[throwwait]\n7=15\n[callwait]\n7=9\n");
    CVkBrTable room7(7, 1);
    CVkBrTable room8(8, 1);
    EXPECT_EQ(room7.GetThrowWait(), 15);
    // Room 8 has no key in the section and gets the default of 20 seconds.
    EXPECT_EQ(room8.GetThrowWait(), 20);
    EXPECT_EQ(room7.GetChairRecord(3)->nWait, 15);
    room7.SetStatus(TS_WAITING_CALL_ALLY);
    EXPECT_EQ(room7.GetStatusWaitSeconds(), 9);
    room7.SetStatus(TS_WAITING_OPEN_CHOICE);
    EXPECT_EQ(room7.GetStatusWaitSeconds(), 25);
    // With both bits set the throw wait of 15 wins over the call wait of 9.
    room7.SetStatus(TS_WAITING_THROW | TS_WAITING_CALL_ALLY);
    EXPECT_EQ(room7.GetStatusWaitSeconds(), 15);
}

TEST(VkBrTable, ResetsAndTableInfoDefaults)
{
    CVkBrTable table;
    EXPECT_EQ(table.GetTableInfo()->chairTimes[4].nTurnSeconds, 20); // after the full reset
    table.SetSpecialCard(12);
    table.Reset(FALSE);
    EXPECT_EQ(table.GetSpecialCard(), -1);
    TableInfo* info = table.GetTableInfo();
    EXPECT_EQ(info->nLastThrowChair, -1);
    EXPECT_EQ(info->Start.nAllyChair, -1);
    EXPECT_EQ(info->nLevelRank, 1);
    EXPECT_EQ(info->Start.nDealtCards[63], -1);
    EXPECT_EQ(info->chairTimes[4].nWait, 20);
    // Place 1 is not taken yet and place 0 is no place; both answer -1.
    EXPECT_EQ(table.GetChairByPlace(1), -1);
    EXPECT_EQ(table.GetChairByPlace(0), -1);
    EXPECT_TRUE(table.IsCardRequest(19930425));
    EXPECT_TRUE(table.IsCardRequest(19930435));
    EXPECT_FALSE(table.IsCardRequest(19930436));
    EXPECT_TRUE(table.IsCardRequest(19840324));
    ResetTableInfo(nullptr);

    // The card table may point the rules at its own table info.
    TableInfo own;
    ResetTableInfo(&own);
    own.nLevelRank = 7;
    table.SetTableInfo(&own);
    EXPECT_EQ(table.GetLevelRank(), 7);
    // Null switches back to the table's own info, with level rank 1 again. It also keeps the table
    // from holding a pointer to own, which is destroyed before the table.
    table.SetTableInfo(nullptr);
    EXPECT_EQ(table.GetLevelRank(), 1);
}

// Gives each test a table with five players and a fresh deal. All five chairs must be filled
// before StartRound, which refuses to start with a chair missing. A failed ASSERT in SetUp keeps
// the test body from running.
class DealtTable : public ::testing::Test {
protected:
    TestVkBrTable table;
    CRoundDriver driver{table};

    void SetUp() override
    {
        for (int32_t c = 0; c < 5; ++c) {
            auto* p = new CGamePlayer;
            p->nUserID = 500 + c;
            p->nChairNO = c;
            p->nSeedA = c * 7;
            ASSERT_GT(table.AddPlayer(p), 0);
        }
        int32_t chair = -1;
        ASSERT_EQ(driver.StartRound(OpenStartArgs(), &chair), 1);
    }
};

TEST_F(DealtTable, DealGivesTheBanker44AndTheOthers43)
{
    EXPECT_TRUE(table.IsDeckComplete());
    int32_t total = 0;
    for (int32_t c = 0; c < 5; ++c) {
        int32_t n = table.GetHandCount(c);
        EXPECT_EQ(n, c == table.GetBankerChair() ? 44 : 43) << c;
        total += n;
    }
    // 44 + 4 * 43 = 216, so each card has gone to a hand.
    EXPECT_EQ(total, 216);
    EXPECT_EQ(table.GetTableInfo()->nDealtCount, 216);
    EXPECT_EQ(table.GetCurrentChair(), table.GetBankerChair());
    EXPECT_TRUE(table.GetStatus() & TS_PLAYING);
    EXPECT_EQ(table.DealCard(0), -1); // all 216 are out
}

// The deal of every chair, in deal order.
std::vector<int32_t> Deal(CVkBrTable& table)
{
    std::vector<int32_t> ids;
    // Packs card and chair into one number. Chairs are below 8, so different pairs never collide:
    // card 10 at chair 3 gives 83.
    for (const CardRecord& r : table.GetTableInfo()->CardRecords)
        ids.push_back(r.nCardID * 8 + r.nChairNO);
    return ids;
}

TEST(VkBrTable, ADealSeedRepeatsTheDealsAndTheBankers)
{
    // Each call builds a new table, so equal results can come only from the seed and not from
    // state left by an earlier run.
    auto dealRounds = [](uint32_t seed) {
        TestVkBrTable table;
        CRoundDriver driver{table};
        for (int32_t c = 0; c < 5; ++c) {
            auto* p = new CGamePlayer;
            p->nUserID = 600 + c;
            p->nChairNO = c;
            table.AddPlayer(p);
        }
        table.SetDealSeed(seed);
        std::vector<std::vector<int32_t>> rounds;
        for (int round = 0; round < 3; ++round) {
            int32_t chair = -1;
            EXPECT_EQ(driver.StartRound(OpenStartArgs(), &chair), 1);
            EXPECT_TRUE(table.IsDeckComplete());
            rounds.push_back(Deal(table));
            rounds.back().push_back(table.GetBankerChair());
            // The deal and the banker are copied out before the reset. The seed is set only once,
            // and the reset must not rewind it, or the rounds would repeat each other.
            table.Reset(FALSE);
        }
        return rounds;
    };
    const auto first = dealRounds(7);
    EXPECT_EQ(dealRounds(7), first);
    EXPECT_NE(first[0], first[1]); // each round deals anew
    EXPECT_NE(dealRounds(8)[0], first[0]);
}

TEST(VkBrTable, SeedWordsRepeatTheDealAndEachWordCounts)
{
    const auto deal = [](const std::vector<uint32_t>& words) {
        TestVkBrTable table;
        CRoundDriver driver{table};
        for (int32_t c = 0; c < VKBR_CHAIRS; ++c) {
            auto* p = new CGamePlayer;
            p->nUserID = 100 + c;
            p->nChairNO = c;
            table.AddPlayer(p);
        }
        table.SetDealSeed(words.data(), words.size());
        int32_t chair = -1;
        EXPECT_EQ(driver.StartRound(OpenStartArgs(), &chair), 1);
        std::vector<int32_t> dealt = Deal(table);
        dealt.push_back(table.GetBankerChair());
        return dealt;
    };
    const std::vector<uint32_t> words{1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(deal(words), deal(words));
    // Flips the top bit of one word at a time. A word that the seeding ignored would leave both
    // deal and banker unchanged and fail here.
    for (size_t i = 0; i < words.size(); ++i) {
        std::vector<uint32_t> other = words;
        other[i] ^= 0x80000000u;
        EXPECT_NE(deal(other), deal(words)) << "word " << i;
    }
}

TEST_F(DealtTable, TheLandlordLeadsTheFirstTrick)
{
    // Two chairs on from the banker, who holds the turn after the deal. With the banker as
    // landlord the test would pass even if the turn never moved.
    const int32_t landlord = (table.GetBankerChair() + 2) % 5;
    CVkBrTable::RoundSetup setup{MODE_ALONE_DARK, landlord, landlord, -1, {4, 4, 4, 4, 4}, 1};
    setup.nRole[landlord] = ROLE_LANDLORD;
    ASSERT_TRUE(driver.BeginThrowing(setup));
    EXPECT_EQ(table.GetCurrentChair(), landlord);
}

TEST_F(DealtTable, StartDataCarriesTheOwnHandOnly)
{
    int32_t banker = table.GetBankerChair();
    int32_t other = (banker + 1) % 5;
    GameStartRecord start;
    // With flag 0 the result is the number of cards filled in, and the entries after the hand hold
    // -1.
    EXPECT_EQ(table.FillStartData(&start, sizeof(start), other, 0), 43);
    EXPECT_EQ(start.nHandCount, 43);
    EXPECT_EQ(start.nChairCards[banker], 44);
    EXPECT_EQ(start.nDealtCards[43], -1);
    for (int32_t i = 0; i < 43; ++i)
        EXPECT_EQ(table.GetCardRecord(start.nDealtCards[i])->nChairNO, other);
    EXPECT_EQ(start.nWord17, 90);
    EXPECT_EQ(start.nWord18, 3);
    // With flag 1 the result is 1 instead of a card count, though the hand count is still filled
    // in.
    EXPECT_EQ(table.FillStartData(&start, sizeof(start), banker, 1), 1);
    EXPECT_EQ(start.nHandCount, 44);
    EXPECT_EQ(start.nDealtCards[0], 0);                        // with the flag no cards are filled in
    EXPECT_FALSE(table.FillStartData(&start, 100, banker, 0)); // too small a buffer
}

TEST_F(DealtTable, TableInfoCopyHidesOtherHands)
{
    auto copy = std::make_unique<TableInfo>();
    int32_t viewer = 2;
    ASSERT_TRUE(table.FillTableInfo(copy.get(), sizeof(TableInfo), viewer, 0));
    int32_t own = 0;
    for (const CardRecord& r : copy->CardRecords) {
        ASSERT_EQ(r.nState, CS_IN_HAND);
        // In the copy this field carries the size of the owner's hand, for hidden cards too: a
        // viewer may learn how many cards a chair holds, but not which.
        EXPECT_EQ(r.nThrowCount, table.GetHandCount(r.nChairNO));
        if (r.nChairNO == viewer) {
            ++own;
            EXPECT_NE(r.nCardID, -1);
        } else {
            EXPECT_EQ(r.nCardID, -1);
            EXPECT_EQ(r.nRank, 0); // nothing of a hidden card shows through
            EXPECT_EQ(r.nSuit, 0);
            EXPECT_EQ(r.nNumber, 0);
        }
    }
    EXPECT_EQ(own, table.GetHandCount(viewer));
    EXPECT_EQ(copy->Start.nChairCards[viewer], table.GetHandCount(viewer));

    // With flag 1 even the viewer's own cards are hidden.
    ASSERT_TRUE(table.FillTableInfo(copy.get(), sizeof(TableInfo), viewer, 1));
    for (const CardRecord& r : copy->CardRecords)
        EXPECT_EQ(r.nCardID, -1);
}

TEST(VkBrTable, PlacesAndStuckMarksDoNotOutliveTheRound)
{
    TestVkBrTable table;
    const int32_t places[5] = {1, 2, 3, 4, 5};
    table.SetPlaces(places);
    table.Reset(FALSE);
    for (int32_t c = 0; c < 5; ++c)
        EXPECT_EQ(table.GetPlace(c), 0);
    EXPECT_EQ(table.Stuck(0), 0);
}

TEST(VkBrTable, TableInfoForAChairWithoutCardsHidesEverything)
{
    TestVkBrTable table;
    // Chair 1 gets an empty hand and is the viewer below, so it owns none of the dealt cards. The
    // records are indexed by card id.
    table.LayOutHands({{Card(3)}, {}, {Card(4)}});
    auto copy = std::make_unique<TableInfo>();
    ASSERT_TRUE(table.FillTableInfo(copy.get(), sizeof(TableInfo), 1, 0));
    EXPECT_EQ(copy->CardRecords[Card(3)].nCardID, -1);
    EXPECT_EQ(copy->CardRecords[Card(4)].nCardID, -1);
    EXPECT_EQ(copy->CardRecords[Card(5)].nCardID, Card(5)); // not dealt: not hidden
}

TEST(VkBrTable, GiveCardMovesOnlyOwnedCards)
{
    TestVkBrTable table;
    table.LayOutHands({{Card(3)}, {Card(4)}});
    // The arguments are giver, receiver and card. Chair 0 holds this card, so chair 1 cannot give
    // it away.
    EXPECT_FALSE(table.GiveCard(1, 0, Card(3)));
    EXPECT_TRUE(table.GiveCard(0, 1, Card(3)));
    EXPECT_EQ(table.GetHandCount(1), 2);
    // Chair 1 does own this card, so the refusal comes from chair 7, which does not exist.
    EXPECT_FALSE(table.GiveCard(1, 7, Card(4)));
    EXPECT_FALSE(table.GiveCard(0, 1, -1));
}

TEST(VkBrTable, BoutRulesWithLeastBout)
{
    SettingsFolder settings;
    settings.Write("[leastbout]\n-1=3\n");
    TestVkBrTable table;
    for (int32_t c = 0; c < 5; ++c) {
        auto* p = new CGamePlayer;
        p->nUserID = 1 + c;
        p->nChairNO = c;
        table.AddPlayer(p);
    }
    EXPECT_FALSE(table.IsPlaying());
    int32_t chair = -1;
    ASSERT_EQ(table.StartGame(&chair, OpenStartArgs()), 1);
    // Clears the playing status, so that only the bout rule can still make IsPlaying true: one
    // bout has begun and at least three are required.
    table.SetStatus(0);
    EXPECT_TRUE(table.IsPlaying()); // bout 1 of at least 3
    EXPECT_FALSE(table.IsNotPlaying());
    EXPECT_EQ(table.GetActingChair(4, 0), 4);
}

} // namespace
