#include "core/random_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "platform/fakes/scripted_random.h"

namespace bravano {
namespace {

constexpr float kLargestBelowOne = 1.0f - 0x1p-24f;

TEST(RandomSource, ADrawBecomesTheSingleAtOrBelowIt) {
  EXPECT_EQ(singleAtOrBelow(0.0), 0.0f);
  EXPECT_EQ(singleAtOrBelow(0.5), 0.5f);
  // Nearer to 1 than to the single below it.
  EXPECT_EQ(singleAtOrBelow(1.0 - 0x1p-30), kLargestBelowOne);
  EXPECT_EQ(singleAtOrBelow(std::nextafter(1.0, 0.0)), kLargestBelowOne);
  // Nearer to the single above it, 0.5 + 2^-24.
  EXPECT_EQ(singleAtOrBelow(0.5 + 0x1p-24 - 0x1p-40), 0.5f);
  // 0.1f lies above 0.1.
  EXPECT_EQ(singleAtOrBelow(0.1), std::nextafter(0.1f, 0.0f));
}

TEST(RandomSource, SeededDrawsStayBelowOne) {
  // This seed's 18th draw is 0.99999998733..., which rounded to the nearest single is 1.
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
  ScriptedRandom random({0.0f, kLargestBelowOne});
  EXPECT_THROW(random.push(1.0f), std::out_of_range);
  EXPECT_EQ(random.next(), 0.0f);
  EXPECT_EQ(random.next(), kLargestBelowOne);
}

}  // namespace
}  // namespace bravano
