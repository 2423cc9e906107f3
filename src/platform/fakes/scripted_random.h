#pragma once

#include <cstdint>
#include <deque>

#include "platform/random_source.h"

namespace bravano {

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
