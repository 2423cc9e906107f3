#pragma once
// The evaluation against the step-by-step rules it is built from: the table's answer and
// the rules' answer for one side, compared field by field and the score bit for bit.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "poker/hand_evaluation.h"
#include "poker/hand_rules.h"

namespace bravano {

inline bool sameEvaluation(const HandEvaluation& a, const HandEvaluation& b) {
  return a.side == b.side && a.rank == b.rank && a.jokerCount == b.jokerCount &&
         a.isStraight == b.isStraight && a.isFlush == b.isFlush && a.groupRank1 == b.groupRank1 &&
         a.groupRank2 == b.groupRank2 && a.kickers == b.kickers &&
         a.topKickerSuit == b.topKickerSuit && a.discardPositions == b.discardPositions &&
         a.recommendedDiscards == b.recommendedDiscards && a.discardLimit == b.discardLimit &&
         std::bit_cast<std::uint64_t>(a.score) == std::bit_cast<std::uint64_t>(b.score);
}

inline std::string describe(const SideValues& side) {
  std::string text;
  for (int value : side) text += " " + std::to_string(value);
  return text;
}

// Returns false (and reports) when the evaluation, or the score alone, differs.
inline bool agreesWithRules(const SideValues& side, Side whose) {
  HandEvaluation fast;
  HandEvaluation rules;
  evaluateSide(side, whose, fast);
  applyHandRules(side, whose, rules);
  if (!sameEvaluation(fast, rules)) {
    ADD_FAILURE() << "evaluation differs for" << describe(side) << ": " << fast.description()
                  << " / " << rules.description();
    return false;
  }
  if (std::bit_cast<std::uint64_t>(handScore(side)) != std::bit_cast<std::uint64_t>(rules.score)) {
    ADD_FAILURE() << "score differs for" << describe(side);
    return false;
  }
  return true;
}

}  // namespace bravano
