#pragma once
// The one random source of the game: the deal, the house's betting and the pawn offers
// all draw from it. Seeded from the clock in play, scripted or fixed in tests.

#include <cstdint>
#include <random>

namespace bravano {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // The next number, uniform in [0, 1).
  virtual double next() = 0;
  // Seeds the generator (start-up seeds it from the time of day).
  virtual void reseed(std::uint32_t seed) = 0;
};

class SeededRandom : public RandomSource {
 public:
  explicit SeededRandom(std::uint32_t seed) : engine_(seed) {}
  void reseed(std::uint32_t seed) override { engine_.seed(seed); }
  double next() override { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }

 private:
  std::mt19937 engine_;
};

}  // namespace bravano
