// Counting hands in the statistics: each raise of handsTotal counts exactly the next
// evaluated hand, once.
#include <gtest/gtest.h>

#include <array>

#include "poker/hand_evaluation.h"
#include "poker/hand_test_support.h"

namespace bravano {
namespace {

using testing::C;
using testing::D;
using testing::H;
using testing::kJoker;
using testing::S;

// The ten category counters in the record's order.
std::array<float, 10> counters(const GameStats& s) {
  return {s.nothingCount,       s.onePairCount,    s.twoPairCount,   s.threeOfAKindCount,
          s.straightCount,      s.flushCount,      s.fullHouseCount, s.fourOfAKindCount,
          s.straightFlushCount, s.fiveOfAKindCount};
}

struct CountCase {
  SideValues cards;
  std::array<float, 10> advanced;  // by how much each counter moves
};

TEST(Counting, EachCategoryAdvancesItsCounter) {
  const CountCase cases[] = {
      {{D + 2, C + 5, H + 7, S + 9, D + 12}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {{D + 2, C + 2, H + 7, S + 9, D + 12}, {0, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
      {{D + 2, C + 2, H + 7, S + 7, D + 12}, {0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
      {{D + 2, C + 7, H + 9, kJoker, kJoker}, {0, 0, 0, 1, 0, 0, 0, 0, 0, 0}},
      {{D + 2, C + 3, H + 4, S + 6, kJoker}, {0, 0, 0, 0, 1, 0, 0, 0, 0, 0}},
      {{H + 2, H + 7, H + 13, kJoker, kJoker}, {0, 0, 0, 0, 0, 1, 0, 0, 0, 0}},
      {{D + 4, C + 4, H + 8, S + 8, kJoker}, {0, 0, 0, 0, 0, 0, 1, 0, 0, 0}},
      {{D + 6, C + 6, H + 6, S + 6, D + 13}, {0, 0, 0, 0, 0, 0, 0, 1, 0, 0}},
      // A straight flush is also a straight and a flush.
      {{H + 5, H + 6, H + 7, H + 8, H + 9}, {0, 0, 0, 0, 1, 1, 0, 0, 1, 0}},
      {{D + 8, C + 8, H + 8, kJoker, kJoker}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
  };
  for (const CountCase& c : cases) {
    GameStats stats;
    stats.handsTotal = 57;
    float handsCounted = 56;
    HandCounting counting{stats, handsCounted};
    const Hand hand = testing::handOf(c.cards, Side::Player);
    HandEvaluation e;
    evaluateHand(hand, Side::Player, e, &counting);
    EXPECT_EQ(counters(stats), c.advanced) << e.description();
    EXPECT_EQ(handsCounted, 57);
    EXPECT_EQ(stats.handsTotal, 57);
  }
}

TEST(Counting, OnlyTheFirstEvaluationAfterARaiseCounts) {
  GameStats stats;
  stats.handsTotal = 10;
  float handsCounted = 10;
  HandCounting counting{stats, handsCounted};
  Hand hand;
  testing::placeCards(hand, {D + 2, C + 2, H + 7, S + 9, D + 12}, Side::Player);
  testing::placeCards(hand, {D + 3, C + 5, H + 8, S + 10, D + 13}, Side::House);
  HandEvaluation e;

  // Silent looks before the raise count nothing.
  evaluateHand(hand, Side::House, e, &counting);
  evaluateHand(hand, Side::Player, e, &counting);
  EXPECT_EQ(counters(stats), (std::array<float, 10>{}));

  // The raise counts the player's hand, and only it.
  stats.handsTotal += 1;
  evaluateHand(hand, Side::Player, e, &counting);
  evaluateHand(hand, Side::Player, e, &counting);
  evaluateHand(hand, Side::House, e, &counting);
  EXPECT_EQ(counters(stats), (std::array<float, 10>{0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(handsCounted, 11);

  // The next raise counts the house's hand.
  stats.handsTotal += 1;
  evaluateHand(hand, Side::House, e, &counting);
  evaluateHand(hand, Side::Player, e, &counting);
  EXPECT_EQ(counters(stats), (std::array<float, 10>{1, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(handsCounted, 12);
}

TEST(Counting, NoCountingGivenCountsNothing) {
  GameStats stats;
  stats.handsTotal = 3;
  const Hand hand = testing::handOf({D + 2, C + 2, H + 7, S + 9, D + 12}, Side::Player);
  HandEvaluation e;
  evaluateHand(hand, Side::Player, e);
  EXPECT_EQ(counters(stats), (std::array<float, 10>{}));
}

}  // namespace
}  // namespace bravano
