#include "tests/standins/RoundTestKit.h"

#include "framework/protocol/MatchRecords.h"
#include "framework/protocol/RoomRecords.h"
#include "framework/protocol/SeatNotices.h"

namespace {

using namespace roundtest;

constexpr int kHumanChair = 3;
constexpr int32_t kSeatScore = 100; // every seat of the kit's room

// The round kit's table as a match room whose players are signed up and begin a second after
// the first login.
std::string MatchRoom(int nRounds)
{
    std::string room = Room({kHumanChair});
    room.insert(room.find("[Server]"), "Match=1\n");
    return room + "[Match]\nSignedUp=1\nSeconds=1\nPlace=5\nRounds=" + std::to_string(nRounds) + "\n";
}

// The chairs as the points rank them, the best first (ties by chair).
std::vector<int32_t> Standings(const int32_t (&points)[VKBR_CHAIRS])
{
    std::vector<int32_t> chairs{0, 1, 2, 3, 4};
    std::stable_sort(chairs.begin(), chairs.end(), [&](int32_t a, int32_t b) { return points[a] > points[b]; });
    return chairs;
}

void ExpectRanking(const std::string& body, const int32_t (&points)[VKBR_CHAIRS])
{
    ASSERT_EQ(body.size(), sizeof(MatchRankHead) + VKBR_CHAIRS * sizeof(MatchRankEntry));
    MatchRankHead head{};
    std::memcpy(&head, body.data(), sizeof head);
    EXPECT_EQ(head.nEntryCount, VKBR_CHAIRS);
    const std::vector<int32_t> standings = Standings(points);
    for (int32_t i = 0; i < VKBR_CHAIRS; ++i) {
        MatchRankEntry entry{};
        std::memcpy(&entry, body.data() + sizeof(MatchRankHead) + i * sizeof entry, sizeof entry);
        const int32_t chair = standings[i];
        EXPECT_EQ(entry.nUserID, chair == kHumanChair ? kHuman : 20000 + chair) << "place " << i + 1;
        EXPECT_EQ(entry.nPointsA, points[chair]) << "place " << i + 1;
        EXPECT_EQ(entry.nRankKey, i + 1);
    }
}

TEST_F(RoundTest, AMatchPlaysItsRoundsAtTheAssignedTableAndRanksByTheirPoints)
{
    Start(MatchRoom(2), 3);
    Seat& human = Join(kHuman, kHumanChair, false, true);
    Until(human, NOTIFY_MATCH_BEGIN);
    int32_t points[VKBR_CHAIRS] = {kSeatScore, kSeatScore, kSeatScore, kSeatScore, kSeatScore};
    for (int32_t round = 1; round <= 2; ++round) {
        SCOPED_TRACE(::testing::Message() << "round " << round);
        // The begin animation's end, then the cleared result, ask for the next step.
        ASSERT_TRUE(human.conn.SendRequest201221());
        if (round > 1)
            ExpectRanking(Until(human, NOTIFY_MATCH_TABLE), points);
        const std::string table = Until(human, NOTIFY_ELIMINATION_ROUND);
        ASSERT_EQ(table.size(), sizeof(TableHeader) + VKBR_CHAIRS * sizeof(SeatRecord));
        EXPECT_EQ(As<TableHeader>(table).nEliminationRound, round);
        // A ready mark is answered but deals nothing: the match starts the round.
        EXPECT_EQ(Ready(human), REPLY_OK);
        EXPECT_NE(m_server->Wait("ready ignored chair=3: the match starts the rounds"), "");
        const size_t nFrom = human.seen.size();
        PlayRound(human);
        ASSERT_TRUE(human.result);
        const std::vector<uint32_t> played(human.seen.begin() + static_cast<long>(nFrom), human.seen.end());
        EXPECT_EQ(played.front(), NOTIFY_GAME_START) << "the deal opens the round";
        EXPECT_EQ(std::count(played.begin(), played.end(), NOTIFY_PLAYER_STARTED), 0) << "no ready marks in a match";
        EXPECT_EQ(std::count(played.begin(), played.end(), GR_TRIBUTE), round == 2 ? 1 : 0);
        for (int32_t c = 0; c < VKBR_CHAIRS; ++c)
            points[c] += human.result->Base.nScoreDiffs[c];
        EXPECT_NE(m_server->Wait("match round over round=" + std::to_string(round)), "");
    }
    // After the last round's result: the ranking by the points, the result, the closing link.
    ASSERT_TRUE(human.conn.SendRequest201221());
    const size_t nFrom = human.seen.size();
    ExpectRanking(Until(human, NOTIFY_MATCH_TABLE), points);
    const MatchResultRecord result = As<MatchResultRecord>(Until(human, NOTIFY_MATCH_RESULT));
    EXPECT_EQ(result.nUserID, kHuman);
    const std::vector<int32_t> standings = Standings(points);
    EXPECT_EQ(result.nPlace, std::find(standings.begin(), standings.end(), kHumanChair) - standings.begin() + 1);
    Until(human, NOTIFY_MATCH_OVER);
    const std::vector<uint32_t> closing(human.seen.begin() + static_cast<long>(nFrom), human.seen.end());
    EXPECT_EQ(std::count(closing.begin(), closing.end(), NOTIFY_ELIMINATION_ROUND), 0) << "no third table";
    EXPECT_EQ(std::count(closing.begin(), closing.end(), NOTIFY_GAME_START), 0) << "no third round";
}

TEST_F(RoundTest, AMatchWithoutRoundsGoesFromTheTableToItsTimeline)
{
    Start(MatchRoom(0), 3);
    Seat& human = Join(kHuman, kHumanChair, false, true);
    Until(human, NOTIFY_MATCH_BEGIN);
    ASSERT_TRUE(human.conn.SendRequest201221());
    Until(human, NOTIFY_ELIMINATION_ROUND);
    // The room's own place stands, as no points were made.
    EXPECT_EQ(As<MatchResultRecord>(Until(human, NOTIFY_MATCH_RESULT)).nPlace, 5);
    Until(human, NOTIFY_MATCH_OVER);
    EXPECT_EQ(std::count(human.seen.begin(), human.seen.end(), NOTIFY_GAME_START), 0);
}

} // namespace
