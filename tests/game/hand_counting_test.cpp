// Counting hands in the statistics: each count raises handsTotal and advances the counters
// of the hand's category once; evaluating or showing a hand counts nothing.
#include "game/hand_counting.h"

#include <gtest/gtest.h>

#include <array>

#include "game/card_display.h"
#include "poker/hand_test_support.h"
#include "support/game_table.h"

namespace bravano {
namespace {

using hands::C;
using hands::D;
using hands::H;
using hands::kJoker;
using hands::S;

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

TEST(HandCounting, EachCategoryAdvancesItsCounter) {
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
    GameState game;
    game.stats.handsTotal = 56;
    game.handsCounted = 56;
    hands::placeCards(game.hand, c.cards, Side::House);
    countHand(game, Side::House);
    EXPECT_EQ(counters(game.stats), c.advanced);
    EXPECT_EQ(game.handsCounted, 57);
    EXPECT_EQ(game.stats.handsTotal, 57);
  }
}

// Showing a hand, or looking at it, counts nothing; each count counts the side it names.
TEST(HandCounting, OnlyTheCountsCount) {
  GameTable d;
  d.seatCaller();
  d.game.stats.handsTotal = 10;
  d.game.handsCounted = 10;
  hands::placeCards(d.game.hand, {D + 2, C + 2, H + 7, S + 9, D + 12}, Side::Player);
  hands::placeCards(d.game.hand, {D + 3, C + 5, H + 8, S + 10, D + 13}, Side::House);

  showHand(d.door, d.game, Side::Player);
  evaluateHand(d.game.hand, Side::House);
  EXPECT_EQ(counters(d.game.stats), (std::array<float, 10>{}));
  EXPECT_EQ(d.game.stats.handsTotal, 10);

  countHand(d.game, Side::Player);
  showHand(d.door, d.game, Side::Player);
  EXPECT_EQ(counters(d.game.stats), (std::array<float, 10>{0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
  countHand(d.game, Side::House);
  EXPECT_EQ(counters(d.game.stats), (std::array<float, 10>{1, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(d.game.stats.handsTotal, 12);
  EXPECT_EQ(d.game.handsCounted, 12);
}

// At 2^24 one more hand leaves a single-precision total where it was: no category is
// counted then either, so the counters never run ahead of the total.
TEST(HandCounting, ATotalThatCannotGrowCountsNothing) {
  GameState game;
  game.stats.handsTotal = 16777216.0f;
  game.handsCounted = game.stats.handsTotal;
  hands::placeCards(game.hand, {D + 2, C + 2, H + 7, S + 9, D + 12}, Side::Player);
  countHand(game, Side::Player);
  EXPECT_EQ(counters(game.stats), (std::array<float, 10>{}));
  EXPECT_EQ(game.stats.handsTotal, 16777216.0f);
}

}  // namespace
}  // namespace bravano
