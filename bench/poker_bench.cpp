// Evaluation speed over every five-card set in a shuffled order, one pass per iteration.
// items_per_second is hands per second.
//
// ScoreAgainstOneLookup sets the score alone against what no looked-up score can beat, the
// one-lookup limit: the shape's number from the five card values (each position's share of
// it from a table, after the engine's one test that every value has a share, and their sum)
// and one load of a double from a table of the shapes by that number. No score reaches it:
// the shape leaves out whether the side is a flush and kicker 1's suit, and a table that
// one sum of the cards' keys indexes cannot give kicker 1's suit and stay small, since every
// position holds kicker 1 in some shape: for five different ranks it would need a place for
// each suit of each position, a table near the size of one for every five-card set. So the
// score takes a second step by the shape, to kicker 1's place in the side and its card's suit
// term. Beside the limit, the engine's own lookup of the shape (the same five loads, and the
// test that sends a flush or a side no deal produces aside) and that one load. All three are
// behind a call, as handScore is, and run in turn, a pass each per iteration, the first one
// changing from iteration to iteration, so that they meet the same load of a shared machine;
// it reports each one's median pass, ratio (the score against the limit) and ratio_to_lookup
// (the score against the engine's lookup and one load: what kicker 1's suit costs).
//
// ScoreAgainstCardTable sets the score against the one lookup that gives every score: the
// five cards' own combination number and one load from a table of all 3,162,510 scores
// (25 MB). It is no limit: a table that size leaves the cache, and the score beats it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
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

// The limit: for each position and card value its share of the shape's number alone (no
// card, a share of 0), and a double for each plain shape, as the engine's score starts from.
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
  std::array<std::array<int, kKeyValues>, kCardsPerSide> shares{};
  std::array<double, kShapeCount> scores{};
};

// Out of line as handScore is, so that both pay the same call.
[[gnu::noinline]] double oneLookup(const OneLookupTable& table, const SideValues& side) {
  if (!hasKeys(side)) [[unlikely]]
    return handScore(side);
  int index = 0;
#pragma GCC unroll 5
  for (int i = 0; i < kCardsPerSide; ++i) index += table.shares[i][static_cast<unsigned>(side[i])];
  return table.scores[index];
}

// The engine's lookup, from what hand_shapes.h states of its keys, and the score before the
// top kicker's suit.
struct EngineLookupTable {
  EngineLookupTable() {
    auto shapes = std::make_unique<ShapeTable>();
    shapes::buildShapes(*shapes);
    for (int i = 0; i < kShapeCount; ++i) scores[i] = (*shapes)[kSuitsMixed][i].scoreBeforeSuit;
  }
  CardKeyTable keys = shapes::buildCardKeys();
  std::array<double, kShapeCount> scores{};
};

[[gnu::noinline]] double lookUpAndLoad(const EngineLookupTable& table, const SideValues& side) {
  if (!hasKeys(side)) [[unlikely]]
    return handScore(side);
  CardKey sum = 0;
#pragma GCC unroll 5
  for (int i = 0; i < kCardsPerSide; ++i) sum += table.keys[i][static_cast<unsigned>(side[i])];
  if ((sum & kKeyNotPlain) != 0) [[unlikely]]
    return handScore(side);
  return table.scores[sum & kKeyIndexMask];
}

// Every five-card set's score by the set's combination number: the sum over the positions
// of C(n, position + 1), n the card's place 0..53 in sortKey order, for a side in that order.
struct CardTable {
  CardTable() : scores(kFiveCardSets) {
    for (int position = 0; position < kCardsPerSide; ++position) {
      for (int value = 0; value < kValueBound; ++value) {
        if (shapes::standsAt(value, position)) {
          shares[position][value] =
              shapes::binomial(shapes::cardOrdinal(value, position) - 1, position + 1);
        }
      }
    }
    for (const SideValues& side : fiveCardSides()) scores[number(side)] = handScore(side);
  }
  unsigned number(const SideValues& side) const {
    unsigned index = 0;
#pragma GCC unroll 5
    for (int i = 0; i < kCardsPerSide; ++i) index += shares[i][static_cast<unsigned>(side[i])];
    return index;
  }
  std::array<std::array<unsigned, kKeyValues>, kCardsPerSide> shares{};
  std::vector<double> scores;
};

[[gnu::noinline]] double cardLookup(const CardTable& table, const SideValues& side) {
  if (!hasKeys(side)) [[unlikely]]
    return handScore(side);
  return table.scores[table.number(side)];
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

// Runs each pass once per iteration, the first one changing from iteration to iteration, so
// that none always follows the same other; returns each one's seconds per iteration.
template <typename... Evaluate>
std::array<std::vector<double>, sizeof...(Evaluate)> passesInTurn(benchmark::State& state,
                                                                  Evaluate... evaluate) {
  const std::vector<SideValues>& sides = shuffledSides();
  constexpr size_t kPasses = sizeof...(Evaluate);
  const std::array<std::function<double()>, kPasses> passes = {
      [&sides, evaluate] { return passSeconds(sides, evaluate); }...};
  std::array<std::vector<double>, kPasses> seconds;
  size_t first = 0;
  for (auto _ : state) {
    for (size_t k = 0; k < kPasses; ++k) {
      const size_t pass = (first + k) % kPasses;
      seconds[pass].push_back(passes[pass]());
    }
    first = (first + 1) % kPasses;
  }
  return seconds;
}

void ScoreAgainstOneLookup(benchmark::State& state) {
  static const OneLookupTable limitTable;
  static const EngineLookupTable lookupTable;
  const auto [limit, lookup, engine] = passesInTurn(
      state, [](const SideValues& side) { return oneLookup(limitTable, side); },
      [](const SideValues& side) { return lookUpAndLoad(lookupTable, side); },
      [](const SideValues& side) { return handScore(side); });
  state.counters["score_ms"] = median(engine) * 1e3;
  state.counters["limit_ms"] = median(limit) * 1e3;
  state.counters["lookup_ms"] = median(lookup) * 1e3;
  state.counters["ratio"] = median(engine) / median(limit);
  state.counters["ratio_to_lookup"] = median(engine) / median(lookup);
}

void ScoreAgainstCardTable(benchmark::State& state) {
  static const CardTable cardTable;
  const auto [cards, engine] = passesInTurn(
      state, [](const SideValues& side) { return cardLookup(cardTable, side); },
      [](const SideValues& side) { return handScore(side); });
  state.counters["score_ms"] = median(engine) * 1e3;
  state.counters["cards_ms"] = median(cards) * 1e3;
  state.counters["ratio"] = median(engine) / median(cards);
}

BENCHMARK(ScoreAgainstOneLookup)->Iterations(21)->Unit(benchmark::kMillisecond);
BENCHMARK(ScoreAgainstCardTable)->Iterations(11)->Unit(benchmark::kMillisecond);
BENCHMARK(ScoreOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(Evaluate)->Unit(benchmark::kMillisecond);
BENCHMARK(EvaluateWithTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(EvaluateByRules)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bravano

BENCHMARK_MAIN();
