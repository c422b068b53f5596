// The card layer's hand searches on 43-card hands, as the card table's hints run them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "rules/CardGameTable.h"
#include "tests/rules/RulesFixtures.h"

namespace {

// One deck is reshuffled in place from a fixed seed, so with one standard library every benchmark
// gets the same hands on each run and timings can be compared. RunSearch and BM_LayerUniteDetails
// take a remainder by the number of hands, so count must not be zero.
std::vector<std::vector<int32_t>> MakeHands(size_t count)
{
    std::mt19937 rng(43);
    std::vector<int32_t> deck = FullDeck();
    std::vector<std::vector<int32_t>> hands;
    for (size_t i = 0; i < count; ++i) {
        std::shuffle(deck.begin(), deck.end(), rng);
        // Copies the first 43 cards, so the next shuffle of the deck leaves the stored hands
        // untouched.
        hands.emplace_back(deck.begin(), deck.begin() + 43);
    }
    return hands;
}

using SearchCall = BOOL (*)(CCardGameTable&, std::vector<int32_t>&, int32_t*, CardUnite*);

// The counting by rank sits inside the timed loop, so each reported time is GetRankCounts plus one
// search, not the search alone.
void RunSearch(benchmark::State& state, SearchCall call)
{
    auto table = MakeSearchTable();
    auto hands = MakeHands(64);
    size_t i = 0;
    for (auto _ : state) {
        // After 64 iterations the hands come round again: i = 64 gives hand 0. The reference
        // spares a copy in the timed part, but a search that wrote to the hand would change what
        // later iterations measure.
        std::vector<int32_t>& hand = hands[i++ % hands.size()];
        // Zeroed on each pass so that no count from the previous hand is carried into this one.
        int32_t counts[RANK_COUNTERS] = {};
        int32_t special = 0;
        table->GetRankCounts(hand.data(), 43, counts, RANK_COUNTERS, &special);
        CardUnite unite{};
        benchmark::DoNotOptimize(call(*table, hand, counts, &unite));
        benchmark::DoNotOptimize(unite);
    }
}

void BM_FindPair(benchmark::State& state)
{
    // The lambda must capture nothing: only then does it convert to the plain function pointer
    // SearchCall.
    RunSearch(state, [](CCardGameTable& t, std::vector<int32_t>& h, int32_t* c, CardUnite* u) {
        return t.FindPair(h.data(), 43, c, RANK_COUNTERS, 0, u);
    });
}
BENCHMARK(BM_FindPair);

void BM_FindThreeWithPair(benchmark::State& state)
{
    RunSearch(state, [](CCardGameTable& t, std::vector<int32_t>& h, int32_t* c, CardUnite* u) {
        return t.FindThreeWithPair(h.data(), 43, c, RANK_COUNTERS, 0, u);
    });
}
BENCHMARK(BM_FindThreeWithPair);

void BM_FindBomb(benchmark::State& state)
{
    RunSearch(state, [](CCardGameTable& t, std::vector<int32_t>& h, int32_t* c, CardUnite* u) {
        return t.FindBomb(h.data(), 43, c, RANK_COUNTERS, 0, u, 0);
    });
}
BENCHMARK(BM_FindBomb);

void BM_FindSeriesOfFive(benchmark::State& state)
{
    RunSearch(state, [](CCardGameTable& t, std::vector<int32_t>& h, int32_t* c, CardUnite* u) {
        return t.FindSeriesOfFive(h.data(), 43, c, RANK_COUNTERS, 0, u, 5);
    });
}
BENCHMARK(BM_FindSeriesOfFive);

void BM_FindThreeWithPairSeries(benchmark::State& state)
{
    RunSearch(state, [](CCardGameTable& t, std::vector<int32_t>& h, int32_t* c, CardUnite* u) {
        return t.FindThreeWithPairSeries(h.data(), 43, c, RANK_COUNTERS, 0, u, 2);
    });
}
BENCHMARK(BM_FindThreeWithPairSeries);

void BM_FindStraightFlush(benchmark::State& state)
{
    RunSearch(state, [](CCardGameTable& t, std::vector<int32_t>& h, int32_t* c, CardUnite* u) {
        return t.FindStraightFlush(h.data(), 43, c, RANK_COUNTERS, 0, u, 5);
    });
}
BENCHMARK(BM_FindStraightFlush);

// Recognising a whole 43-card hand against every type of the card layer.
void BM_LayerUniteDetails(benchmark::State& state)
{
    auto table = MakeSearchTable();
    auto hands = MakeHands(64);
    size_t i = 0;
    for (auto _ : state) {
        // A copy, since resize would otherwise lengthen the stored hand: 43 ids, then -1 up to
        // UNITE_CARD_MAX.
        std::vector<int32_t> ids = hands[i++ % hands.size()];
        ids.resize(UNITE_CARD_MAX, -1);
        UniteDetails details{};
        benchmark::DoNotOptimize(
            table->GetUniteDetails(0, ids.data(), UNITE_CARD_MAX, &details, UT_MASK_WITH_JOKERS | UT_STRAIGHT_FLUSH));
    }
}
BENCHMARK(BM_LayerUniteDetails);

} // namespace
