// The high-score list of a large board: the order of the entries, against the plain
// exchange procedure (N * N / 2 comparisons) that it replaces.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "data/high_scores.h"

namespace {

using namespace bravano;

// Amounts as a board accumulates them: many players at the welcome amounts or broke, the
// rest spread out.
std::vector<float> boardMoney(size_t players) {
  std::mt19937 random(1990);
  std::vector<float> money(players);
  for (float& m : money) {
    const unsigned kind = random() % 4;
    m = kind == 0 ? 100.0f : kind == 1 ? 0.0f : static_cast<float>(random() % 100000) / 4;
  }
  return money;
}

// Nearly every amount different: the most exchanges.
std::vector<float> spreadMoney(size_t players) {
  std::mt19937 random(1991);
  std::vector<float> money(players);
  for (float& m : money) m = static_cast<float>(random() % 1000000) / 10;
  return money;
}

void exchangeProcedure(benchmark::State& state) {
  const std::vector<float> board = boardMoney(state.range(0));
  for (auto _ : state) {
    std::vector<std::pair<float, int>> entries;
    for (size_t i = 0; i < board.size(); ++i) entries.push_back({board[i], static_cast<int>(i)});
    for (size_t i = 0; i + 1 < entries.size(); ++i) {
      for (size_t j = i + 1; j < entries.size(); ++j) {
        if (entries[i].first > entries[j].first) std::swap(entries[i], entries[j]);
      }
    }
    benchmark::DoNotOptimize(entries.data());
  }
}

// The same on whole entries, text and money exchanged together; argument 1 for amounts
// that are nearly all different.
void exchangeProcedureOnEntries(benchmark::State& state) {
  const std::vector<float> board =
      state.range(1) ? spreadMoney(state.range(0)) : boardMoney(state.range(0));
  for (auto _ : state) {
    std::vector<std::pair<std::string, float>> entries;
    for (size_t i = 0; i < board.size(); ++i) {
      entries.push_back({"PLAYER " + std::to_string(i) + std::string(13, ' '), board[i]});
    }
    for (size_t i = 0; i + 1 < entries.size(); ++i) {
      for (size_t j = i + 1; j < entries.size(); ++j) {
        if (entries[i].second > entries[j].second) std::swap(entries[i], entries[j]);
      }
    }
    benchmark::DoNotOptimize(entries.data());
  }
}

void orderOfTheList(benchmark::State& state) {
  const std::vector<float> board =
      state.range(1) ? spreadMoney(state.range(0)) : boardMoney(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(highScoreOrder(board));
}

void wholeList(benchmark::State& state) {
  const std::vector<float> board = boardMoney(state.range(0));
  std::vector<PlayerRecord> records;
  for (size_t i = 0; i < board.size(); ++i) {
    std::string name = "PLAYER " + std::to_string(i);
    name.resize(40, ' ');
    records.push_back({name, board[i]});
  }
  for (auto _ : state) benchmark::DoNotOptimize(buildHighScores(records));
}

BENCHMARK(exchangeProcedure)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(exchangeProcedureOnEntries)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(orderOfTheList)
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({100000, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(wholeList)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
