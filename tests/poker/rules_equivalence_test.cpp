// Sides that no deal produces get the same results from the table as from the rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "poker/cards.h"
#include "poker/rules_agreement.h"

namespace bravano {
namespace {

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

// Sides at the edges of what the lookup takes: each of its tests (a value without a key, one
// that is no card, a joker before the last two places, a card that does not sort after the
// one before, all cards but the jokers of one suit) and values whose low bits are those of
// a card.
TEST(RulesEquivalence, SidesAtTheEdgesOfTheLookup) {
  const SideValues sides[] = {
      {102, 203, 304, 405, 515},         // a straight with a joker
      {102, 103, 104, 515, 515},         // two jokers, all else diamonds
      {102, 103, 515, 515, 515},         // three jokers
      {515, 102, 103, 104, 105},         // a joker first
      {102, 103, 104, 515, 106},         // a card after a joker
      {102, 102, 203, 304, 405},         // a card twice
      {202, 102, 303, 404, 505},         // one rank in the wrong suit order
      {114, 214, 314, 414, 515},         // five of a kind
      {102, 106, 108, 110, 114},         // a flush
      {102, 106, 108, 110, 214},         // all but the last of one suit
      {102 + 1024, 103, 104, 105, 106},  // the low bits of a card
      {102 - 1024, 103, 104, 105, 106},
      {516, 103, 104, 105, 106},
      {102, 103, 104, 105, 2147483647},
      {102, 103, 104, 105, -2147483647 - 1},
      // The last value that has a key, and the first that has none, at each end.
      {1023, 103, 104, 105, 106},
      {102, 103, 104, 105, 1023},
      {1023, 1023, 1023, 1023, 1023},
      {1024, 103, 104, 105, 106},
      {102, 103, 104, 105, 1024},
      {614, 715, 816, 917, 1018},  // no cards, though each has a key
      {0, 103, 104, 105, 106},     // an empty slot
      {101, 115, 150, 199, 500},   // no cards at all
      {102, 103, 104, 105, 0},
  };
  for (const SideValues& side : sides) EXPECT_TRUE(agreesWithRules(side, Side::House));
}

}  // namespace
}  // namespace bravano
