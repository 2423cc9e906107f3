#include "game/hand_counting.h"

#include <array>

namespace bravano {
namespace {

// By HandRank, weakest first.
constexpr std::array<float GameStats::*, kHandRankCount> kCategoryCounters = {
    &GameStats::nothingCount,      &GameStats::onePairCount,     &GameStats::twoPairCount,
    &GameStats::threeOfAKindCount, &GameStats::fullHouseCount,   &GameStats::flushCount,
    &GameStats::straightCount,     &GameStats::fourOfAKindCount, &GameStats::straightFlushCount,
    &GameStats::fiveOfAKindCount};

}  // namespace

float& categoryCounter(GameStats& stats, HandRank rank) {
  return stats.*kCategoryCounters[rankIndex(rank)];
}

float categoryCounter(const GameStats& stats, HandRank rank) {
  return stats.*kCategoryCounters[rankIndex(rank)];
}

void countHand(GameState& game, Side side) {
  GameStats& stats = game.stats;
  stats.handsTotal += 1;
  if (!(stats.handsTotal > game.handsCounted)) return;
  const HandEvaluation evaluation = evaluateHand(game.hand, side);
  ++categoryCounter(stats, evaluation.rank);
  if (evaluation.rank == HandRank::StraightFlush) {
    ++categoryCounter(stats, HandRank::Straight);
    ++categoryCounter(stats, HandRank::Flush);
  }
  game.handsCounted = stats.handsTotal;
}

}  // namespace bravano
