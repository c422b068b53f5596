/*
 * Plays whole five-chair rounds with robots and checks the rules that must hold whatever the cards
 * are. For each seed, StartRound deals, RandomSetup draws a mode and roles that fit that deal,
 * PlayRound throws or passes until the driver reports the end, and FinishRound fills in the
 * scores. The steps depend on this order, and the last test checks that the driver refuses them
 * while no round has started. One random generator per seed feeds players, setups and play, so one
 * changed draw shifts the later ones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <numeric>
#include <random>

#include "VkBrTestUtil.h"
#include "platform/win/Clock.h"
#include "platform/win/Path.h"
#include "rules/RoundDriver.h"
#include "rules/RoundRobot.h"
#include "rules/ServerSettings.h"

namespace {

// Counts the cards in a hand or in either thrown state. A throw only moves cards between these
// states, so after a full deal the sum stays at 216.
int32_t CardsInPlay(CVkBrTable& table)
{
    int32_t n = 0;
    for (const CardRecord& r : table.GetTableInfo()->CardRecords)
        n += r.nState == CS_IN_HAND || r.nState == CS_THROWN || r.nState == CS_THROWN_OLD ? 1 : 0;
    return n;
}

// Call it only after the deal: the called card is picked with rng() % n from the ally's hand, so n
// must not be 0.
CVkBrTable::RoundSetup RandomSetup(CVkBrTable& table, std::mt19937& rng)
{
    CVkBrTable::RoundSetup setup{};
    setup.nGameMode = static_cast<int32_t>(rng() % 4) + 1;
    setup.nLandlordChair = static_cast<int32_t>(rng() % 5);
    BOOL withAlly = setup.nGameMode <= 2;
    // A step of 1 to 4 chairs modulo 5 can reach each chair but the landlord's own: landlord 3
    // with a draw of 2 gives (3 + 1 + 2) % 5 = 1.
    setup.nAllyChair =
        withAlly ? (setup.nLandlordChair + 1 + static_cast<int32_t>(rng() % 4)) % 5 : setup.nLandlordChair;
    setup.nSpecialCard = -1;
    if (withAlly) {
        int32_t hand[UNITE_CARD_MAX];
        int32_t n = table.GetHandCards(setup.nAllyChair, hand);
        setup.nSpecialCard = hand[rng() % n]; // the called card: its holder is the ally
    }
    BOOL dark = setup.nGameMode == MODE_ALLY_DARK || setup.nGameMode == MODE_ALONE_DARK;
    // In the dark modes all four other chairs start hidden, the ally among them, so the roles do
    // not give the ally away.
    for (int32_t c = 0; c < 5; ++c)
        setup.nRole[c] = c == setup.nLandlordChair ? ROLE_LANDLORD : (dark ? ROLE_HIDDEN : ROLE_OTHER);
    setup.nMultiplier = static_cast<int32_t>(rng() % 4) + 1;
    return setup;
}

struct PlayStats {
    int leads = 0, hints = 0, passes = 0, scoredRounds = 0;
};

// Plays one round with robots; returns the number of actions.
int PlayRound(CRoundDriver& driver, std::mt19937& rng, BOOL autoPlay, PlayStats& stats)
{
    CVkBrTable& table = driver.Table();
    int actions = 0;
    for (;;) {
        // EXPECT with an explicit return, because GoogleTest's ASSERT macros need a function that
        // returns void. The cap turns an endless round into a failure instead of a hang.
        EXPECT_LT(++actions, 20000) << "the round does not end";
        if (actions >= 20000)
            return actions;
        int32_t chair = table.GetCurrentChair();
        EXPECT_GT(table.GetHandCount(chair), 0) << "the turn is on an empty hand";
        CardsThrow t{};
        if (ChooseRobotThrow(table, chair, &t)) {
            // The draw is made only when autoPlay is set, so rounds with and without it use up the
            // generator differently.
            t.nAutoThrow = autoPlay && rng() % 3 == 0 ? 1 : 0;
            // Read before the throw changes it; -1 means there is nothing to beat.
            BOOL leading = table.GetLastThrower() == -1;
            ++(leading ? stats.leads : stats.hints);
            int32_t result = driver.Throw(&t);
            EXPECT_NE(result, CRoundDriver::RD_REFUSED) << (leading ? "lead" : "hint") << " refused, chair " << chair;
            if (result == CRoundDriver::RD_REFUSED)
                return actions;
            if (result == CRoundDriver::RD_ROUND_OVER)
                return actions;
        } else {
            EXPECT_NE(table.GetLastThrower(), -1) << "a trick leader found no throw";
            CardsPass pass{};
            pass.nChairNO = chair;
            ++stats.passes;
            EXPECT_EQ(driver.Pass(&pass), CRoundDriver::RD_NEXT);
        }
        EXPECT_EQ(CardsInPlay(table), 216);
    }
}

TEST(RoundSimulation, RobotsPlayWholeRoundsOverManySeeds)
{
    TempFolder folder;
    SetModuleFileNameOverride((folder.Path() + "/vkbr").c_str());
    {
        std::ofstream ini(folder.Path() + "/VkBrSvr.ini");
        ini << "[autothrowrecord]\n-1=1\n[autothrowmax]\n-1=4\n";
    }
    SteppedClock clock(1000);
    int rounds = 0;
    PlayStats stats;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        std::mt19937 rng(seed);
        // One table and driver serve all three rounds of a seed, so state wrongly kept from a
        // finished round can show up in the next.
        CVkBrTable table;
        CRoundDriver driver(table);
        for (int32_t c = 0; c < 5; ++c) {
            auto* p = new CGamePlayer;
            p->nUserID = 100 + c;
            p->nChairNO = c;
            p->nScore = 1000;
            p->nSeedA = static_cast<int32_t>(rng() % 1000);
            p->nSeedB = static_cast<int32_t>(seed);
            ASSERT_GT(table.AddPlayer(p), 0);
        }
        for (int round = 0; round < 3; ++round) {
            clock.Advance(rng() % 100000 + 1);
            int32_t chair = -1;
            ASSERT_EQ(driver.StartRound(OpenStartArgs(), &chair), 1);
            ASSERT_TRUE(table.IsDeckComplete());
            int32_t banker = table.GetBankerChair();
            for (int32_t c = 0; c < 5; ++c)
                ASSERT_EQ(table.GetHandCount(c), c == banker ? 44 : 43);
            int32_t scoresBefore = 0;
            for (int32_t c = 0; c < 5; ++c)
                scoresBefore += table.GetPlayerAt(c)->nScore;

            ASSERT_TRUE(driver.BeginThrowing(RandomSetup(table, rng)));
            PlayRound(driver, rng, seed % 2 == 0, stats);
            // A failed EXPECT in PlayRound does not end the test by itself, and the round may have
            // been left unfinished, so it must not be scored.
            if (::testing::Test::HasFailure())
                return;

            std::vector<int32_t> places;
            for (int32_t c = 0; c < 5; ++c)
                places.push_back(table.GetPlace(c));
            // Sorting makes the check independent of who won: the places must be 1 to 5, with no
            // tie and no chair left at 0.
            std::sort(places.begin(), places.end());
            EXPECT_EQ(places, (std::vector<int32_t>{1, 2, 3, 4, 5}));

            auto result = std::make_unique<VkBrGameResult>();
            NoticeHeader header{};
            PlayerResult records[5] = {};
            ASSERT_TRUE(driver.FinishRound(result.get(), nullptr, &header, records));
            EXPECT_EQ(header.nRecordCount, 5);
            for (int32_t c = 0; c < 5; ++c) {
                EXPECT_EQ(records[c].nUserID, 100 + c);
                EXPECT_EQ(records[c].nScoreDiff, result->Base.nScoreDiffs[c]);
            }
            EXPECT_EQ(std::accumulate(result->Base.nScoreUnits, result->Base.nScoreUnits + 5, 0), 0);
            EXPECT_EQ(std::accumulate(result->Base.nScoreDiffs, result->Base.nScoreDiffs + 5, 0), 0);
            // All-zero differences would pass the zero-sum checks too, so rounds that changed a
            // score are counted for the check at the end.
            if (std::any_of(result->Base.nScoreDiffs, result->Base.nScoreDiffs + 5, [](int32_t d) { return d != 0; }))
                ++stats.scoredRounds;
            int32_t scoresAfter = 0;
            for (int32_t c = 0; c < 5; ++c)
                scoresAfter += table.GetPlayerAt(c)->nScore;
            EXPECT_EQ(scoresAfter, scoresBefore);
            int32_t left = 0;
            for (int32_t c = 0; c < 5; ++c)
                left += result->nChairCardCount[c];
            EXPECT_LE(left, 216);
            ++rounds;
        }
    }
    EXPECT_EQ(rounds, 180);
    // The robots really played: beaten throws, passes, and rounds that scored.
    EXPECT_GT(stats.hints, 1000);
    EXPECT_GT(stats.passes, 1000);
    EXPECT_GT(stats.scoredRounds, 100);
    SetModuleFileNameOverride(nullptr);
}

TEST(RoundSimulation, DriverRefusesOutOfOrderSteps)
{
    CVkBrTable table;
    CRoundDriver driver(table);
    CVkBrTable::RoundSetup setup{MODE_ALONE_OPEN, 0, 0, -1, {1, 3, 3, 3, 3}, 1};
    EXPECT_FALSE(driver.BeginThrowing(setup)); // no round started
    CardsThrow t{};
    EXPECT_EQ(driver.Throw(&t), CRoundDriver::RD_REFUSED);
    CardsPass pass{};
    EXPECT_EQ(driver.Pass(&pass), CRoundDriver::RD_REFUSED);
    auto result = std::make_unique<VkBrGameResult>();
    EXPECT_FALSE(driver.FinishRound(result.get(), nullptr));
    int32_t chair = -1;
    // Nobody is seated, and the start reports the empty chair it found, chair 0.
    EXPECT_EQ(driver.StartRound(OpenStartArgs(), &chair), SG_CHAIR_MISSING);
    EXPECT_EQ(chair, 0);
}

} // namespace
