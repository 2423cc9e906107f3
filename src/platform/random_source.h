#pragma once
// The one random source of the game: the deal, the house's betting and the pawn offers
// all draw from it. Seeded from the clock in play, scripted or fixed in tests.

#include <cstdint>
#include <limits>
#include <random>

namespace bravano {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // The next number, uniform in [0, 1), in single precision like every game number, and
  // strictly below 1 as drawn: a double narrowed to single precision would round the
  // draws from 1 - 2^-25 up to 1.
  virtual float next() = 0;
  // Seeds the generator (start-up seeds it from the time of day).
  virtual void reseed(std::uint32_t seed) = 0;
};

// The top 24 bits of a 32-bit output of the generator as a fraction of 2^24: each of the
// single-precision values 0, 2^-24, ..., 1 - 2^-24 with an equal chance.
constexpr float unitFraction(std::uint32_t bits) {
  constexpr int kFractionBits = std::numeric_limits<float>::digits;
  constexpr int kDroppedBits = std::numeric_limits<std::uint32_t>::digits - kFractionBits;
  constexpr float kScale = 1.0f / static_cast<float>(std::uint32_t{1} << kFractionBits);
  return static_cast<float>(bits >> kDroppedBits) * kScale;
}

class SeededRandom : public RandomSource {
 public:
  explicit SeededRandom(std::uint32_t seed) : engine_(seed) {}
  void reseed(std::uint32_t seed) override { engine_.seed(seed); }
  float next() override { return unitFraction(static_cast<std::uint32_t>(engine_())); }

 private:
  std::mt19937 engine_;
};

}  // namespace bravano
