#include "tests/standins/RoundTestKit.h"

#include "framework/protocol/ReplyBodies.h"
#include "framework/protocol/ReplyCodes.h"
#include "framework/protocol/RequestIds.h"
#include "framework/protocol/SeatNotices.h"
#include "framework/protocol/TableNotices.h"
#include "platform/win/Clock.h"
#include "tests/standins/SteppedServer.h"

#include <map>
#include <regex>

namespace {

using namespace roundtest;

constexpr int kHumanChair = 3;

// The first seed from which the server's deal and buy leave chair 3 with card 215, something
// to call with and a 3: the human is asked first, calls, leads and holds a 3.
uint32_t SeedWhereTheHumanCalls()
{
    for (uint32_t seed = 1; seed < 2000; ++seed) {
        const Predicted p = Predict(seed);
        const std::vector<int32_t>& hand = p.hands[kHumanChair];
        const bool bThree = std::any_of(hand.begin(), hand.end(), [](int32_t id) { return GetCardRank(id, 0) == 2; });
        if (bThree && std::count(hand.begin(), hand.end(), kCard215) && CallableCopies(hand).size() == 3 &&
            !CallableCopies(p.hands[(kHumanChair + 1) % 5]).empty())
            return seed;
    }
    ADD_FAILURE() << "no seed found";
    return 1;
}

// A room naming every level, and the check that each chair's result carries the name of its new level.
std::string WithLevelNames(std::string room)
{
    std::string levels = "Levels=";
    for (int32_t level = 0; level < LEVEL_COUNT; ++level)
        levels += (level ? "|级" : "级") + std::to_string(level);
    return room.insert(room.find("[Server]"), levels + "\n");
}

void ExpectLevelTitles(const VkBrGameResult& result)
{
    for (int32_t c = 0; c < VKBR_CHAIRS; ++c)
        EXPECT_STREQ(result.Base.szLevelTitles[c], ("级" + std::to_string(result.Base.nNewLevels[c])).c_str())
            << "chair " << c;
}

class WholeRounds : public RoundTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(WholeRounds, OneHumanAndFourRobotsPlayFromReadyToTheResult)
{
    Start(WithLevelNames(Room({kHumanChair})), GetParam());
    Seat& human = Join(kHuman, kHumanChair);
    Seat& watcher = Join(kWatcher, kHumanChair, true);
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(::testing::Message() << "round " << round);
        EXPECT_EQ(Ready(human), REPLY_OK);
        PlayRound({&human, &watcher});
        ASSERT_TRUE(human.result && watcher.result);
        std::vector<int32_t> places(human.result->nPlace, human.result->nPlace + VKBR_CHAIRS);
        std::sort(places.begin(), places.end());
        EXPECT_EQ(places, (std::vector<int32_t>{1, 2, 3, 4, 5}));
        EXPECT_EQ(std::memcmp(human.result.get(), watcher.result.get(), sizeof(VkBrGameResult)), 0);
        EXPECT_EQ(human.result->nEndFlag, 1) << "leastbout 0: the settlement box";
        ExpectLevelTitles(*human.result);
        const bool bTribute = std::count(human.seen.begin(), human.seen.end(), GR_TRIBUTE) > 0;
        EXPECT_EQ(bTribute, round == 2) << "the tribute comes from the second round on";
    }
    // The robots are ready again after the round.
    for (int32_t chair : {0, 1, 2, 4})
        EXPECT_EQ(As<RequestHead>(Until(human, NOTIFY_PLAYER_STARTED)).nChairNo, chair);
}

INSTANTIATE_TEST_SUITE_P(Seeds, WholeRounds, ::testing::Values(3u, 11u));

TEST_F(RoundTest, RefusedCallsThrowsAndStrangersChangeNothing)
{
    const uint32_t seed = SeedWhereTheHumanCalls();
    const Predicted predicted = Predict(seed);
    Start(Room({kHumanChair}), seed);
    Seat& human = Join(kHuman, kHumanChair);
    Seat& watcher = Join(kWatcher, kHumanChair, true);

    // Before the round: a throw, bodies too short, a watcher's start and a stranger's relay.
    CardUnite single{UT_SINGLE, 0, 0, 1, {}};
    FillMinusOne(single.nCardIDs, UNITE_CARD_MAX);
    single.nCardIDs[0] = 0;
    EXPECT_EQ(Throw(human, single), CODE_BAD_REQUEST);
    EXPECT_EQ(Send(human, REQ_THROW_CARDS, "0123456789", 10), CODE_BAD_REQUEST);
    EXPECT_EQ(Send(human, REQ_PASS_CARDS, "0123456789", 10), CODE_BAD_REQUEST);
    EXPECT_EQ(Send(human, REQ_GAME_RELAY, "0123", 4), CODE_BAD_REQUEST);
    EXPECT_EQ(Ready(watcher), CODE_NOT_AUTHENTICATED);
    EXPECT_EQ(Relay(human, GR_BUY_THREE, nullptr, 0, kWatcher), CODE_NOT_AUTHENTICATED);

    bool bBadCalls = false, bOutOfTurn = false, bStrangerCards = false, bBeaten = false, bLoneThree = false;
    human.script.onNotice = [&](const sockettest::Notice& n) {
        if (n.dwId == GR_CALL_PASS && As<CallRecord>(n.body).nType == CALL_ASK && !bBadCalls) {
            ASSERT_EQ(As<CallRecord>(n.body).nChair, kHumanChair) << "the holder of card 215 is asked first";
            bBadCalls = true;
            EXPECT_EQ(Relay(watcher, GR_CALL_PASS, n.body.data(), n.body.size()), CODE_NOT_AUTHENTICATED);
            // Cards of another chair, then only two copies: refused, and the chair is asked again.
            CallRecord call{};
            call.nChair = kHumanChair;
            call.nType = CALL_ALLY;
            FillMinusOne(call.nShown, CALL_SHOWN_MAX);
            const std::vector<int32_t> others = CallableCopies(predicted.hands[(kHumanChair + 1) % 5]);
            std::vector<int32_t> own = CallableCopies(human.Hand());
            ASSERT_FALSE(others.empty());
            std::copy(others.begin(), others.begin() + 3, call.nShown);
            call.nShownCount = 3;
            EXPECT_EQ(Relay(human, GR_CALL_PASS, &call, sizeof call), CODE_BAD_REQUEST);
            EXPECT_EQ(As<CallRecord>(Until(human, GR_CALL_PASS)).nType, CALL_ASK);
            FillMinusOne(call.nShown, CALL_SHOWN_MAX);
            std::copy(own.begin(), own.begin() + 2, call.nShown);
            call.nShownCount = 2;
            EXPECT_EQ(Relay(human, GR_CALL_PASS, &call, sizeof call), CODE_BAD_REQUEST);
            EXPECT_EQ(As<CallRecord>(Until(human, GR_CALL_PASS)).nType, CALL_ASK);
        }
        if (n.dwId == NOTIFY_CARDS_THROWN && human.nExpectNext != kHumanChair && !bOutOfTurn &&
            human.Hand().size() > 1) {
            bOutOfTurn = true;
            human.SyncRules();
            EXPECT_EQ(Throw(human, UniteOf(human, {human.Hand().front()})), CODE_BAD_REQUEST);
            EXPECT_EQ(Pass(human), CODE_BAD_REQUEST);
        }
    };
    human.script.onTurn = [&]() {
        const std::vector<int32_t> hand = human.Hand();
        if (!bStrangerCards) {
            bStrangerCards = true;
            EXPECT_EQ(Throw(human, UniteOf(human, {predicted.hands[0].front()})), CODE_BAD_REQUEST);
            return false; // 221168 offers the turn again
        }
        const bool bLeads = human.info.nLastThrowChair == -1;
        const auto three = std::find_if(hand.begin(), hand.end(), [](int32_t id) { return GetCardRank(id, 0) == 2; });
        const bool bAllThrees =
            std::all_of(hand.begin(), hand.end(), [](int32_t id) { return GetCardRank(id, 0) == 2; });
        if (bLeads && !bLoneThree && three != hand.end() && !bAllThrees && *three != human.nCalled) {
            bLoneThree = true;
            EXPECT_EQ(Throw(human, UniteOf(human, {*three})), CODE_BAD_REQUEST) << "a 3 alone before the end";
            return false;
        }
        if (!bLeads && !bBeaten) {
            for (int32_t id : hand) {
                const CardUnite unite = UniteOf(human, {id});
                if (id != human.nCalled && !human.rules.CompareCards(&human.info.LastUnite, &unite)) {
                    bBeaten = true;
                    EXPECT_EQ(Throw(human, unite), CODE_BAD_REQUEST) << "a throw that does not beat the last";
                    return false;
                }
            }
        }
        return true;
    };
    EXPECT_EQ(Ready(human), REPLY_OK);
    PlayRound({&human, &watcher});
    EXPECT_TRUE(bBadCalls && bOutOfTurn && bStrangerCards && bBeaten && bLoneThree)
        << bBadCalls << bOutOfTurn << bStrangerCards << bBeaten << bLoneThree;
    EXPECT_GE(std::count(human.seen.begin(), human.seen.end(), NOTIFY_THROWING_STARTED), 5)
        << "every refused throw or pass offers the turn again";
    EXPECT_EQ(human.nLandlord, kHumanChair);
}

TEST_F(RoundTest, AllFiveYieldAndTheRoundEndsWithoutScores)
{
    std::string room = WithLevelNames(Room({0, 1, 2, 3, 4}));
    for (size_t at = room.find("Score=100\n"); at != std::string::npos; at = room.find("Score=100\n", at + 1))
        room.insert(at + 10, "Silver=700\n");
    Start(room, 5);
    std::vector<Seat*> seats;
    for (int c = 0; c < 5; ++c) {
        seats.push_back(&Join(70008 + c, c));
        seats.back()->script.bCall = false;
    }
    Seat& watcher = Join(kWatcher, 0, true);
    for (Seat* s : seats)
        EXPECT_EQ(Ready(*s), REPLY_OK);
    seats.push_back(&watcher);
    // Each seat's call notices by type; a yield's 2 must be one the yielder held (the kit checks
    // the own hand).
    std::map<Seat*, std::vector<int32_t>> types;
    int32_t nTwos = 0;
    for (Seat* s : seats)
        s->script.onNotice = [&types, &nTwos, s, &watcher](const sockettest::Notice& n) {
            if (n.dwId != GR_CALL_PASS)
                return;
            const CallRecord call = As<CallRecord>(n.body);
            types[s].push_back(call.nType);
            if (s == &watcher && call.nType == CALL_YIELD && call.nHanded[0] != -1) {
                EXPECT_EQ(GetCardRank(call.nHanded[0], 0), 1) << "a 2 goes with card 215";
                ++nTwos;
            }
        };
    PlayRound(seats);
    const std::vector<int32_t> expected{CALL_ASK, CALL_YIELD, CALL_ASK, CALL_YIELD, CALL_ASK, CALL_YIELD,
                                        CALL_ASK, CALL_YIELD, CALL_ASK, CALL_YIELD, CALL_PASS};
    for (Seat* s : seats) {
        ASSERT_TRUE(s->result);
        EXPECT_EQ(s->result->nEndKind, 3);
        EXPECT_EQ(s->result->nEndFlag, 1);
        ExpectLevelTitles(*s->result);
        for (int32_t c = 0; c < VKBR_CHAIRS; ++c) {
            EXPECT_EQ(s->result->Base.nScoreDiffs[c], 0);
            // What a client shows after the round is the value before it plus the change.
            EXPECT_EQ(s->result->Base.nOldScores[c], 100) << "chair " << c;
            EXPECT_EQ(s->result->Base.nOldDeposits[c], 700) << "chair " << c;
        }
        EXPECT_EQ(types[s], expected) << "five asks and five yields, then the calling passes";
        EXPECT_EQ(std::count(s->seen.begin(), s->seen.end(), GR_OPEN_PLAY), 0);
    }
    EXPECT_GT(nTwos, 0) << "seed 5: some yielder holds a 2";
}

TEST_F(RoundTest, TimeOutsActForAnAbsentChairUntilItComesBack)
{
    Start(Room({kHumanChair}), SeedWhereTheHumanCalls());
    Seat& human = Join(kHuman, kHumanChair);
    Seat& watcher = Join(kWatcher, kHumanChair, true);
    // The human does not call: his clock runs out, the server yields for him and tells the
    // others; when his client shows the table again the mark goes.
    human.script.bSilent = true;
    bool bYielded = false;
    human.script.onNotice = [&](const sockettest::Notice& n) {
        if (n.dwId != GR_CALL_PASS || As<CallRecord>(n.body).nType != CALL_YIELD || bYielded)
            return;
        bYielded = true;
        EXPECT_EQ(As<CallRecord>(n.body).nOtherChair, kHumanChair);
        EXPECT_TRUE(human.conn.QueryPlaying()) << "201130 answers 210030 while the round runs";
        EXPECT_EQ(Relay(human, CARD_NOTE_TABLE_SHOWN, nullptr, 0), REPLY_OK);
        human.script.bSilent = false;
    };
    std::vector<std::pair<int32_t, int32_t>> relayed; // inner id, chair
    watcher.script.onNotice = [&](const sockettest::Notice& n) {
        if (n.dwId != NOTIFY_RELAYED)
            return;
        ASSERT_EQ(n.body.size(), sizeof(RelayHead) + 4);
        int32_t chair = -1;
        std::memcpy(&chair, n.body.data() + sizeof(RelayHead), 4);
        relayed.emplace_back(As<RelayHead>(n.body).nInnerID, chair);
    };
    EXPECT_EQ(Ready(human), REPLY_OK);
    PlayRound({&human, &watcher});
    EXPECT_TRUE(bYielded);
    ASSERT_GE(relayed.size(), 3u);
    using Mark = std::pair<int32_t, int32_t>;
    const std::vector<Mark> marks{
        {CARD_NOTE_TRUSTEE, kHumanChair}, {CARD_NOTE_BACK, kHumanChair}, {CARD_NOTE_TRUSTEE_OFF, kHumanChair}};
    const std::vector<Mark> first(relayed.begin(), relayed.begin() + 3);
    EXPECT_EQ(first, marks);
    EXPECT_TRUE(human.result);
}

// A connected player who lets his throwing turns run out: the server takes each of them only at
// its deadline (never after the robots' think time) and tells his own client as well as the
// others that it plays his chair; his next own throw ends that, told to every client alike.
TEST_F(RoundTest, ATimedOutPlayerIsPlayedOnlyAtEachDeadlineAndHearsHisTrustee)
{
    Start(Room({kHumanChair}), 11);
    Seat& human = Join(kHuman, kHumanChair);
    Seat& watcher = Join(kWatcher, kHumanChair, true);
    int nTurns = 0;
    ULONGLONG turnAt = 0;
    std::vector<ULONGLONG> waitedMs; // from a let-go turn to the server's play for the chair
    human.script.onTurn = [&] {
        turnAt = GetTickCount64();
        return ++nTurns > 2;
    };
    const auto relayedChair = [](const sockettest::Notice& n, std::vector<int32_t>& ids) {
        if (n.dwId != NOTIFY_RELAYED || n.body.size() != sizeof(RelayHead) + 4)
            return;
        int32_t chair = -1;
        std::memcpy(&chair, n.body.data() + sizeof(RelayHead), 4);
        if (chair == kHumanChair)
            ids.push_back(As<RelayHead>(n.body).nInnerID);
    };
    std::vector<int32_t> ownRelayed, othersRelayed;
    human.script.onNotice = [&](const sockettest::Notice& n) {
        relayedChair(n, ownRelayed);
        const bool bPlayed = (n.dwId == NOTIFY_CARDS_THROWN && As<CardsThrow>(n.body).nChairNO == kHumanChair) ||
                             (n.dwId == NOTIFY_PLAYER_PASSED && As<CardsPass>(n.body).nChairNO == kHumanChair);
        if (bPlayed && nTurns <= 2 && waitedMs.size() < static_cast<size_t>(nTurns))
            waitedMs.push_back(GetTickCount64() - turnAt);
    };
    watcher.script.onNotice = [&](const sockettest::Notice& n) { relayedChair(n, othersRelayed); };
    EXPECT_EQ(Ready(human), REPLY_OK);
    PlayRound({&human, &watcher});
    ASSERT_TRUE(human.result);
    // --fast: a 2-second throwing clock, whose deadline is a second later; robots think 0.1 s.
    ASSERT_EQ(waitedMs.size(), 2u);
    for (ULONGLONG ms : waitedMs)
        EXPECT_GE(ms, 2500u) << "the server played the chair before its deadline";
    EXPECT_EQ(ownRelayed, (std::vector<int32_t>{CARD_NOTE_TRUSTEE, CARD_NOTE_TRUSTEE_OFF}));
    EXPECT_EQ(othersRelayed, (std::vector<int32_t>{CARD_NOTE_TRUSTEE, CARD_NOTE_TRUSTEE_OFF}));
    EXPECT_NE(m_server->Wait("trustee chair=3 on=1"), "") << m_server->All();
    EXPECT_NE(m_server->WaitAll({"chair=3 ", "by=trustee"}), "") << m_server->All();
    EXPECT_NE(m_server->Wait("trustee chair=3 on=0"), "") << m_server->All();
    EXPECT_NE(m_server->WaitAll({"chair=3 ", "by=client"}), "") << m_server->All();
}

// Every decision of a connected player, the call, the open-or-dark choice and a throw, is his
// until the server's deadline, which comes TURN_SPARE_SECONDS after his own client answers by
// itself (one tick after its clock's zero): the client's answer always arrives first. The
// call's and the choice's deadlines once fell on that tick, and the server won the race.
// The server's trustee of a timed-out player ends with a decision of his own: not with a
// throw that his client marks as its trustee's, nor with a pass, which does not say who made
// it; his own throw ends it, and his client hears that as the others do.
TEST_F(RoundTest, TheServersTrusteeEndsWithThePlayersOwnThrow)
{
    Start(Room({kHumanChair}), 11);
    Seat& human = Join(kHuman, kHumanChair);
    std::vector<std::string> steps;
    int nTurns = 0;
    human.script.onTurn = [&] {
        if (++nTurns == 1)
            return false; // the clock runs out: the server plays the chair
        const bool bLeads = human.info.nLastThrowChair == -1;
        const bool bPassed = std::count(steps.begin(), steps.end(), "pass") > 0;
        const bool bTrusteeThrew = std::count(steps.begin(), steps.end(), "trustee throw") > 0;
        CardsThrow t{};
        if (!bPassed && !bLeads) {
            EXPECT_EQ(Pass(human), REPLY_OK);
            steps.emplace_back("pass");
        } else if (ChooseRobotThrow(human.rules, human.nChair, &t)) {
            EXPECT_EQ(Throw(human, t.Unite, !bTrusteeThrew), REPLY_OK);
            steps.emplace_back(bTrusteeThrew ? "own throw" : "trustee throw");
        } else {
            EXPECT_EQ(Pass(human), REPLY_OK);
            steps.emplace_back("pass");
        }
        return false;
    };
    human.script.onNotice = [&](const sockettest::Notice& n) {
        if (n.dwId == NOTIFY_RELAYED && As<RelayHead>(n.body).nInnerID == CARD_NOTE_TRUSTEE_OFF)
            steps.emplace_back("off");
    };
    EXPECT_EQ(Ready(human), REPLY_OK);
    PlayRound(human);
    ASSERT_TRUE(human.result);
    const auto off = std::find(steps.begin(), steps.end(), "off");
    ASSERT_NE(off, steps.end()) << "the trustee never ended";
    EXPECT_GE(std::count(steps.begin(), off, "pass"), 1) << "a pass ended it";
    EXPECT_EQ(std::count(steps.begin(), off, "trustee throw"), 1) << "a trustee's throw ended it";
    ASSERT_NE(off, steps.begin());
    EXPECT_EQ(*(off - 1), "own throw");
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "off"), 1);
}

class Deadlines : public RoundTest {
protected:
    enum class Decision { CALL, CHOICE, THROW };

    // Whether the notice, just applied to the human's seat, starts or ends his decision.
    static bool Starts(Decision d, const Seat& human, const sockettest::Notice& n)
    {
        if (d == Decision::THROW)
            return (n.dwId == NOTIFY_THROWING_STARTED || n.dwId == NOTIFY_CARDS_THROWN ||
                    n.dwId == NOTIFY_PLAYER_PASSED) &&
                   human.nExpectNext == kHumanChair;
        if (n.dwId != GR_CALL_PASS)
            return false;
        const CallRecord call = As<CallRecord>(n.body);
        return d == Decision::CALL ? call.nType == CALL_ASK && call.nChair == kHumanChair
                                   : call.nType == CALL_ALLY && call.nOtherChair == kHumanChair;
    }
    static bool Ends(Decision d, const sockettest::Notice& n)
    {
        switch (d) {
        case Decision::CALL:
            return n.dwId == GR_CALL_PASS && As<CallRecord>(n.body).nType == CALL_YIELD &&
                   As<CallRecord>(n.body).nOtherChair == kHumanChair;
        case Decision::CHOICE:
            return n.dwId == GR_OPEN_PLAY;
        default:
            return (n.dwId == NOTIFY_CARDS_THROWN && As<CardsThrow>(n.body).nChairNO == kHumanChair) ||
                   (n.dwId == NOTIFY_PLAYER_PASSED && As<CardsPass>(n.body).nChairNO == kHumanChair);
        }
    }
};

TEST_F(Deadlines, EveryDeadlineLeavesTheClientsOwnAnswerItsSpareSeconds)
{
    constexpr uint64_t kClientAnswerMs = 3000; // --fast: a 2-second clock, and the tick after its zero
    constexpr uint64_t kDeadlineMs = kClientAnswerMs + 1000 * TURN_SPARE_SECONDS;
    constexpr uint64_t kChoiceShownMs = 2000; // the called cards, before the choice's clock starts
    const struct {
        const char* name;
        Decision decision;
        uint32_t seed;
        uint64_t nClockAfterMs; // the clock's start after the notice that starts the decision
    } rows[] = {
        {"call", Decision::CALL, SeedWhereTheHumanCalls(), 0},
        {"open or dark", Decision::CHOICE, roundtest::SeedWhereTheChairIsCalled(kHumanChair), kChoiceShownMs},
        {"throw", Decision::THROW, SeedWhereTheHumanCalls(), 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(row.seed, 0u);
        Start(Room({kHumanChair}, "BuyThree=0\n"), row.seed);
        Seat& human = Join(kHuman, kHumanChair);
        // He never decides: every decision of his runs out.
        human.script.bSilent = true;
        human.script.onTurn = [] { return false; };
        uint64_t nStartMs = 0, nWaitedMs = 0;
        human.script.onNotice = [&](const sockettest::Notice& n) {
            if (!nStartMs && Starts(row.decision, human, n))
                nStartMs = GetTickCount64();
            else if (nStartMs && !nWaitedMs && Ends(row.decision, n))
                nWaitedMs = GetTickCount64() - nStartMs;
        };
        EXPECT_EQ(Ready(human), REPLY_OK);
        PlayRound(human);
        EXPECT_GE(nWaitedMs, row.nClockAfterMs + kDeadlineMs) << "the server decided before the deadline";
        EXPECT_LE(nWaitedMs, row.nClockAfterMs + kDeadlineMs + 100) << "the server's decision came late";
    }
}

// With the trustee's throws counted, the first lead the server makes for a timed-out player
// carries the warning (the limit and the count so far) to every client; his own throws carry none.
TEST_F(RoundTest, TheFirstTrusteeLeadCarriesTheWarningOfTheLimit)
{
    uint32_t seed = 1;
    while (seed < 500 && std::ranges::count(Predict(seed).hands[kHumanChair], kCard215) == 0)
        ++seed;
    ASSERT_LT(seed, 500u) << "no deal gives the human card 215";
    Start(Room({kHumanChair}, "AutoThrowMax=4\n"), seed);
    Seat& human = Join(kHuman, kHumanChair);
    Seat& watcher = Join(kWatcher, kHumanChair, true);
    std::vector<std::pair<int32_t, int32_t>> seen[2]; // the human's throws: auto, count
    bool bTrusted = false;
    human.script.onTurn = [&] { return bTrusted; };
    const auto note = [&](std::vector<std::pair<int32_t, int32_t>>& into, const sockettest::Notice& n) {
        if (n.dwId != NOTIFY_CARDS_THROWN || As<CardsThrow>(n.body).nChairNO != kHumanChair)
            return;
        const CardsThrow t = As<CardsThrow>(n.body);
        into.emplace_back(t.nAutoThrow, t.nAutoCount);
        bTrusted = true;
    };
    human.script.onNotice = [&](const sockettest::Notice& n) { note(seen[0], n); };
    watcher.script.onNotice = [&](const sockettest::Notice& n) { note(seen[1], n); };
    EXPECT_EQ(Ready(human), REPLY_OK);
    PlayRound({&human, &watcher});
    ASSERT_TRUE(human.result);
    EXPECT_NE(m_server->Wait("throwing starts landlord=3"), "") << m_server->All();
    for (const auto& throws : seen) {
        ASSERT_GE(throws.size(), 2u) << m_server->All();
        EXPECT_EQ(throws[0], (std::pair<int32_t, int32_t>{4, 1})) << "the first lead was the trustee's";
        for (size_t i = 1; i < throws.size(); ++i)
            EXPECT_EQ(throws[i], (std::pair<int32_t, int32_t>{0, 0})) << "throw " << i << " was the player's own";
    }
    EXPECT_NE(m_server->WaitAll({"throw chair=3 ", "by=trustee auto=4,1"}), "") << m_server->All();
}

// Seed 1 with five robots: the first round's landlord (chair 0) comes last, and some chair is
// skipped once its hand is out.
TEST_F(RoundTest, ALandlordWhoCameLastGivesEachOtherChairACardAndTheTurnPassesOverFinishedChairs)
{
    Start(Room({}) + "[Watcher0]\nUserID=70031\nName=看客\nChair=0\n", 1, 3);
    // The robots start at once: the watcher reads only the first round's end; the server's log
    // gives its landlord and places.
    Seat& watcher = Join(kWatcher, 0, true);
    const std::string called = m_server->Wait("ally called chair=", 60000);
    ASSERT_NE(called, "") << m_server->All();
    const int32_t landlord = std::stoi(called.substr(called.find("chair=") + 6));
    for (uint32_t id = 0; id != NOTIFY_GAME_DATA;) {
        id = Next(watcher, 60000).dwId;
        ASSERT_NE(id, 0u) << m_server->All();
    }
    const std::string over = m_server->Wait("round over places=");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(over, m, std::regex("places=(\\d),(\\d),(\\d),(\\d),(\\d)"))) << over;
    int32_t places[VKBR_CHAIRS];
    for (int32_t c = 0; c < VKBR_CHAIRS; ++c)
        places[c] = std::stoi(m[c + 1]);
    ASSERT_EQ(places[landlord], 5) << m_server->All();
    TributeNotice tribute{};
    watcher.script.onNotice = [&tribute](const sockettest::Notice& n) {
        if (n.dwId == GR_TRIBUTE_NOTICE)
            tribute = As<TributeNotice>(n.body);
    };
    PlayRound(watcher);
    EXPECT_GT(std::count(watcher.seen.begin(), watcher.seen.end(), NOTIFY_TURN_AFTER_CHAIR), 0);
    EXPECT_EQ(std::count(watcher.seen.begin(), watcher.seen.end(), GR_TRIBUTE_NOTICE), 1);
    EXPECT_EQ(std::count(watcher.seen.begin(), watcher.seen.end(), GR_TRIBUTE), 0) << "held in, not the last's tribute";
    for (int32_t c = 0; c < VKBR_CHAIRS; ++c) {
        const TributeRecord& r = tribute.records[c];
        if (c != landlord) {
            EXPECT_EQ(r.bUsed, 0) << "only the landlord gives, chair " << c;
            continue;
        }
        ASSERT_EQ(r.bUsed, 1);
        for (int32_t k = 0; k < 4; ++k) {
            EXPECT_EQ(places[r.nReceiver[k]], k + 1) << "one card to each other chair by its place";
            EXPECT_NE(r.nCards[k], -1);
        }
        EXPECT_EQ(r.nCards[4], -1);
    }
    EXPECT_NE(m_server->Wait("tribute kind=held-in giver=" + std::to_string(landlord)), "");
}

// In a room where a leave ends the round, a player who closes mid-round pays the penalty and
// the table is told; one whom the others let go leaves without it.
class LeaveEndsRound : public RoundTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LeaveEndsRound, TheOthersAreToldAndOnlyAForcedLeavePays)
{
    const bool bConsent = GetParam();
    std::string room = Room({1, kHumanChair}, "LeaveEndsRound=1\nLeaveScore=30\nLeaveSilver=200\n");
    room.replace(room.find("Options=0\n"), 10, "Options=0x4\n");
    for (size_t at = room.find("Score=100\n"); at != std::string::npos; at = room.find("Score=100\n", at + 1))
        room.insert(at + 10, "Silver=5000\n");
    Start(room, 3);
    Seat& stays = Join(70009, 1);
    Seat& leaves = Join(kHuman, kHumanChair);
    EXPECT_EQ(Ready(stays), REPLY_OK);
    EXPECT_EQ(Ready(leaves), REPLY_OK);
    Until(stays, NOTIFY_GAME_START);
    if (bConsent) {
        const LeaveReasonBody ask{{kHuman, kRoom, kTable, kHumanChair}, 0, "有事"};
        Post(leaves, REQ_LEAVE_WITH_REASON, &ask, sizeof ask);
        EXPECT_NE(m_server->Wait("request id=201212"), "");
        const LeaveAnswerBody agree{{70009, kRoom, kTable, 1}, kHuman, 1, {}};
        Post(stays, REQ_ANSWER_LEAVE, &agree, sizeof agree);
        EXPECT_NE(m_server->Wait("request id=201213"), "");
        // The robots agree too, after their think time.
        EXPECT_NE(m_server->Wait("leave granted chair=3"), "") << m_server->All();
        LeaveBody leave{};
        leave.nUserId = kHuman;
        leave.nRoomId = kRoom;
        leave.nTableNo = kTable;
        leave.nChairNo = kHumanChair;
        EXPECT_EQ(Send(leaves, REQ_LEAVE_GAME, &leave, sizeof leave), REPLY_OK);
    } else {
        leaves.conn.Close();
    }
    const PlayerLeftGameNotice notice = As<PlayerLeftGameNotice>(Until(stays, NOTIFY_PLAYER_LEFT_GAME));
    EXPECT_EQ(notice.nUserID, kHuman);
    EXPECT_EQ(notice.nChairNO, kHumanChair);
    EXPECT_EQ(notice.bForced, bConsent ? 0 : 1);
    EXPECT_EQ(notice.nScoreDiff, bConsent ? 0 : -30);
    EXPECT_EQ(notice.nSilverDiff, bConsent ? 0 : -200);
    EXPECT_NE(m_server->Wait(bConsent ? "round over left chair=3 forced=0 score=0 silver=0"
                                      : "round over left chair=3 forced=1 score=-30 silver=-200"),
              "");
    // The file the lobby reads holds the penalty; a round ended by a leave is counted by nobody.
    CStandingStore file(m_server->StandingFile());
    std::string error;
    ASSERT_TRUE(file.Load(error)) << error;
    const UserStanding* pLeaver = file.Find(kHuman);
    ASSERT_NE(pLeaver, nullptr);
    EXPECT_EQ(std::tie(pLeaver->nSilver, pLeaver->nScore, pLeaver->nWins, pLeaver->nLosses, pLeaver->nBouts),
              std::make_tuple(bConsent ? 5000 : 4800, bConsent ? 100 : 70, 0, 0, 0));
    // The round is over: the table info of a new one is empty, and the leaver's chair waits.
    EXPECT_EQ(TableInfoOf(stays).Start.dwStatus, 0u);
    EXPECT_EQ(Ready(stays), REPLY_OK);
    EXPECT_EQ(TableInfoOf(stays).Start.dwStatus, 0u) << "no round starts without him";
}

INSTANTIATE_TEST_SUITE_P(ForcedOrLet, LeaveEndsRound, ::testing::Bool());

// The robots answer a player's leave request by themselves, each after its think time (0.1 s
// with --fast): all agree by default, and then the player may go; with RobotsLetLeave=0 the
// first to answer refuses, which ends the request, and the player may ask again at once.
class RobotsAnswerLeave : public RoundTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RobotsAnswerLeave, AfterTheirThinkTime)
{
    const bool bLet = GetParam();
    Start(Room({kHumanChair}, bLet ? "" : "RobotsLetLeave=0\n"), 3);
    Seat& human = Join(kHuman, kHumanChair);
    EXPECT_EQ(Ready(human), REPLY_OK);
    Until(human, NOTIFY_GAME_START);
    const LeaveReasonBody ask{{kHuman, kRoom, kTable, kHumanChair}, 0, "有事"};
    for (int nAsk = 0; nAsk < (bLet ? 1 : 2); ++nAsk) {
        SCOPED_TRACE(nAsk);
        Post(human, REQ_LEAVE_WITH_REASON, &ask, sizeof ask);
        ASSERT_NE(m_server->Wait("leave asked chair=3"), "") << m_server->All();
        EXPECT_EQ(m_server->Wait("leave answer", 50), "") << "a robot answered without thinking";
        std::set<int32_t> answerers;
        for (;;) {
            const LeaveAnswerNotice answer = As<LeaveAnswerNotice>(Until(human, NOTIFY_LEAVE_ANSWER));
            EXPECT_EQ(answer.nAskerUserID, kHuman);
            EXPECT_EQ(answer.bAgree, bLet ? 1 : 0);
            EXPECT_TRUE(answerers.insert(answer.nUserID).second) << "a robot answered twice";
            EXPECT_NE(m_server->Wait(bLet ? "leave answer chair=3 agree=1 by=robot"
                                          : "leave answer chair=3 agree=0 by=robot"),
                      "");
            if (!bLet || answerers.size() == 4)
                break;
        }
        EXPECT_NE(m_server->Wait(bLet ? "leave granted chair=3" : "leave refused chair=3"), "") << m_server->All();
        const HeadBody query{{kHuman, kRoom, kTable, kHumanChair}, {}};
        EXPECT_EQ(Send(human, REQ_QUERY_PLAYING, &query, sizeof query), bLet ? REPLY_OK : REPLY_GAME_RUNNING);
    }
    if (bLet) {
        EXPECT_EQ(As<PlayerExitNotice>(Until(human, NOTIFY_PLAYER_EXIT)).bConsent, 1);
    }
    // The refused request is over: nothing more is answered.
    EXPECT_EQ(m_server->Wait("leave answer", 3000), "") << m_server->All();
}

INSTANTIATE_TEST_SUITE_P(AgreeOrRefuse, RobotsAnswerLeave, ::testing::Bool());

TEST_F(RoundTest, AnArrangedTableIsToldItIsBeingArrangedAndStartsWithItsPlayers)
{
    std::string room = Room({kHumanChair});
    room.replace(room.find("Configs=0\n"), 10, "Configs=0x2\n");
    Start(room, 3);
    // No start from the player: the seated table is arranged and starts.
    Seat& watcher = Join(kWatcher, kHumanChair, true);
    Seat& human = Join(kHuman, kHumanChair);
    PlayRound({&human, &watcher});
    for (Seat* s : {&human, &watcher}) {
        ASSERT_TRUE(s->result);
        const auto idle = std::find(s->seen.begin(), s->seen.end(), NOTIFY_TABLE_IDLE);
        const auto start = std::find(s->seen.begin(), s->seen.end(), NOTIFY_RANDOM_TABLE);
        EXPECT_TRUE(idle < start && start != s->seen.end()) << "told first, then seated";
        EXPECT_EQ(std::count(s->seen.begin(), s->seen.end(), NOTIFY_GAME_START), 0);
    }
}

// Five robots need no connection: the table plays in process on a stepped clock.
class RobotRounds : public ::testing::TestWithParam<uint32_t> {};

TEST_P(RobotRounds, FiveRobotsPlayASeriesRoundAfterRoundThroughTheServer)
{
    gstest::SteppedServer server(Room({}), GetParam(), 2);
    const std::regex scores("scores=(-?\\d+),(-?\\d+),(-?\\d+),(-?\\d+),(-?\\d+)");
    for (int round = 0; round < 2; ++round) {
        const std::string line = server.Wait("round over ", 120000);
        ASSERT_NE(line, "") << server.All();
        std::smatch m;
        if (std::regex_search(line, m, scores)) {
            int sum = 0;
            for (int i = 1; i <= 5; ++i)
                sum += std::stoi(m[i]);
            EXPECT_EQ(sum, 0) << line;
            // The first bout of the series shows the result box and goes on; the last ends it.
            EXPECT_NE(line.find(round == 0 ? "end=0" : "end=1"), std::string::npos) << line;
        } else {
            EXPECT_NE(line.find("all yielded"), std::string::npos) << line;
        }
    }
    EXPECT_FALSE(server.Saw("refused")) << server.All();
}

INSTANTIATE_TEST_SUITE_P(Seeds, RobotRounds, ::testing::Values(1u, 2u, 7u));

} // namespace

namespace {

TEST_F(RoundTest, WatchersSeeCardsOnlyWhenAllowedAndHearVoicesAndChat)
{
    Start(Room({kHumanChair}), 3);
    Seat& human = Join(kHuman, kHumanChair);
    Seat& watcher = Join(kWatcher, kHumanChair, true);
    EXPECT_EQ(Ready(human), REPLY_OK);
    Until(human, NOTIFY_GAME_START);
    Until(watcher, NOTIFY_GAME_START);
    // Resync: the player sees his own hand only, the watcher no card at all.
    for (Seat* s : {&human, &watcher}) {
        const TableInfo info = TableInfoOf(*s);
        EXPECT_EQ(info.Start.dwStatus & TS_WAITING_SELL_THREE, TS_WAITING_SELL_THREE);
        int32_t shown = 0;
        for (const CardRecord& r : info.CardRecords)
            if (r.nState == CS_IN_HAND && r.nCardID != -1) {
                EXPECT_EQ(r.nChairNO, kHumanChair);
                EXPECT_FALSE(s->bWatcher) << "a watcher's copy shows card " << r.nCardID;
                ++shown;
            }
        EXPECT_EQ(shown, s->bWatcher ? 0 : human.counts[kHumanChair]);
    }

    // A see-cards request reaches the player; his refusal goes to everyone else, his consent
    // also shows the hand to that watcher alone.
    const HeadBody ask{{kWatcher, kRoom, kTable, kHumanChair}, {}};
    EXPECT_EQ(Send(human, REQ_SEE_CARDS, &ask, sizeof ask), CODE_NOT_AUTHENTICATED) << "a player asks nobody";
    for (int32_t bAllow : {0, 1}) {
        EXPECT_EQ(Send(watcher, REQ_SEE_CARDS, &ask, sizeof ask), REPLY_OK);
        EXPECT_EQ(As<RequestHead>(Until(human, NOTIFY_SEE_CARDS_ASKED)).nUserId, kWatcher);
        const SeeCardsAnswerBody answer{kHuman, kRoom, kTable, kHumanChair, kWatcher, bAllow, {}};
        EXPECT_EQ(Send(watcher, REQ_WATCH_PERMISSION, &answer, sizeof answer), CODE_NOT_AUTHENTICATED);
        EXPECT_EQ(Send(human, REQ_WATCH_PERMISSION, &answer, sizeof answer), REPLY_OK);
        const SeeCardsAnswer told = As<SeeCardsAnswer>(Until(watcher, NOTIFY_SEE_CARDS_ANSWERED));
        EXPECT_EQ(told.nChairNO, kHumanChair);
        EXPECT_EQ(told.bAllow, bAllow);
        if (bAllow) {
            const WatchedCardsNotice cards = As<WatchedCardsNotice>(Until(watcher, NOTIFY_WATCHED_CARDS));
            EXPECT_EQ(std::set<int32_t>(cards.nCards, cards.nCards + cards.nCount), human.hand);
        }
        EXPECT_EQ(Send(human, REQ_WATCH_PERMISSION, &answer, sizeof answer), CODE_BAD_REQUEST) << "asked once";
    }

    // Voice phrases and chat lines reach everyone, the speaker included.
    const VoiceRecord voice{0, 5};
    EXPECT_EQ(Relay(human, GR_VOICE_PHRASE, &voice, sizeof voice), REPLY_OK);
    const VoiceRecord bad{kHumanChair, VOICE_PHRASES};
    EXPECT_EQ(Relay(human, GR_VOICE_PHRASE, &bad, sizeof bad), CODE_BAD_REQUEST);
    ASSERT_TRUE(human.conn.SendChat("大家好"));
    for (Seat* s : {&human, &watcher}) {
        const VoiceRecord heard = As<VoiceRecord>(Until(*s, GR_VOICE_PHRASE));
        EXPECT_EQ(heard.nChair, kHumanChair) << "the session's chair, not the body's";
        EXPECT_EQ(heard.nPhrase, 5);
        const PlayerStatusNotice line = As<PlayerStatusNotice>(Until(*s, NOTIFY_PLAYER_STATUS));
        EXPECT_EQ(line.nKind, PLAYER_STATUS_CHAT);
        EXPECT_EQ(line.nUserID, kHuman);
        EXPECT_STREQ(line.szText, "大家好\r\n");
    }
}

TEST_F(RoundTest, ADroppedPlayerIsPlayedByTheServerAndComesBackToTheRunningRound)
{
    Start(Room({kHumanChair}), 11);
    Seat& watcher = Join(kWatcher, kHumanChair, true);
    Seat& first = Join(kHuman, kHumanChair);
    EXPECT_EQ(Ready(first), REPLY_OK);
    Until(first, NOTIFY_GAME_START);
    first.conn.Close();
    EXPECT_EQ(As<int32_t>(Until(watcher, NOTIFY_PLAYER_OFFLINE)), kHuman);
    // Back in the running round: the enter reply is the table info, masked for his chair.
    Seat& back = Join(kHuman, kHumanChair);
    EXPECT_NE(m_server->WaitAll({"reply id=200110", "chair=3 code=210220 size=8936"}), "");
    const TableInfo info = TableInfoOf(back);
    for (const CardRecord& r : info.CardRecords) {
        if (r.nState == CS_IN_HAND && r.nCardID != -1) {
            EXPECT_EQ(r.nChairNO, kHumanChair);
        }
    }
    EXPECT_EQ(Ready(back), REPLY_OK) << "answered, and nothing else";
    // He leaves again: a connected chair would be played only at each turn's deadline.
    back.conn.Close();
    const size_t nFrom = watcher.seen.size();
    PlayRound(watcher);
    ASSERT_TRUE(watcher.result);
    const std::vector<uint32_t> later(watcher.seen.begin() + static_cast<long>(nFrom), watcher.seen.end());
    EXPECT_EQ(std::count(later.begin(), later.end(), NOTIFY_PLAYER_LEFT_GAME), 0) << "never 211000 mid-round";
    EXPECT_EQ(std::count(later.begin(), later.end(), NOTIFY_PLAYER_STARTED), 0);
}

} // namespace

namespace {

TEST_F(RoundTest, ReadyMarksAreToldOnceAndShowInTheEnterReply)
{
    Start(Room({kHumanChair, 1}), 3);
    Seat& human = Join(kHuman, kHumanChair);
    Seat& watcher = Join(kWatcher, kHumanChair, true);
    EXPECT_EQ(Ready(human), REPLY_OK);
    EXPECT_EQ(As<RequestHead>(Until(watcher, NOTIFY_PLAYER_STARTED)).nChairNo, kHumanChair);
    EXPECT_EQ(Ready(human), REPLY_OK) << "a repeated start is answered";
    ASSERT_TRUE(human.conn.SendChat("x"));
    EXPECT_EQ(Next(watcher).dwId, NOTIFY_PLAYER_STATUS) << "and not told again";
    // The robots and chair 3 are ready, chair 1 is not: no round yet, and the enter reply says so.
    Seat& other = Join(70009, 1);
    EXPECT_NE(m_server->WaitAll({"reply id=200110", "chair=1 code=210200"}), "");
    for (int32_t c = 0; c < VKBR_CHAIRS; ++c) {
        int32_t status = 0;
        std::memcpy(&status, other.host.gameData + 4 * (5 + c), 4);
        EXPECT_EQ(status & 0x2, c == 1 ? 0 : 0x2) << "chair " << c;
    }
    EXPECT_FALSE(other.conn.QueryPlaying());
}

} // namespace

namespace {

TEST_F(RoundTest, ARoomWithoutBuyingThreeGoesFromTheDealToTheCall)
{
    Start(Room({kHumanChair}, "BuyThree=0\n"), 3);
    Seat& human = Join(kHuman, kHumanChair);
    EXPECT_EQ(Ready(human), REPLY_OK);
    EXPECT_EQ(As<CallRecord>(Until(human, GR_CALL_PASS)).nType, CALL_ASK);
    EXPECT_EQ(std::count(human.seen.begin(), human.seen.end(), GR_BUY_THREE), 0);
    EXPECT_EQ(std::count(human.seen.begin(), human.seen.end(), NOTIFY_GAME_START), 1);
}

} // namespace

TEST_F(RoundTest, SilverAddsUpAcrossTheSafeBoxAndTheRounds)
{
    std::string room = Room({kHumanChair}, "SilverMultiplier=1\n");
    room.replace(room.find("Options=0\n"), 10, "Options=0x4\n");
    for (size_t at = room.find("Score=100\n"); at != std::string::npos; at = room.find("Score=100\n", at + 1))
        room.insert(at + 10, "Silver=5000\n");
    Start(room, 3);
    Seat& human = Join(kHuman, kHumanChair);
    const auto transfer = [&](int32_t nDirection, int32_t nAmount) { return Transfer(human, nDirection, nAmount); };
    const auto total = [](const VkBrGameResult& r, bool bAfter) {
        int32_t n = 0;
        for (int32_t c = 0; c < VKBR_CHAIRS; ++c)
            n += r.Base.nOldDeposits[c] + (bAfter ? r.Base.nDepositDiffs[c] : 0);
        return n;
    };
    // The file the lobby reads follows the silver that the rounds and the safe box move.
    const auto written = [&](int32_t nChair) {
        CStandingStore file(m_server->StandingFile());
        std::string error;
        EXPECT_TRUE(file.Load(error)) << error;
        const UserStanding* pStanding = file.Find(nChair == kHumanChair ? kHuman : 20000 + nChair);
        return pStanding ? *pStanding : UserStanding{-1, -1, -1, -1, -1, -1, -1};
    };
    EXPECT_EQ(written(kHumanChair).nSilver, 5000) << "room.ini's silver from the start";
    bool bAskedInRound = false;
    human.script.onNotice = [&](const sockettest::Notice& n) {
        if (n.dwId == GR_CALL_PASS && !bAskedInRound) {
            bAskedInRound = true;
            EXPECT_EQ(transfer(TRANSFER_TO_GAME, 1), CODE_PLAYING_NO_TRANSFER) << "no take while a round runs";
            EXPECT_EQ(transfer(TRANSFER_TO_SAFEBOX, 1), CODE_PLAYING_NO_TRANSFER) << "no saving either";
        }
    };

    // Everything into the box: the round starts from no silver in the game.
    EXPECT_EQ(transfer(TRANSFER_TO_SAFEBOX, 5000), REPLY_OK);
    EXPECT_EQ(transfer(TRANSFER_TO_SAFEBOX, 1), CODE_NOT_ENOUGH);
    EXPECT_EQ(written(kHumanChair).nSilver, 0);
    EXPECT_EQ(Ready(human), REPLY_OK);
    PlayRound(human);
    ASSERT_TRUE(human.result);
    EXPECT_TRUE(bAskedInRound);
    const VkBrGameResult first = *human.result;
    EXPECT_GT(first.Base.nBaseDeposit, 0) << "the room plays for silver";
    EXPECT_EQ(first.Base.nOldDeposits[kHumanChair], 0) << "the saved silver is not in the game";
    EXPECT_GE(first.Base.nDepositDiffs[kHumanChair], 0) << "nobody loses silver he does not have";
    EXPECT_EQ(total(first, false), 20000);
    EXPECT_EQ(total(first, true), 20000) << "no silver made or lost, though a loser had none";
    EXPECT_TRUE(std::any_of(first.Base.nDepositDiffs, first.Base.nDepositDiffs + VKBR_CHAIRS, [](int32_t d) {
        return d != 0;
    })) << "the silver column is not all zero";
    for (int32_t c = 0; c < VKBR_CHAIRS; ++c) {
        const UserStanding standing = written(c);
        const int32_t nDiff = first.Base.nDepositDiffs[c];
        EXPECT_EQ(standing.nSilver, first.Base.nOldDeposits[c] + nDiff) << "chair " << c;
        EXPECT_EQ(standing.nScore, first.Base.nOldScores[c] + first.Base.nScoreDiffs[c]) << "chair " << c;
        EXPECT_EQ(standing.nLevel, first.Base.nNewLevels[c]) << "chair " << c;
        // Won, lost or drawn by the silver in a silver room, as the clients count it.
        EXPECT_EQ(std::tie(standing.nWins, standing.nLosses, standing.nDraws, standing.nBouts),
                  std::make_tuple(nDiff > 0 ? 1 : 0, nDiff < 0 ? 1 : 0, nDiff == 0 ? 1 : 0, 1))
            << "chair " << c;
    }

    // The round's silver is the one the safe box moves.
    const int32_t nInGame = first.Base.nOldDeposits[kHumanChair] + first.Base.nDepositDiffs[kHumanChair];
    EXPECT_EQ(transfer(TRANSFER_TO_SAFEBOX, nInGame + 1), CODE_NOT_ENOUGH);
    EXPECT_EQ(transfer(TRANSFER_TO_GAME, 5001), CODE_NOT_ENOUGH);
    EXPECT_EQ(transfer(TRANSFER_TO_GAME, 3000), REPLY_OK);
    const ChairValueNotice taken = As<ChairValueNotice>(Until(human, NOTIFY_SILVER_CHANGED));
    EXPECT_EQ(taken.nValue, nInGame + 3000);
    EXPECT_EQ(written(kHumanChair).nSilver, nInGame + 3000);
    const SafeBoxQueryBody query{kHuman, 0, 0, {}, {}};
    std::string reply;
    EXPECT_EQ(Send(human, REQ_QUERY_SAFEBOX, &query, sizeof query, &reply), REPLY_OK);
    EXPECT_EQ(As<SafeBoxRecord>(reply).nBalance, 2000);

    EXPECT_EQ(Ready(human), REPLY_OK);
    PlayRound(human);
    ASSERT_TRUE(human.result);
    EXPECT_EQ(human.result->Base.nOldDeposits[kHumanChair], nInGame + 3000);
    EXPECT_EQ(taken.nBaseSilver, human.result->Base.nBaseDeposit) << "the transfer told the next round's base silver";
    for (int32_t c = 0; c < VKBR_CHAIRS; ++c)
        EXPECT_EQ(human.result->Base.nOldDeposits[c],
                  first.Base.nOldDeposits[c] + first.Base.nDepositDiffs[c] + (c == kHumanChair ? 3000 : 0))
            << "chair " << c;
}

// Every chair that holds no 3 buys one: a deal with several exchanges and one with none, as
// the seat sees them, through the whole round.
class BuyingThree : public RoundTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BuyingThree, EveryChairWithoutAThreeBuysOne)
{
    const bool bSeveral = GetParam();
    uint32_t seed = 1;
    Predicted predicted = Predict(seed);
    while (seed < 5000 && (bSeveral ? predicted.nBuys < 2 : predicted.nBuys != 0))
        predicted = Predict(++seed);
    ASSERT_LT(seed, 5000u) << "no such deal";
    for (int32_t i = 0; i < predicted.nBuys; ++i) {
        const BuyThreeRecord& b = predicted.buys.records[i];
        EXPECT_EQ(std::count_if(predicted.hands[b.nBuyerChair].begin(), predicted.hands[b.nBuyerChair].end(),
                                [&](int32_t id) { return GetCardRank(id, 0) == 2 && id != b.nSellerCard; }),
                  0)
            << "only a chair without a 3 buys";
    }
    Start(Room({kHumanChair}), seed);
    Seat& human = Join(kHuman, kHumanChair);
    EXPECT_EQ(Ready(human), REPLY_OK);
    Until(human, NOTIFY_GAME_START);
    EXPECT_EQ(Relay(human, GR_BUY_THREE, nullptr, 0), REPLY_OK);
    const std::string buys = Until(human, GR_BUY_THREE);
    ASSERT_EQ(buys.size(), sizeof predicted.buys);
    EXPECT_EQ(std::memcmp(buys.data(), &predicted.buys, sizeof predicted.buys), 0);
    const std::vector<int32_t> hand = human.Hand();
    EXPECT_TRUE(std::any_of(hand.begin(), hand.end(), [](int32_t id) { return GetCardRank(id, 0) == 2; }))
        << "the seat holds a 3 after the buy";
    EXPECT_EQ(m_server->Wait("buy three exchanges="), "buy three exchanges=" + std::to_string(predicted.nBuys));
}

INSTANTIATE_TEST_SUITE_P(SeveralOrNone, BuyingThree, ::testing::Bool());
