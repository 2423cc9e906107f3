#pragma once
// The one random source of the game: the deal, the house's betting and the pawn offers
// all draw from it. Seeded from the clock in play, scripted or fixed in tests.

#include <cstdint>
#include <deque>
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

// Hands out the given numbers in order, then falls back to a seeded generator, so a
// test scripts exactly the draws it cares about.
class ScriptedRandom : public RandomSource {
 public:
  explicit ScriptedRandom(std::deque<double> values = {}, std::uint32_t fallbackSeed = 1)
      : values_(std::move(values)), fallback_(fallbackSeed) {}
  void push(double value) { values_.push_back(value); }
  // The script is the test's: seeding from the clock changes nothing.
  void reseed(std::uint32_t) override {}
  double next() override {
    if (values_.empty()) return fallback_.next();
    const double value = values_.front();
    values_.pop_front();
    return value;
  }
  size_t remaining() const { return values_.size(); }

 private:
  std::deque<double> values_;
  SeededRandom fallback_;
};

}  // namespace bravano
