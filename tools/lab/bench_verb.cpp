// bravano-lab bench: the engine's signature (how many of the 3,162,510 five-card sets
// fall in each category, and a checksum over all their scores) and its speed on one core,
// over the same sets in a shuffled order.
#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <ostream>
#include <random>
#include <vector>

#include "lab/verbs.h"
#include "poker/hand_evaluation.h"
#include "poker/signature.h"

namespace bravano::lab {
namespace {

constexpr std::uint64_t kShuffleSeed = 54;
// Passes are timed until they add up to this long (at most kMaxPasses of them), and the
// best one counts, so that a busy moment of the machine does not.
constexpr double kMeasuringSeconds = 0.25;
constexpr int kMaxPasses = 5;

template <typename Evaluate>
long bestRate(const std::vector<SideValues>& sides, Evaluate evaluate) {
  double bestSeconds = 0;
  double totalSeconds = 0;
  double sink = 0;
  for (int pass = 0; pass < kMaxPasses && totalSeconds < kMeasuringSeconds; ++pass) {
    const auto start = std::chrono::steady_clock::now();
    for (const SideValues& side : sides) sink += evaluate(side);
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    if (pass == 0 || seconds.count() < bestSeconds) bestSeconds = seconds.count();
    totalSeconds += seconds.count();
  }
  // The sums keep the evaluations from being optimised away.
  volatile double kept = sink;
  (void)kept;
  return static_cast<long>(static_cast<double>(sides.size()) / bestSeconds);
}

}  // namespace

int runBench(std::ostream& out, std::ostream& err) {
  std::vector<SideValues> sides = fiveCardSides();
  const EngineSignature signature = engineSignature(sides);
  if (signature.scoreMismatches != 0) {
    err << "bravano-lab bench: " << signature.scoreMismatches
        << " hands score differently alone than in their full evaluation\n";
    return 1;
  }
  for (int rank = 0; rank < kHandRankCount; ++rank) {
    out << handRankName(static_cast<HandRank>(rank)) << ' ' << signature.rankCounts[rank] << '\n';
  }
  out << "hands " << signature.hands << '\n';
  char checksum[32];
  std::snprintf(checksum, sizeof checksum, "0x%016" PRIx64, signature.checksum);
  out << "checksum " << checksum << '\n';

  std::mt19937_64 random(kShuffleSeed);
  std::shuffle(sides.begin(), sides.end(), random);

  HandEvaluation evaluation;
  const long fullRate = bestRate(sides, [&](const SideValues& side) {
    evaluateSide(side, Side::Player, evaluation);
    return evaluation.score + evaluation.recommendedDiscards;
  });
  const long scoreRate = bestRate(sides, [](const SideValues& side) { return handScore(side); });
  out << "full evaluations/s " << fullRate << '\n';
  out << "score-only evaluations/s " << scoreRate << '\n';
  // What a full evaluation costs in score-only evaluations.
  char ratio[32];
  std::snprintf(ratio, sizeof ratio, "%.2f",
                static_cast<double>(scoreRate) / static_cast<double>(fullRate));
  out << "full / score-only time " << ratio << '\n';
  out.flush();
  return 0;
}

}  // namespace bravano::lab
