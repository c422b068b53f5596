// The table state after an ally call and open or dark play, the roles a player sees and
// the cards that can call; records outside the table change nothing.

#include <gtest/gtest.h>

#include <cstring>

#include "cardtable/game/PhaseState.h"

namespace {

// Builds a call that is valid whenever its three arguments are, so the tests can spoil one field
// at a time.
CallRecord AllyCall(int nCaller, int nAlly, int nCard)
{
    CallRecord record{};
    record.nType = CALL_ALLY;
    record.nChair = nCaller;
    record.nOtherChair = nAlly;
    record.nCalledCard = nCard;
    record.nShown[0] = record.nShown[1] = record.nShown[2] = 7;
    // The fourth slot is marked empty; only three cards are shown with a call.
    record.nShown[3] = -1;
    return record;
}

TEST(PhaseStateTest, TheAllyCallNamesLandlordAllyAndCard)
{
    TableInfo table{};
    ASSERT_TRUE(ApplyAllyCall(table, AllyCall(2, 4, 149)));
    EXPECT_EQ(2, table.Start.nLandlordChair);
    EXPECT_EQ(4, table.Start.nAllyChair);
    EXPECT_EQ(149, table.Start.nSpecialCard);
    EXPECT_EQ(ROLE_LANDLORD, table.Start.nChairRole[2]);
}

// Each record breaks one bound, and both the check and the apply function must refuse it. The
// table is then compared byte by byte, so a field written before the refusal would be noticed.
TEST(PhaseStateTest, CallRecordsOutsideTheTableChangeNothing)
{
    CallRecord farCaller = AllyCall(5, 4, 149);
    CallRecord noCaller = AllyCall(-1, 4, 149);
    CallRecord farAlly = AllyCall(2, 9, 149);
    CallRecord farCard = AllyCall(2, 4, 216);
    CallRecord farShown = AllyCall(2, 4, 10);
    // The called card 10 is valid here, so the refusal can come only from the shown card 300.
    farShown.nShown[1] = 300;
    CallRecord yield{};
    yield.nType = CALL_YIELD;
    yield.nChair = 1;
    yield.nOtherChair = 3;
    yield.nHandedLast = 16; // 17 listed cards: beyond the record's list
    CallRecord yield64 = yield;
    yield64.nHandedLast = 63;
    CallRecord ask{};
    ask.nType = CALL_ASK;
    ask.nChair = 5;
    for (const CallRecord* pRecord : {&farCaller, &noCaller, &farAlly, &farCard, &farShown, &yield, &yield64, &ask}) {
        EXPECT_FALSE(IsCallRecordInBounds(*pRecord));
        TableInfo table{};
        // Zero would name chair 0 as landlord, so -1 is set for a table without one.
        table.Start.nLandlordChair = -1;
        TableInfo before = table;
        EXPECT_FALSE(ApplyAllyCall(table, *pRecord));
        EXPECT_EQ(0, std::memcmp(&before, &table, sizeof table));
    }
    // The same record passes once its last index is 15, with all sixteen slots filled: the bound
    // lies exactly between 15 and 16.
    yield.nHandedLast = 15;
    std::fill(std::begin(yield.nHanded), std::end(yield.nHanded), 3);
    EXPECT_TRUE(IsCallRecordInBounds(yield));
}

TEST(PhaseStateTest, OpenAndDarkPlaySetModeRolesAndMultiplier)
{
    // With an ally, open play is mode 1 and dark play mode 2; a landlord who is his own ally gives
    // 3 and 4. Open play doubles the multiplier and tells the roles: 1 landlord, 2 ally, 3 the
    // others. Dark play leaves it at 1 and gives everyone but the landlord 4.
    struct Case {
        int nLandlord, nAlly, nChoice;
        int nMode, nMultiple;
        int roles[VKBR_CHAIRS];
    } cases[] = {
        {2, 4, PLAY_OPEN, 1, 2, {3, 3, 1, 3, 2}}, {2, 4, PLAY_DARK, 2, 1, {4, 4, 1, 4, 4}},
        {3, 3, PLAY_OPEN, 3, 2, {3, 3, 3, 1, 3}}, {3, 3, PLAY_DARK, 4, 1, {4, 4, 4, 1, 4}},
        {2, 4, 0, 2, 1, {4, 4, 1, 4, 4}}, // any choice but 1 is dark play
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nMode);
        TableInfo table{};
        table.Start.nLandlordChair = c.nLandlord;
        table.Start.nAllyChair = c.nAlly;
        table.Start.nMultiple = 1;
        // Differs from both landlords used above, so the later check shows that the turn really
        // moves to the landlord.
        table.Start.nCurrentChair = 0;
        ASSERT_TRUE(ApplyOpenPlay(table, {c.nChoice, c.nAlly, {}}));
        EXPECT_EQ(c.nMode, table.Start.nPlayMode);
        EXPECT_EQ(c.nMultiple, table.Start.nMultiple);
        EXPECT_EQ(c.nLandlord, table.Start.nCurrentChair);
        for (int ch = 0; ch < VKBR_CHAIRS; ++ch)
            EXPECT_EQ(c.roles[ch], table.Start.nChairRole[ch]) << ch;
    }
    // Pairs of landlord and chooser in which one of the two lies outside the chairs; the table
    // must stay untouched, byte for byte.
    for (const auto& [nLandlord, nChooser] : {std::pair{2, 5}, std::pair{2, -1}, std::pair{-1, 2}, std::pair{7, 2}}) {
        TableInfo table{};
        table.Start.nLandlordChair = nLandlord;
        table.Start.nAllyChair = 4;
        TableInfo before = table;
        EXPECT_FALSE(ApplyOpenPlay(table, {PLAY_OPEN, nChooser, {}}));
        EXPECT_EQ(0, std::memcmp(&before, &table, sizeof table));
    }
}

TEST(PhaseStateTest, TheAllySeesEverySideInDarkPlay)
{
    TableInfo table{};
    table.Start.nLandlordChair = 2;
    table.Start.nAllyChair = 4;
    ApplyOpenPlay(table, {PLAY_DARK, 4, {}});
    int roles[VKBR_CHAIRS];
    // Seen from the ally's chair the three others become 3, while his own entry stays 4. Chair 0
    // below sees just what the table stores.
    SeenRoles(table, 4, true, roles);
    EXPECT_EQ((std::vector<int>{3, 3, 1, 3, 4}), std::vector<int>(roles, roles + VKBR_CHAIRS));
    SeenRoles(table, 0, false, roles);
    EXPECT_EQ((std::vector<int>{4, 4, 1, 4, 4}), std::vector<int>(roles, roles + VKBR_CHAIRS));
}

TEST(PhaseStateTest, ThreeEqualFacesFourToTenCanCall)
{
    // Value 3 (rank 4, the face "5"): three copies; value 10 (rank 11): three, but above ten;
    // value 2 (rank 3): two copies; a card outside the deck is not counted.
    const std::vector<bool> callable = CallableValues({3, 57, 111, 10, 64, 118, 2, 56, 999, -1});
    EXPECT_TRUE(callable[3]);
    EXPECT_FALSE(callable[10]);
    EXPECT_FALSE(callable[2]);
    // Makes sure that no other value became callable, the two numbers outside the deck included.
    EXPECT_EQ(1, std::count(callable.begin(), callable.end(), true));
}

} // namespace
