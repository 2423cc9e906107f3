#include "platform/random_source.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>

#include "platform/fakes/scripted_random.h"

namespace bravano {
namespace {

constexpr std::uint32_t kLargestOutput = std::numeric_limits<std::uint32_t>::max();

TEST(RandomSource, FractionsAreEvenSteps) {
  EXPECT_EQ(unitFraction(0), 0.0f);
  // The low 8 bits are dropped; each step of the rest is 2^-24.
  EXPECT_EQ(unitFraction(0xff), 0.0f);
  EXPECT_EQ(unitFraction(0x100), 0x1p-24f);
  EXPECT_EQ(unitFraction(0x8000'0000), 0.5f);
  EXPECT_EQ(unitFraction(kLargestOutput), 1.0f - 0x1p-24f);
  EXPECT_LT(unitFraction(kLargestOutput), 1.0f);
}

TEST(RandomSource, SeededDrawsStayBelowOne) {
  // When the source drew doubles, this seed's 18th draw was 0.99999998733..., which is 1
  // in single precision.
  constexpr std::uint32_t kSeedNearOne = 508205;
  constexpr int kDrawsToIt = 18;
  SeededRandom random(kSeedNearOne);
  for (int draw = 1; draw <= kDrawsToIt; ++draw) {
    const float value = random.next();
    EXPECT_GE(value, 0.0f) << draw;
    EXPECT_LT(value, 1.0f) << draw;
  }
}

TEST(RandomSource, ReseedingRepeatsTheDraws) {
  SeededRandom random(7);
  const float first = random.next();
  const float second = random.next();
  random.reseed(7);
  EXPECT_EQ(random.next(), first);
  EXPECT_EQ(random.next(), second);
}

TEST(ScriptedRandom, RefusesWhatTheSourceCannotDraw) {
  EXPECT_THROW(ScriptedRandom({1.0f}), std::out_of_range);
  EXPECT_THROW(ScriptedRandom({-0.25f}), std::out_of_range);
  ScriptedRandom random({0.0f, unitFraction(kLargestOutput)});
  EXPECT_THROW(random.push(1.0f), std::out_of_range);
  EXPECT_EQ(random.next(), 0.0f);
  EXPECT_EQ(random.next(), unitFraction(kLargestOutput));
}

}  // namespace
}  // namespace bravano
