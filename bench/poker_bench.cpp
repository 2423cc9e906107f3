// Evaluation speed over every five-card set in a shuffled order, one pass per iteration.
// items_per_second is hands per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "poker/hand_evaluation.h"
#include "poker/hand_rules.h"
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

BENCHMARK(ScoreOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(Evaluate)->Unit(benchmark::kMillisecond);
BENCHMARK(EvaluateWithTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(EvaluateByRules)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bravano

BENCHMARK_MAIN();
