// This game's recognition, the hint search against a previous throw, and whole
// rounds played by robots through the round driver.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "rules/RoundDriver.h"
#include "rules/RoundRobot.h"
#include "tests/rules/RulesFixtures.h"

namespace {

// Random throws of 1 to 44 cards, padded to 64 ids.
void BM_Recognise(benchmark::State& state)
{
    CVkBrTable table;
    table.SetSpecialCard(77);
    std::mt19937 rng(1);
    std::vector<int32_t> deck = FullDeck();
    std::vector<std::vector<int32_t>> throws;
    // The throws are built before the timed loop, so shuffling and padding do not count towards
    // the result.
    for (int i = 0; i < 256; ++i) {
        std::shuffle(deck.begin(), deck.end(), rng);
        // The 1 keeps a throw from being empty: a remainder of 0 takes one card, a remainder of 43
        // takes 44.
        std::vector<int32_t> ids(deck.begin(), deck.begin() + 1 + rng() % 44);
        ids.resize(UNITE_CARD_MAX, -1);
        throws.push_back(ids);
    }
    size_t i = 0;
    for (auto _ : state) {
        const std::vector<int32_t>& ids = throws[i++ % throws.size()];
        UniteDetails details{};
        benchmark::DoNotOptimize(table.GetUniteDetails(ids.data(), UNITE_CARD_MAX, &details, UT_SINGLE));
    }
}
BENCHMARK(BM_Recognise);

// A previous throw of one value (with a stand-in now and then) against a 43-card hand.
void BM_SearchBeat(benchmark::State& state)
{
    CVkBrTable table;
    std::mt19937 rng(2);
    std::vector<int32_t> deck = FullDeck();
    struct Case {
        std::vector<int32_t> hand;
        CardUnite previous;
    };
    std::vector<Case> cases;
    // Loops on the number of accepted cases rather than on attempts, because a throw the table
    // does not recognise is dropped and another deal takes its place.
    while (cases.size() < 256) {
        std::shuffle(deck.begin(), deck.end(), rng);
        Case c;
        c.hand.assign(deck.begin(), deck.begin() + 43);
        c.hand.resize(UNITE_CARD_MAX, -1);
        // Remainders 0 to 12 become ranks 1 to 13.
        int32_t rank = static_cast<int32_t>(rng() % 13) + 1;
        std::vector<int32_t> prev;
        // Starting at index 43, behind the cards of the hand, keeps the two from sharing a card.
        // The limit is drawn anew at each step: it is at least 1, so an empty throw goes on
        // looking, and at most 5, so five cards end the search.
        for (int32_t i = 43; i < 216 && prev.size() < 1 + rng() % 5; ++i) {
            if (GetCardRank(deck[i], 0) == rank)
                prev.push_back(deck[i]);
        }
        prev.resize(UNITE_CARD_MAX, -1);
        UniteDetails details{};
        if (!table.GetUniteDetails(prev.data(), UNITE_CARD_MAX, &details, UT_SINGLE))
            continue;
        // Of the readings the table returns, the first is the one to beat.
        c.previous = details.uniteCards[0];
        cases.push_back(c);
    }
    size_t i = 0;
    for (auto _ : state) {
        const Case& c = cases[i++ % cases.size()];
        // Counted afresh for each case and inside the timing, as the search needs counters that
        // match its hand.
        int32_t counters[VALUE_COUNTERS] = {};
        table.CountCardsByValue(c.hand.data(), UNITE_CARD_MAX, counters, VALUE_COUNTERS);
        // MatchUnite takes a pointer it may write through, so it gets a copy and the case is
        // unchanged when its turn comes again.
        CardUnite unite = c.previous;
        benchmark::DoNotOptimize(table.MatchUnite(c.hand.data(), UNITE_CARD_MAX, counters, VALUE_COUNTERS, &unite, 0));
    }
}
BENCHMARK(BM_SearchBeat);

// A whole round: start, deal, robots throwing by hints or passing, scoring.
void BM_SimulatedRound(benchmark::State& state)
{
    CVkBrTable table;
    CRoundDriver driver(table);
    for (int32_t c = 0; c < 5; ++c) {
        auto* p = new CGamePlayer;
        p->nUserID = 100 + c;
        p->nChairNO = c;
        table.AddPlayer(p);
    }
    const GameStartArgs args = OpenStartArgs();
    auto result = std::make_unique<VkBrGameResult>();
    int64_t actions = 0;
    for (auto _ : state) {
        int32_t chair = -1;
        driver.StartRound(args, &chair);
        int32_t landlord = table.GetBankerChair();
        // Needs StartRound first, as the banker is read from the table. The third field is the
        // chair two further on, wrapping round five: landlord 4 gives 1, so it is never the
        // landlord's own.
        CVkBrTable::RoundSetup setup{MODE_ALLY_OPEN, landlord, (landlord + 2) % 5, -1, {}, 1};
        setup.nRole[landlord] = ROLE_LANDLORD;
        driver.BeginThrowing(setup);
        // The cap ends a round that would not finish by itself. A break skips the increments, so
        // actions counts the moves after which the round went on.
        for (int step = 0; step < 20000; ++step, ++actions) {
            CardsThrow t{};
            int32_t current = table.GetCurrentChair();
            // The record starts empty at each step, and a robot that finds no throw passes
            // instead.
            if (ChooseRobotThrow(table, current, &t)) {
                if (driver.Throw(&t) != CRoundDriver::RD_NEXT)
                    break;
            } else {
                CardsPass pass{};
                pass.nChairNO = current;
                if (driver.Pass(&pass) != CRoundDriver::RD_NEXT)
                    break;
            }
        }
        driver.FinishRound(result.get(), nullptr);
    }
    // kAvgIterations divides the total by the number of rounds: 300 actions in 3 rounds show as
    // 100.
    state.counters["actions/round"] =
        benchmark::Counter(static_cast<double>(actions), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SimulatedRound)->Unit(benchmark::kMillisecond);

} // namespace
