#pragma once
// The one random source of the game: the deal, the house's betting and the pawn offers
// all draw from it. Seeded from the clock in play, scripted or fixed in tests.

#include <cmath>
#include <cstdint>
#include <random>

namespace bravano {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // The next number, uniform in [0, 1), in single precision like every game number, and
  // strictly below 1 as drawn.
  virtual float next() = 0;
  // Seeds the generator (start-up seeds it from the time of day).
  virtual void reseed(std::uint32_t seed) = 0;
};

// The largest single-precision value at or below a draw in [0, 1): still below 1, where
// rounding to the nearest would make every draw from 1 - 2^-25 up exactly 1. Each value
// keeps the share of the draws that falls on it, so the result is as uniform as the draw.
inline float singleAtOrBelow(double draw) {
  const float single = static_cast<float>(draw);
  return static_cast<double>(single) > draw ? std::nextafter(single, 0.0f) : single;
}

class SeededRandom : public RandomSource {
 public:
  explicit SeededRandom(std::uint32_t seed) : engine_(seed) {}
  void reseed(std::uint32_t seed) override { engine_.seed(seed); }
  float next() override {
    return singleAtOrBelow(std::uniform_real_distribution<double>(0.0, 1.0)(engine_));
  }

 private:
  std::mt19937 engine_;
};

}  // namespace bravano
