// bravano-lab soak N [SEED]: N whole rounds through the round driver, played by a caller
// who answers at random, with the game's invariants checked after every round; prints
// what was played and the rounds per second.
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string_view>

#include "lab/soak.h"
#include "lab/verbs.h"

namespace bravano::lab {
namespace {

constexpr std::uint32_t kDefaultSeed = 1;

template <typename Number>
bool parse(std::string_view text, Number& number) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

int runSoak(int argc, char** argv, std::ostream& out, std::ostream& err) {
  long rounds = 0;
  std::uint32_t seed = kDefaultSeed;
  if (argc < 1 || argc > 2 || !parse(argv[0], rounds) || rounds < 1 ||
      (argc == 2 && !parse(argv[1], seed))) {
    err << "usage: bravano-lab soak N [SEED]   (N rounds, N at least 1; SEED 0..4294967295)\n";
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  const SoakReport report = bravano::runSoak(rounds, seed);
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;

  out << "rounds " << report.rounds << ", games " << report.games << ", showdowns "
      << report.showdowns << ", player folds " << report.playerFolds << ", house folds "
      << report.houseFolds << ", hands counted " << report.handsCounted << "\n";
  out << "answers:";
  for (int kind = 0; kind < kPromptKindCount; ++kind) {
    out << " " << promptKindName(static_cast<PromptKind>(kind)) << " " << report.answers[kind];
  }
  out << "\n";
  if (!report.failure.empty()) {
    err << "soak failed at " << report.failure << "\n";
    return 1;
  }
  char rate[64];
  std::snprintf(rate, sizeof rate, "%.0f", static_cast<double>(report.rounds) / seconds.count());
  out << "all checks held; " << rate << " rounds per second (seed " << seed << ")\n";
  return 0;
}

}  // namespace bravano::lab
