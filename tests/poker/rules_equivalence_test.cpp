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

}  // namespace
}  // namespace bravano
