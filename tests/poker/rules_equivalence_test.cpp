// The evaluation looks hands up in a table written by the step-by-step rules; these
// tests hold the two to the same results for every side, bit for bit.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>

#include "poker/hand_rules.h"
#include "poker/signature.h"

namespace bravano {
namespace {

bool sameEvaluation(const HandEvaluation& a, const HandEvaluation& b) {
  return a.side == b.side && a.rank == b.rank && a.jokerCount == b.jokerCount &&
         a.isStraight == b.isStraight && a.isFlush == b.isFlush && a.groupRank1 == b.groupRank1 &&
         a.groupRank2 == b.groupRank2 && a.kickers == b.kickers &&
         a.topKickerSuit == b.topKickerSuit && a.discardPositions == b.discardPositions &&
         a.recommendedDiscards == b.recommendedDiscards && a.discardLimit == b.discardLimit &&
         std::bit_cast<std::uint64_t>(a.score) == std::bit_cast<std::uint64_t>(b.score);
}

std::string describe(const SideValues& side) {
  std::string text;
  for (int value : side) text += " " + std::to_string(value);
  return text;
}

// Returns false (and reports) when the evaluation, or the score alone, differs.
bool agreesWithRules(const SideValues& side, Side whose) {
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

TEST(RulesEquivalence, EveryFiveCardSet) {
  long checked = 0;
  long failures = 0;
  forEachFiveCardSide([&](const SideValues& side) {
    const Side whose = checked % 2 == 0 ? Side::Player : Side::House;
    ++checked;
    if (failures < 5 && !agreesWithRules(side, whose)) ++failures;
  });
  EXPECT_EQ(checked, kFiveCardSets);
  EXPECT_EQ(failures, 0);
}

TEST(RulesEquivalence, SidesNoDealProduces) {
  // Unsorted sides, empty slots, values that are no card, a card twice, three jokers:
  // the evaluation gives whatever the rules make of them, and never fails.
  std::mt19937 random(5);
  std::uniform_int_distribution<int> card(1, kCardCount);
  std::uniform_int_distribution<int> anyValue(-1000, 1000);
  std::uniform_int_distribution<int> kind(0, 9);
  long failures = 0;
  for (int round = 0; round < 200'000 && failures < 5; ++round) {
    SideValues side;
    for (int& value : side) {
      const int k = kind(random);
      value = k == 0   ? 0
              : k == 1 ? anyValue(random)
              : k == 2 ? kJokerValue
                       : cardValue(card(random));
    }
    // Every other side sorted, so the ordered garbage is tried as well.
    if (round % 2 == 0)
      std::sort(side.begin(), side.end(), [](int a, int b) { return sortKey(a) < sortKey(b); });
    if (!agreesWithRules(side, Side::Player)) ++failures;
  }
  EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace bravano
