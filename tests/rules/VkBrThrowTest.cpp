/*
 * Checks the five-chair rules object without a server: which throws and passes it accepts, how the
 * turn and the lead move, and how a finished round is scored. The throw tests share a fixture that
 * lays out small hands and makes it chair 0's turn; a throw is validated, then thrown, then the
 * turn advanced, with the same request record carrying results from step to step. The score tests
 * skip play and write finishing places and auto-play orders straight into the table before asking
 * for the scores.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <numeric>

#include "VkBrTestUtil.h"
#include "platform/win/Path.h"
#include "rules/ServerSettings.h"

namespace {

// Chair 0 holds 7-7-7, a 9, a 3 and a small joker; chair 1 holds two 3s; the others a few cards each.
class ThrowTest : public ::testing::Test {
protected:
    TestVkBrTable table;
    std::vector<int32_t> hand0 = {Card(6), Card(6, 1), Card(6, 2), Card(8), Card(2), SmallJoker()};

    void SetUp() override
    {
        table.LayOutHands({hand0, {Card(2, 1), Card(2, 2)}, {Card(10), Card(10, 1)}, {Card(11)}, {Card(12)}});
        // The fields are mode, landlord, ally, card id, the five chairs' roles and the multiplier.
        // Chair 0 is landlord and chair 2 its ally; -1 is accepted as the card id.
        CVkBrTable::RoundSetup setup{MODE_ALLY_OPEN, 0, 2, -1, {1, 3, 2, 3, 3}, 1};
        ASSERT_TRUE(table.ApplyRoundSetup(setup));
        // No throw has been made yet, so chair 0 leads and has nothing to beat.
        table.SetWaitingThrow(0);
    }
};

TEST_F(ThrowTest, ValidateThrowTable)
{
    CardUnite sevens = Recognised(table, {Card(6), Card(6, 1), Card(6, 2)});
    CardUnite declaredHigher = sevens;
    declaredHigher.nValue = 13; // the value is the rules' to work out: accepted, then rebuilt
    CardUnite wrongMask = sevens;
    wrongMask.dwBeatMask = 0x81767;
    CardUnite wrongCount = sevens;
    wrongCount.nCardCount = 2;
    // The count stays 3 while an id moves to index 3, so reading just the first three entries
    // meets the -1.
    CardUnite hole = sevens; // a -1 inside the count
    hole.nCardIDs[1] = -1;
    hole.nCardIDs[3] = Card(6, 1);
    // A sound pair in itself: what rules it out is that chair 0 does not hold these cards.
    CardUnite foreign = Recognised(table, {Card(10), Card(10, 1)}); // chair 2's cards
    CardUnite twice = sevens;
    twice.nCardIDs[2] = Card(6);
    CardUnite beyond = sevens;
    beyond.nCardIDs[2] = 216 + 6;
    CardUnite withThree = Recognised(table, {Card(2)});
    CardUnite mixed = Recognised(table, {Card(8)});
    mixed.nCardIDs[1] = Card(6);
    mixed.nCardCount = 2;
    CardUnite tooMany = sevens;
    tooMany.nCardCount = 45;
    // The last row is a throw chair 1 may make on its own turn, as AllThreesOnlyAsTheLastThrow
    // shows, so the turn alone refuses it here.
    const struct {
        const char* name;
        int32_t chair;
        CardUnite unite;
        BOOL ok;
    } cases[] = {
        {"three 7s", 0, sevens, TRUE},
        {"declared value ignored", 0, declaredHigher, TRUE},
        {"declared mask differs", 0, wrongMask, FALSE},
        {"declared count differs", 0, wrongCount, FALSE},
        {"-1 inside the count", 0, hole, FALSE},
        {"not the thrower's cards", 0, foreign, FALSE},
        {"the same card twice", 0, twice, FALSE},
        {"an id beyond the deck", 0, beyond, FALSE},
        {"a 3 that is not the last card", 0, withThree, FALSE},
        {"two values", 0, mixed, FALSE},
        {"45 cards", 0, tooMany, FALSE},
        {"not this chair's turn", 1, Recognised(table, {Card(2, 1), Card(2, 2)}), FALSE},
    };
    // Validating takes no cards from the hand: the three 7s pass in two rows on the same table.
    // ThrowOf copies the combination, so the rebuilt one lands in t and not in the row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CardsThrow t = ThrowOf(c.chair, c.unite);
        EXPECT_EQ(table.ValidateThrow(&t), c.ok);
        if (c.ok) {
            EXPECT_EQ(t.Unite.nValue, sevens.nValue); // the rebuilt combination is stored
        }
    }
}

TEST_F(ThrowTest, ComparisonWithTheLastThrow)
{
    // The last throw is written directly, so no chair needs to hold those cards. It belongs to
    // chair 4, which makes chair 0 a follower that has to beat it.
    table.SetLastThrow(4, Recognised(table, {Card(7), Card(7, 1), Card(7, 2)})); // three 8s
    CardsThrow sevens = ThrowOf(0, Recognised(table, {Card(6), Card(6, 1), Card(6, 2)}));
    EXPECT_FALSE(table.ValidateThrow(&sevens));
    table.SetLastThrow(4, Recognised(table, Cards(5, 3))); // three 6s
    EXPECT_TRUE(table.ValidateThrow(&sevens));
    table.SetStatus(TS_PLAYING);
    EXPECT_FALSE(table.ValidateThrow(&sevens)); // not waiting for a throw
}

TEST_F(ThrowTest, AllThreesOnlyAsTheLastThrow)
{
    table.SetWaitingThrow(1);
    // Throwing one of chair 1's two 3s would leave the other behind, so it is not the last throw.
    CardsThrow one = ThrowOf(1, Recognised(table, {Card(2, 1)}));
    EXPECT_FALSE(table.ValidateThrow(&one));
    CardsThrow both = ThrowOf(1, Recognised(table, {Card(2, 1), Card(2, 2)}));
    EXPECT_TRUE(table.ValidateThrow(&both));
    EXPECT_TRUE(table.IsHandAllThrees(1));
    EXPECT_FALSE(table.IsHandAllThrees(0));
}

TEST_F(ThrowTest, ThrowAndTurnsGoBackwards)
{
    CardsThrow t = ThrowOf(0, Recognised(table, {Card(6), Card(6, 1), Card(6, 2)}));
    ASSERT_TRUE(table.ValidateThrow(&t));
    EXPECT_EQ(table.ThrowCards(&t), 0);
    EXPECT_FALSE(table.AdvanceAfterThrow(&t));
    // Play runs downwards and wraps: after chair 0 comes 4, then 3, 2 and 1.
    EXPECT_EQ(t.nNextChair, 4);
    EXPECT_EQ(table.GetCurrentChair(), 4);
    EXPECT_EQ(table.GetHandCount(0), 3);
    EXPECT_EQ(table.GetCardRecord(Card(6, 1))->nState, CS_THROWN);
    EXPECT_EQ(table.GetCardRecord(Card(6, 1))->nThrowIndex, 1);
    EXPECT_EQ(table.GetLastThrower(), 0);

    CardsPass pass{};
    pass.nChairNO = 3;
    EXPECT_FALSE(table.ValidatePass(&pass)); // not chair 3's turn
    // Four passes bring the turn back to chair 0. The trick then closes: the last thrower is
    // cleared to -1 and the thrown cards change to CS_THROWN_OLD.
    for (int32_t chair : {4, 3, 2, 1}) {
        pass = CardsPass{};
        pass.nChairNO = chair;
        ASSERT_TRUE(table.ValidatePass(&pass)) << chair;
        table.AdvanceAfterPass(&pass);
        table.ResumeWaitingThrow(&pass);
    }
    EXPECT_EQ(pass.bNewTrick, 1);
    EXPECT_EQ(pass.nTrickWinner, 0);
    EXPECT_EQ(pass.nNextChair, 0);
    EXPECT_EQ(table.GetLastThrower(), -1);
    EXPECT_EQ(table.GetCardRecord(Card(6, 1))->nState, CS_THROWN_OLD);
    pass = CardsPass{};
    pass.nChairNO = 0;
    EXPECT_FALSE(table.ValidatePass(&pass)); // the leader may not pass
}

TEST_F(ThrowTest, LeadGoesOnWhenTheTrickWinnerHasFinished)
{
    table.SetWaitingThrow(3);
    // This is chair 3's whole hand, so the throw empties it and earns first place.
    CardsThrow last = ThrowOf(3, Recognised(table, {Card(11)}));
    ASSERT_TRUE(table.ValidateThrow(&last));
    table.ThrowCards(&last);
    EXPECT_FALSE(table.AdvanceAfterThrow(&last));
    EXPECT_EQ(last.nPlace, 1);
    EXPECT_EQ(table.GetChairByPlace(1), 3);
    EXPECT_EQ(table.GetCurrentChair(), 2);
    // Chair 3's throw still has to be answered by the four chairs with cards. After chair 4
    // passes, the turn would return to chair 3, which has none left.
    for (int32_t chair : {2, 1, 0, 4}) {
        CardsPass pass{};
        pass.nChairNO = chair;
        ASSERT_TRUE(table.ValidatePass(&pass)) << chair;
        table.AdvanceAfterPass(&pass);
        if (chair == 4) {
            EXPECT_EQ(pass.bNewTrick, 1);
            EXPECT_EQ(pass.nTrickWinner, 3);
            EXPECT_EQ(pass.nNextChair, 2); // the first backwards from chair 3 with cards
            EXPECT_EQ(table.GetCurrentChair(), 2);
        }
    }
}

TEST_F(ThrowTest, AutoPlayCounting)
{
    TempFolder folder;
    SetModuleFileNameOverride((folder.Path() + "/vkbr").c_str());
    {
        // The inner block closes the file, so its text is on disk before ReadRules looks for it
        // beside the overridden program path.
        std::ofstream ini(folder.Path() + "/VkBrSvr.ini");
        ini << "[autothrowrecord]\n-1=1\n[autothrowmax]\n-1=4\n";
    }
    table.ReadRules();
    SetModuleFileNameOverride(nullptr);
    const int32_t singles[] = {Card(8), SmallJoker()};
    int32_t warned = 0;
    for (int32_t id : singles) {
        // ThrowCards is not followed by AdvanceAfterThrow here, so the turn and an empty last
        // throw are set again before the next single; otherwise the joker would be judged against
        // the 9.
        table.SetWaitingThrow(0);
        table.SetLastThrow(-1, CardUnite{});
        CardsThrow t = ThrowOf(0, Recognised(table, {id}));
        t.nAutoThrow = 1;
        ASSERT_TRUE(table.ValidateThrow(&t));
        table.ThrowCards(&t);
        // The request goes in with 1, and ThrowCards changes it to 4 when it warns.
        if (t.nAutoThrow == 4)
            ++warned;
    }
    EXPECT_EQ(table.AutoCount(0), 2);
    EXPECT_EQ(warned, 1); // the first throw warns (count 1)
}

TEST(VkBrScores, EveryModePlacesAndPenaltySumsToZero)
{
    TestVkBrTable table;
    std::vector<int32_t> places = {1, 2, 3, 4, 5};
    int cases = 0, wiped = 0;
    for (int32_t mode = 1; mode <= 4; ++mode) {
        int32_t ally = mode <= 2 ? 3 : 1;
        CVkBrTable::RoundSetup setup{mode, 1, ally, -1, {}, mode == 2 ? 3 : 1};
        ASSERT_TRUE(table.ApplyRoundSetup(setup));
        // next_permutation reaches all 120 orders only when it starts from the ascending one.
        std::sort(places.begin(), places.end());
        do {
            table.SetPlaces(places.data());
            // The mask is read as five base-3 digits, chair 0 lowest, giving each chair an order
            // of 0, 1 or 2. Mask 5 gives {2, 1, 0, 0, 0}.
            for (int32_t mask = 0; mask < 243; ++mask) {
                int32_t orders[5];
                for (int32_t c = 0, m = mask; c < 5; ++c, m /= 3)
                    orders[c] = m % 3;
                table.SetAutoOrders(orders);
                VkBrGameResult result{};
                int32_t scores[8] = {};
                ASSERT_EQ(table.ComputeScores(&result.Base, 0, 0, scores), 1);
                ++cases;
                ASSERT_EQ(std::accumulate(scores, scores + 5, 0), 0) << mode << " mask " << mask;
                int32_t landlordPlace = places[1];
                // Placings where all-zero scores are acceptable, such as landlord second and ally
                // fourth, or a lone landlord third. Landlord first with ally last is not among
                // them.
                BOOL even = mode <= 2 ? (landlordPlace == 3 && places[ally] == 3) ||
                                            (landlordPlace == 2 && places[ally] == 4) ||
                                            (landlordPlace == 4 && places[ally] == 2)
                                      : landlordPlace == 3;
                BOOL allZero = std::all_of(scores, scores + 5, [](int32_t s) { return s == 0; });
                // Scores wiped to zero would also add up to zero and pass the sum check above, so
                // they are counted separately.
                if (allZero && !even)
                    ++wiped;
            }
        } while (std::next_permutation(places.begin(), places.end()));
    }
    EXPECT_EQ(cases, 4 * 120 * 243);
    EXPECT_EQ(wiped, 0); // the zero-sum guard never wipes a legitimate result
}

TEST(VkBrScores, Examples)
{
    TestVkBrTable table;
    // Being past the limit moves the losses of a side onto one chair. In the fourth row three
    // losers owe 4 each; chair 3, with order 1, pays all 12, and chair 2, with order 2, pays
    // nothing. Equal orders leave the split as it was.
    const struct {
        const char* name;
        int32_t mode, landlord, ally;
        int32_t places[5];
        int32_t orders[5];
        int32_t want[5];
    } cases[] = {
        {"landlord first, ally second", 1, 0, 1, {1, 2, 3, 4, 5}, {}, {8, 4, -4, -4, -4}},
        {"alone, landlord last", 3, 0, 0, {5, 1, 2, 3, 4}, {}, {-16, 4, 4, 4, 4}},
        {"alone, landlord first", 4, 2, 2, {2, 3, 1, 4, 5}, {}, {-4, -4, 16, -4, -4}},
        {"side won, two past the limit", 1, 0, 1, {1, 2, 3, 4, 5}, {0, 0, 2, 1, 0}, {8, 4, 0, -12, 0}},
        {"alone won, one past the limit", 3, 0, 0, {1, 2, 3, 4, 5}, {0, 0, 1, 0, 0}, {16, 0, -16, 0, 0}},
        {"side lost, ally past the limit", 1, 0, 1, {5, 4, 1, 2, 3}, {0, 1, 0, 0, 0}, {0, -12, 4, 4, 4}},
        {"side lost, both, landlord first", 2, 0, 1, {5, 4, 1, 2, 3}, {1, 2, 0, 0, 0}, {-12, 0, 4, 4, 4}},
        {"side lost, equal orders", 2, 0, 1, {5, 4, 1, 2, 3}, {1, 1, 0, 0, 0}, {-8, -4, 4, 4, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CVkBrTable::RoundSetup setup{c.mode, c.landlord, c.ally, -1, {}, 1};
        ASSERT_TRUE(table.ApplyRoundSetup(setup));
        table.SetPlaces(c.places);
        table.SetAutoOrders(c.orders);
        VkBrGameResult result{};
        int32_t scores[8] = {};
        table.ComputeScores(&result.Base, 0, 0, scores);
        EXPECT_EQ(std::vector<int32_t>(scores, scores + 5), std::vector<int32_t>(c.want, c.want + 5));
        // The landlord finishes first or last in these rows, so its own place is enough to tell 1
        // from 2.
        int32_t landlordPlace = c.places[c.landlord];
        EXPECT_EQ(result.nResult[c.landlord], landlordPlace <= 2 ? 1 : 2); // by the result before any penalty
    }
}

TEST(VkBrScores, MultiplierIsCappedAtOneHundred)
{
    TestVkBrTable table;
    CVkBrTable::RoundSetup setup{MODE_ALONE_OPEN, 0, 0, -1, {}, 250};
    ASSERT_TRUE(table.ApplyRoundSetup(setup));
    const int32_t places[5] = {2, 1, 3, 4, 5};
    table.SetPlaces(places);
    VkBrGameResult result{};
    int32_t scores[8] = {};
    table.ComputeScores(&result.Base, 0, 0, scores);
    // At 100 the other four chairs pay 100 each, 400 together. An uncapped 250 would give 1000 and
    // -250.
    EXPECT_EQ(scores[0], 400);
    EXPECT_EQ(scores[1], -100);
}

TEST(VkBrScores, SetupsThatAreNotSound)
{
    TestVkBrTable table;
    // Each row differs in one field from a setup that Examples has accepted, {1, 0, 1, -1, {}, 1}
    // or {3, 0, 0, -1, {}, 1}, so the refusal can be put down to that field.
    const CVkBrTable::RoundSetup bad[] = {
        {0, 0, 1, -1, {}, 1},  // no such mode
        {1, 0, 0, -1, {}, 1},  // an ally is another chair
        {3, 0, 2, -1, {}, 1},  // alone the landlord is its own ally
        {1, 5, 1, -1, {}, 1},  // no such chair
        {1, 0, 1, 216, {}, 1}, // no such card
        {1, 0, 1, -1, {9}, 1}, // no such role
        {1, 0, 1, -1, {}, 0},  // no multiplier
    };
    for (const auto& setup : bad)
        EXPECT_FALSE(table.ApplyRoundSetup(setup));
}

} // namespace
