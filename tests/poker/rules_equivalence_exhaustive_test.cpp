// The evaluation looks hands up in a table written by the step-by-step rules; this test
// holds the two to the same results for every five-card set, bit for bit.
#include <gtest/gtest.h>

#include "poker/rules_agreement.h"
#include "poker/signature.h"

namespace bravano {
namespace {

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

}  // namespace
}  // namespace bravano
