#pragma once
// The advice on the draw that ends every evaluation: how many cards to throw away,
// which ones, and how many the player may pick in the cursor dialogue. The house draws
// by the same advice.
//
// Groups (pairs, three or four of a kind, with their jokers) are kept and the loose
// cards go; a hand with nothing keeps its two highest cards, or its ace alone. Four
// cards to a straight or a flush are never kept, and a straight, a flush or a full
// house is never broken.

#include <array>

#include "poker/hand_evaluation.h"

namespace bravano {

// The usual draw: at most three cards, four when an ace alone is kept.
constexpr int kUsualPickLimit = 3;
constexpr int kAceAlonePickLimit = 4;
// A full house and five of a kind may be thrown away whole.
constexpr int kWholeHandPickLimit = 5;

constexpr bool keepsAceAlone(HandRank rank, int topKicker) {
  return rank == HandRank::Nothing && topKicker > 13;
}

constexpr int recommendedDiscardsFor(HandRank rank, int topKicker) {
  switch (rank) {
    case HandRank::Nothing:
      return keepsAceAlone(rank, topKicker) ? 4 : 3;
    case HandRank::OnePair:
      return 3;
    case HandRank::TwoPair:
      return 1;
    case HandRank::ThreeOfAKind:
      return 2;
    case HandRank::FourOfAKind:
      return 1;
    default:  // a full house, five of a kind, the straights and the flushes
      return 0;
  }
}

constexpr int discardLimitFor(HandRank rank, int topKicker) {
  if (keepsAceAlone(rank, topKicker)) return kAceAlonePickLimit;
  if (rank == HandRank::FullHouse || rank == HandRank::FiveOfAKind) return kWholeHandPickLimit;
  // Every other hand, the straights and flushes included (whose advice is to keep all),
  // gets the usual limit, so the limit depends on the hand alone.
  return kUsualPickLimit;
}

// Fills recommendedDiscards and discardLimit from the rank and kicker 1.
constexpr void adviseDiscards(HandEvaluation& evaluation) {
  evaluation.recommendedDiscards = recommendedDiscardsFor(evaluation.rank, evaluation.kickers[1]);
  evaluation.discardLimit = discardLimitFor(evaluation.rank, evaluation.kickers[1]);
}

// The positions to throw away, ascending, in the first recommendedDiscards entries
// (0 after them): the first recommendedDiscards filled entries of discardPositions. The
// ace that a hand of nothing keeps stands in entry 5, which is never taken.
constexpr std::array<int, kCardsPerSide> recommendedPositions(const HandEvaluation& evaluation) {
  std::array<int, kCardsPerSide> positions{};
  const int scanEnd = keepsAceAlone(evaluation.rank, evaluation.kickers[1]) ? 4 : 5;
  int taken = 0;
  for (int e = 1; e <= scanEnd; ++e) {
    if (evaluation.discardPositions[e] != 0 && taken < evaluation.recommendedDiscards) {
      positions[taken++] = evaluation.discardPositions[e];
    }
  }
  return positions;
}

}  // namespace bravano
