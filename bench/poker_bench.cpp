// Evaluation speed over every five-card set in a shuffled order, one pass per iteration.
// items_per_second is hands per second.
//
// ScoreAgainstOneLookup sets the score alone against what no looked-up score can beat, the
// one-lookup limit: the shape's number from the five card values (each position's share of
// it from a table, out of range values clamped, and their sum) and one load of a double
// from a table of the shapes by that number. Beside it, the engine's own lookup of the
// shape (the same five loads, and the tests of order and suits that send a side no deal
// produces to the rules) and that one load. All three are behind a call, as handScore is,
// and run in turn, a pass each per iteration, so that they meet the same load of a shared
// machine; it reports each one's median pass, ratio (the score against the limit) and
// ratio_to_lookup (the score against the engine's lookup and one load).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "poker/hand_evaluation.h"
#include "poker/hand_rules.h"
#include "poker/hand_shapes.h"
#include "poker/signature.h"

namespace bravano {
namespace {

constexpr std::uint64_t kShuffleSeed = 54;

const std::vector<SideValues>& shuffledSides() {
  static const std::vector<SideValues> sides = [] {
    std::vector<SideValues> all = fiveCardSides();
    std::mt19937_64 random(kShuffleSeed);
    std::shuffle(all.begin(), all.end(), random);
    return all;
  }();
  return sides;
}

template <typename Evaluate>
void overAllSides(benchmark::State& state, Evaluate evaluate) {
  const std::vector<SideValues>& sides = shuffledSides();
  for (auto _ : state) {
    for (const SideValues& side : sides) evaluate(side);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(sides.size()));
}

void ScoreOnly(benchmark::State& state) {
  overAllSides(state, [](const SideValues& side) { benchmark::DoNotOptimize(handScore(side)); });
}

void Evaluate(benchmark::State& state) {
  HandEvaluation e;
  overAllSides(state, [&](const SideValues& side) {
    evaluateSide(side, Side::Player, e);
    benchmark::DoNotOptimize(e);
  });
}

// What the round driver does with a hand it shows: the evaluation and all three texts.
void EvaluateWithTexts(benchmark::State& state) {
  HandEvaluation e;
  overAllSides(state, [&](const SideValues& side) {
    evaluateSide(side, Side::Player, e);
    benchmark::DoNotOptimize(e.description());
    benchmark::DoNotOptimize(e.discardLine());
    benchmark::DoNotOptimize(e.scoreText());
  });
}

// The step-by-step rules alone, as the table would cost without the lookup.
void EvaluateByRules(benchmark::State& state) {
  HandEvaluation e;
  overAllSides(state, [&](const SideValues& side) {
    applyHandRules(side, Side::Player, e);
    benchmark::DoNotOptimize(e);
  });
}

// The limit: for each position and card value its share of the shape's number alone (out
// of range values clamped to a share of 0), and a double for each plain shape, as the
// engine's score starts from.
struct OneLookupTable {
  OneLookupTable() {
    auto shapes = std::make_unique<ShapeTable>();
    shapes::buildShapes(*shapes);
    for (int i = 0; i < kShapeCount; ++i) scores[i] = (*shapes)[kSuitsMixed][i].scoreBeforeSuit;
    for (int position = 0; position < kCardsPerSide; ++position) {
      for (int value = 0; value < kValueBound; ++value) {
        if (shapes::isCardValue(value)) {
          shares[position][value] = shapes::shapeShare(position, shapes::kindOf(rankOf(value)));
        }
      }
    }
  }
  std::array<std::array<int, kValueBound + 1>, kCardsPerSide> shares{};
  std::array<double, kShapeCount> scores{};
};

// Out of line as handScore is, so that both pay the same call.
[[gnu::noinline]] double oneLookup(const OneLookupTable& table, const SideValues& side) {
  int index = 0;
#pragma GCC unroll 5
  for (int i = 0; i < kCardsPerSide; ++i) {
    const auto value = static_cast<unsigned>(side[i]);
    index += table.shares[i][value < kValueBound ? value : kValueBound];
  }
  return table.scores[index];
}

// The engine's lookup, from what hand_shapes.h states of its keys, and the score before the
// top kicker's suit.
struct EngineLookupTable {
  EngineLookupTable() {
    auto shapes = std::make_unique<ShapeTable>();
    shapes::buildShapes(*shapes);
    for (int suits : {kSuitsMixed, kSuitsShared}) {
      for (int i = 0; i < kShapeCount; ++i) scores[suits][i] = (*shapes)[suits][i].scoreBeforeSuit;
    }
  }
  CardKeyTable keys = shapes::buildCardKeys();
  std::array<std::array<double, kShapeCount>, 2> scores{};
};

[[gnu::noinline]] double lookUpAndLoad(const EngineLookupTable& table, const SideValues& side) {
  CardKey sum = 0;
#pragma GCC unroll 5
  for (int i = 0; i < kCardsPerSide; ++i) {
    const auto value = static_cast<unsigned>(side[i]);
    sum += table.keys[i][value < kValueBound ? value : kValueBound];
  }
  if ((sum & kKeyRejects) != 0) [[unlikely]]
    return handScore(side);
  return table
      .scores[(sum & kKeySharedSuit) != 0 ? kSuitsShared : kSuitsMixed][sum & kKeyIndexMask];
}

// Keeps a score as DoNotOptimize does, but in a register: given the table entry itself as
// memory, the compiler would leave out the very load that is measured.
inline void keepInRegister(double score) {
  asm volatile("" : : "x"(score));
}

template <typename Evaluate>
double passSeconds(const std::vector<SideValues>& sides, Evaluate evaluate) {
  const auto start = std::chrono::steady_clock::now();
  for (const SideValues& side : sides) keepInRegister(evaluate(side));
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void ScoreAgainstOneLookup(benchmark::State& state) {
  const std::vector<SideValues>& sides = shuffledSides();
  static const OneLookupTable limitTable;
  static const EngineLookupTable lookupTable;
  std::vector<double> engine;
  std::vector<double> limit;
  std::vector<double> lookup;
  for (auto _ : state) {
    limit.push_back(
        passSeconds(sides, [](const SideValues& side) { return oneLookup(limitTable, side); }));
    lookup.push_back(passSeconds(
        sides, [](const SideValues& side) { return lookUpAndLoad(lookupTable, side); }));
    engine.push_back(passSeconds(sides, [](const SideValues& side) { return handScore(side); }));
  }
  state.counters["score_ms"] = median(engine) * 1e3;
  state.counters["limit_ms"] = median(limit) * 1e3;
  state.counters["lookup_ms"] = median(lookup) * 1e3;
  state.counters["ratio"] = median(engine) / median(limit);
  state.counters["ratio_to_lookup"] = median(engine) / median(lookup);
}

BENCHMARK(ScoreAgainstOneLookup)->Iterations(21)->Unit(benchmark::kMillisecond);
BENCHMARK(ScoreOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(Evaluate)->Unit(benchmark::kMillisecond);
BENCHMARK(EvaluateWithTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(EvaluateByRules)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bravano

BENCHMARK_MAIN();
