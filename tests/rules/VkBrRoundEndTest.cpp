#include <gtest/gtest.h>

#include <memory>

#include "VkBrTestUtil.h"

namespace {

class RoundEndTest : public ::testing::Test {
protected:
    TestVkBrTable table;

    void Start(int32_t mode, int32_t landlord, int32_t ally, int32_t special, std::vector<int32_t> roles,
               const std::vector<std::vector<int32_t>>& hands, int32_t first)
    {
        table.LayOutHands(hands);
        CVkBrTable::RoundSetup setup{mode, landlord, ally, special, {}, 1};
        std::copy(roles.begin(), roles.end(), setup.nRole);
        ASSERT_TRUE(table.ApplyRoundSetup(setup));
        table.SetWaitingThrow(first);
    }

    // The current chair throws these ids; returns whether the round ended.
    BOOL Throw(const std::vector<int32_t>& ids, CardsThrow* out = nullptr)
    {
        CardsThrow t = ThrowOf(table.GetCurrentChair(), Recognised(table, ids));
        EXPECT_TRUE(table.ValidateThrow(&t)) << "chair " << t.nChairNO;
        table.ThrowCards(&t);
        BOOL over = table.AdvanceAfterThrow(&t);
        if (out != nullptr)
            *out = t;
        return over;
    }

    std::vector<int32_t> Places()
    {
        std::vector<int32_t> places;
        for (int32_t c = 0; c < 5; ++c)
            places.push_back(table.GetPlace(c));
        return places;
    }

    std::vector<int32_t> Scores(VkBrGameResult* result)
    {
        int32_t scores[8] = {};
        EXPECT_EQ(table.ComputeScores(&result->Base, 0, 0, scores), 1);
        return std::vector<int32_t>(scores, scores + 5);
    }
};

// With an ally: when the three others are out while landlord and ally still hold
// cards, the landlord is last and the ally fourth. A hidden role shows as "other"
// once its chair is out.
TEST_F(RoundEndTest, OthersOutFirstPutsTheLandlordLast)
{
    Start(MODE_ALLY_DARK, 0, 1, -1, {1, 4, 4, 4, 4},
          {{Card(13)}, {Card(12), Card(12, 1)}, {Card(5)}, {Card(4)}, {Card(3)}}, 4);
    CardsThrow t{};
    EXPECT_FALSE(Throw({Card(3)}, &t));
    EXPECT_EQ(t.nPlace, 1);
    EXPECT_EQ(t.nNextChair, 3);
    EXPECT_EQ(table.GetRole(4), ROLE_OTHER);
    EXPECT_FALSE(Throw({Card(4)}));
    EXPECT_TRUE(Throw({Card(5)}, &t));
    EXPECT_EQ(t.nPlace, 3);
    EXPECT_EQ(t.nNextChair, 2); // the thrower when the round ended
    EXPECT_EQ(Places(), (std::vector<int32_t>{5, 4, 3, 2, 1}));
    EXPECT_EQ(table.GetTableInfo()->nFinishPlace[0], 5);
    EXPECT_EQ(table.GetChairByPlace(4), 1);
    EXPECT_EQ(table.GetRole(1), ROLE_HIDDEN); // the ally never threw its last card

    auto result = std::make_unique<VkBrGameResult>();
    // Landlord place 5 gives -3, ally place 4 gives -1: the ally -4, the landlord -8.
    EXPECT_EQ(Scores(result.get()), (std::vector<int32_t>{-8, -4, 4, 4, 4}));
    EXPECT_EQ(result->nEndKind, 1);
    EXPECT_EQ(result->nResult[0], 2);
    EXPECT_EQ(result->nResult[4], 1);
}

// With an ally: landlord and ally out end the round; the others are placed in chair order.
// The hidden ally keeps its hidden role when it finishes.
TEST_F(RoundEndTest, LandlordAndAllyOutEndTheRound)
{
    Start(MODE_ALLY_DARK, 2, 4, -1, {4, 4, 1, 4, 4},
          {{Card(9)}, {Card(10)}, {Card(5)}, {Card(11), Card(11, 1)}, {Card(3)}}, 4);
    EXPECT_FALSE(Throw({Card(3)}));
    EXPECT_EQ(table.GetRole(4), ROLE_HIDDEN);
    CardsPass pass{};
    pass.nChairNO = 3;
    ASSERT_TRUE(table.ValidatePass(&pass));
    table.AdvanceAfterPass(&pass);
    EXPECT_EQ(pass.nNextChair, 2);
    EXPECT_EQ(pass.bNewTrick, 0);
    EXPECT_TRUE(Throw({Card(5)}));
    EXPECT_EQ(Places(), (std::vector<int32_t>{3, 4, 2, 5, 1}));
    auto result = std::make_unique<VkBrGameResult>();
    // Landlord second (1) and ally first (2): the ally 3, the landlord 6, the others -3.
    EXPECT_EQ(Scores(result.get()), (std::vector<int32_t>{-3, -3, 6, -3, 3}));
}

TEST_F(RoundEndTest, AloneTheLandlordIsLastWhenTheOthersAreOut)
{
    Start(MODE_ALONE_DARK, 0, 0, -1, {1, 4, 4, 4, 4}, {{Card(13)}, {Card(6)}, {Card(5)}, {Card(4)}, {Card(3)}}, 4);
    EXPECT_FALSE(Throw({Card(3)}));
    EXPECT_FALSE(Throw({Card(4)}));
    EXPECT_FALSE(Throw({Card(5)}));
    EXPECT_TRUE(Throw({Card(6)}));
    EXPECT_EQ(Places(), (std::vector<int32_t>{5, 4, 3, 2, 1}));
    auto result = std::make_unique<VkBrGameResult>();
    EXPECT_EQ(Scores(result.get()), (std::vector<int32_t>{-16, 4, 4, 4, 4}));
}

TEST_F(RoundEndTest, AloneTheLandlordOutFirstEndsTheRound)
{
    Start(MODE_ALONE_OPEN, 2, 2, -1, {3, 3, 1, 3, 3}, {{Card(13)}, {Card(6)}, {Card(3)}, {Card(4)}, {Card(5)}}, 2);
    CardsThrow t{};
    EXPECT_TRUE(Throw({Card(3)}, &t));
    EXPECT_EQ(t.nPlace, 1);
    EXPECT_EQ(Places(), (std::vector<int32_t>{2, 3, 1, 4, 5}));
    auto result = std::make_unique<VkBrGameResult>();
    EXPECT_EQ(Scores(result.get()), (std::vector<int32_t>{-4, -4, 16, -4, -4}));
}

TEST_F(RoundEndTest, ThrowingTheSpecialCardRevealsTheRoles)
{
    const int32_t called = Card(9, 1);
    Start(MODE_ALLY_DARK, 0, 3, called, {1, 4, 4, 4, 4},
          {{Card(13)}, {Card(6)}, {Card(5)}, {called, Card(12)}, {Card(3)}}, 3);
    EXPECT_FALSE(Throw({called}));
    EXPECT_EQ(table.GetRole(0), ROLE_LANDLORD);
    EXPECT_EQ(table.GetRole(3), ROLE_ALLY);
    for (int32_t c : {1, 2, 4})
        EXPECT_EQ(table.GetRole(c), ROLE_OTHER) << c;
}

// A chair whose throw is beaten while it holds only 3s is marked, and the mark goes into the result.
TEST_F(RoundEndTest, StuckWithOnlyThrees)
{
    Start(MODE_ALLY_OPEN, 0, 2, -1, {1, 3, 2, 3, 3},
          {{Card(9), Card(13)}, {Card(7), Card(2), Card(2, 1)}, {Card(5)}, {Card(4)}, {Card(3)}}, 1);
    EXPECT_FALSE(Throw({Card(7)}));
    EXPECT_EQ(table.Stuck(1), 0);
    EXPECT_EQ(table.GetCurrentChair(), 0);
    EXPECT_FALSE(Throw({Card(9)}));
    EXPECT_EQ(table.Stuck(1), 1);
    EXPECT_EQ(table.Stuck(0), 0);
    auto result = std::make_unique<VkBrGameResult>();
    Scores(result.get());
    EXPECT_EQ(result->nMenFlag[1], 1);
    EXPECT_EQ(result->nMenFlag[0], 0);
}

class LeadMarkTable : public TestVkBrTable {
public:
    void MarkLead(int32_t chair) { m_nLeadChair[chair] = 1; }
};

// When everyone passed back to the thrower, a marked chair that still holds cards
// takes the turn before any new trick: the first one backwards from the thrower.
TEST(VkBrPasses, MarkedChairTakesTheTurnBeforeANewTrick)
{
    LeadMarkTable table;
    table.LayOutHands({{Card(13)}, {Card(6)}, {Card(5), Card(9)}, {Card(4)}, {Card(3), Card(8)}});
    CVkBrTable::RoundSetup setup{MODE_ALLY_OPEN, 0, 1, -1, {1, 2, 3, 3, 3}, 1};
    ASSERT_TRUE(table.ApplyRoundSetup(setup));
    table.SetWaitingThrow(2);
    CardsThrow t = ThrowOf(2, Recognised(table, {Card(9)}));
    ASSERT_TRUE(table.ValidateThrow(&t));
    table.ThrowCards(&t);
    ASSERT_FALSE(table.AdvanceAfterThrow(&t));
    table.MarkLead(0);
    table.MarkLead(4);
    for (int32_t chair : {1, 0, 4, 3}) {
        CardsPass pass{};
        pass.nChairNO = chair;
        ASSERT_TRUE(table.ValidatePass(&pass)) << chair;
        table.AdvanceAfterPass(&pass);
        if (chair != 3)
            continue;
        EXPECT_EQ(pass.nNextChair, 0); // backwards from chair 2: 1 is not marked, 0 is
        EXPECT_EQ(pass.bNewTrick, 0);
        EXPECT_EQ(table.GetCurrentChair(), 0);
        EXPECT_EQ(table.GetLastThrower(), 2); // the trick goes on
    }
}

TEST(VkBrResets, ResetForTheNextRoundClearsTheRoundSetup)
{
    TestVkBrTable table;
    CVkBrTable::RoundSetup setup{MODE_ALLY_OPEN, 0, 1, Card(3), {1, 2, 3, 3, 3}, 7};
    ASSERT_TRUE(table.ApplyRoundSetup(setup));
    table.Reset(FALSE);
    GameStartRecord start{};
    table.FillStartDataCommon(&start, sizeof(start));
    EXPECT_EQ(start.nMultiple, 1);
    EXPECT_EQ(start.nSpecialCard, -1);
    for (int32_t role : start.nChairRole)
        EXPECT_EQ(role, 0);
    EXPECT_EQ(table.GetSpecialCard(), -1);
}

} // namespace
